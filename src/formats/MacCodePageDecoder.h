#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <memory>

// The Macintosh code pages that ICU lacks: 10001 Japanese, 10002 Chinese (traditional), 10003
// Korean, 10008 Chinese (simplified), 10004 Arabic, 10005 Hebrew and 10021 Thai. The single-byte
// ones decode by Apple's tables; the double-byte ones by the Windows code page each extends
// (932, 950, 949, 936), with the single bytes where the Mac page differs from it taken from
// Apple's table. Apple's own additions in double-byte rows the Windows page lacks come out as
// the Windows page reads them, or U+FFFD.
class MacCodePageDecoder {
public:
    explicit MacCodePageDecoder(int codePage);

    // Whether the code page is one of those above.
    bool isValid() const;
    QString decode(QByteArrayView bytes);

private:
    void appendDoubleByteText(QByteArrayView bytes, QString& text);

    int m_codePage = 0;
    const char16_t* const* m_singleByteTable = nullptr;  // 0x80..0xFF, single-byte pages
    std::unique_ptr<QStringDecoder> m_base;  // the Windows page a double-byte one extends
};
