#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <memory>

class MacCodePageDecoder;

// The code pages of RTF text: \ansicpg (or \mac) for the document and \fcharset for each font
// name a Windows or Macintosh code page; this decodes bytes in it with the real tables (ICU
// through Qt, or MacCodePageDecoder for the Mac pages ICU lacks), single- and double-byte alike.
// An unknown code page falls back to Windows-1252.
class RtfCodePages {
public:
    // The Windows code page of a font's \fcharset; 0 when the charset names none (symbol
    // fonts, the default charset) and the document's code page applies.
    static int CodePageOfCharset(int charset);

    // Decodes bytes in code page (0 or unknown: Windows-1252). Symbol fonts (code page 42)
    // map bytes to the private use area Windows uses for them.
    QString decode(QByteArrayView bytes, int codePage);

private:
    QStringDecoder* decoderFor(int codePage);
    // nullptr for a code page MacCodePageDecoder does not decode.
    MacCodePageDecoder* macDecoderFor(int codePage);

    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
    QHash<int, std::shared_ptr<MacCodePageDecoder>> m_macDecoders;
};
