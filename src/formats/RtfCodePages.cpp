/*
 * Turns RTF charset numbers into code pages and decodes byte runs in those code pages into
 * QString. decode handles code page 42 and ASCII-only Windows-1252 text itself. Otherwise it tries
 * a MacCodePageDecoder for the code page, and after that a QStringDecoder. Both kinds of decoder
 * are built on first use and kept per code page in hashes that are never emptied, so the raw
 * pointers handed out stay valid while the object lives.
 */
#include "formats/RtfCodePages.h"

#include "formats/MacCodePageDecoder.h"

// A charset with no case here, 1 and 82 among them, yields 0 so the caller uses the document's
// code page; e.g. charset 128 gives 932, which decoderName turns into Shift_JIS.
int RtfCodePages::CodePageOfCharset(int charset) {
    switch (charset) {
        case 0:
            return 1252;
        case 2:
            return 42;  // symbol
        // The Mac charsets; 82 (Mac Johab) names no code page.
        case 77:
            return 10000;
        case 78:
            return 10001;
        case 79:
            return 10003;
        case 80:
            return 10008;
        case 81:
            return 10002;
        case 83:
            return 10005;
        case 84:
            return 10004;
        case 85:
            return 10006;
        case 86:
            return 10081;
        case 87:
            return 10021;
        case 88:
            return 10029;
        case 89:
            return 10007;
        case 128:
            return 932;
        case 129:
            return 949;
        case 130:
            return 1361;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return 0;
    }
}

namespace {

// Maps a code page to the codec name Qt is asked for. Pages 1250 through 1258 without a case of
// their own become windows-NNNN, e.g. 1251 gives windows-1251. Every other unknown page, 0
// included, gives windows-1252.
QByteArray decoderName(int codePage) {
    switch (codePage) {
        case 437:
            return "IBM437";
        case 850:
            return "IBM850";
        case 852:
            return "IBM852";
        case 866:
            return "IBM866";
        case 874:
            return "windows-874";
        case 932:
            return "Shift_JIS";
        case 936:
            return "GBK";
        case 949:
            return "windows-949";
        case 950:
            return "Big5";
        case 1361:
            return "johab";
        case 10000:
            return "macintosh";
        case 10006:
            return "x-mac-greek";
        case 10007:
            return "x-mac-cyrillic";
        case 10029:
            return "x-mac-centraleurroman";
        case 10081:
            return "x-mac-turkish";
        case 20932:
            return "EUC-JP";
        case 54936:
            return "GB18030";
        case 65001:
            return "UTF-8";
        default:
            break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return "windows-1252";
}

}  // namespace

// A codec Qt cannot build is replaced by Windows-1252 but still cached under the requested code
// page, so the failed lookup is not repeated. Stateless means each decode call starts afresh: a
// byte sequence cut at the end of one call does not carry into the next.
QStringDecoder* RtfCodePages::decoderFor(int codePage) {
    auto found = m_decoders.constFind(codePage);
    if (found != m_decoders.constEnd())
        return found->get();
    auto decoder = std::make_shared<QStringDecoder>(decoderName(codePage).constData(),
                                                    QStringConverter::Flag::Stateless);
    if (!decoder->isValid())
        decoder =
            std::make_shared<QStringDecoder>("windows-1252", QStringConverter::Flag::Stateless);
    m_decoders.insert(codePage, decoder);
    return decoder.get();
}

// A code page MacCodePageDecoder cannot handle is cached as a null entry, so later calls return
// nullptr at once instead of building the decoder again.
MacCodePageDecoder* RtfCodePages::macDecoderFor(int codePage) {
    auto found = m_macDecoders.constFind(codePage);
    if (found != m_macDecoders.constEnd())
        return found->get();
    auto decoder = std::make_shared<MacCodePageDecoder>(codePage);
    if (!decoder->isValid())
        decoder.reset();
    m_macDecoders.insert(codePage, decoder);
    return decoder.get();
}

QString RtfCodePages::decode(QByteArrayView bytes, int codePage) {
    // Symbol text: each byte b becomes U+F000 + b, e.g. 0x41 becomes U+F041.
    if (codePage == 42) {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) text[i] = QChar(0xF000 + uchar(bytes[i]));
        return text;
    }
    // Latin-1 and Windows-1252 agree below 0x80, so only pure ASCII takes this path; one byte of
    // 0x80 or more sends the text to the decoders below like any other page.
    if (codePage == 1252 || codePage == 0) {
        // The common case without a converter: ASCII passes as it is.
        bool ascii = true;
        for (char c : bytes)
            if (uchar(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii)
            return QString::fromLatin1(bytes.data(), bytes.size());
    }
    // The Mac decoder is tried first for every code page; the Qt codec decodes only when it
    // declines.
    if (MacCodePageDecoder* mac = macDecoderFor(codePage))
        return mac->decode(bytes);
    return decoderFor(codePage)->decode(bytes);
}
