/*
 * Exports a document as an HTML page. It works on a clone, gives each picture the address where
 * its bytes were placed, and writes the clone's HTML with an escaped title through OutputFile.
 * OutputFile::KindOf is asked first, so a refused path ends the export before any picture is
 * placed, and a stream target puts the pictures inside the page. Pictures are found by position in
 * the original document, whose positions match the clone's, and renamed in the clone one character
 * at a time.
 */
#include "formats/HtmlWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "documents/DocumentStream.h"
#include "formats/OutputFile.h"
#include "formats/PagePictures.h"

namespace {

struct PictureUse {
    int position;
    QString name;
};

QList<PictureUse> picturesOf(const QTextDocument& doc) {
    QList<PictureUse> uses;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.charFormat().isImageFormat())
                // Each character of a fragment is one picture of the same name.
                for (int i = 0; i < fragment.length(); ++i)
                    uses.append(
                        {fragment.position() + i, fragment.charFormat().toImageFormat().name()});
    return uses;
}

// The bytes to write and their extension: PNG, JPEG and GIF as they are, others as PNG.
bool pictureFile(const QByteArray& bytes, QByteArray& out, QString& extension) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is told from the bytes' content, not from any name.
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    if (format == "png" || format == "gif") {
        out = bytes;
        extension = QString::fromLatin1(format);
        return true;
    }
    if (format == "jpeg" || format == "jpg") {
        out = bytes;
        extension = QStringLiteral("jpg");
        return true;
    }
    // Other formats are decoded and re-encoded as PNG; bytes Qt cannot decode give false, and that
    // picture is skipped.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return false;
    QBuffer png(&out);
    png.open(QIODevice::WriteOnly);
    extension = QStringLiteral("png");
    return image.save(&png, "PNG");
}

void renamePicture(QTextDocument& doc, int position, const QString& name) {
    QTextCursor cursor(&doc);
    cursor.setPosition(position);
    // The selection covers exactly one picture character, so only that use is renamed.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    format.setName(name);
    cursor.setCharFormat(format);
}

// Qt writes the document's title into <title> without escaping it; a title holding '<' or
// '&' would break the page, so the title is put in here, escaped.
QString withTitle(QTextDocument& page, const QString& title) {
    // Emptying the title first keeps the raw text out of Qt's output. The regex then removes,
    // non-greedily, any title element Qt still wrote.
    page.setMetaInformation(QTextDocument::DocumentTitle, QString());
    QString html = page.toHtml();
    html.remove(QRegularExpression(QStringLiteral("<title>.*?</title>")));
    const QString element = QStringLiteral("<title>%1</title>").arg(title.toHtmlEscaped());
    const qsizetype headEnd = html.indexOf(QLatin1String("</head>"));
    if (headEnd >= 0)
        html.insert(headEnd, element);
    return html;
}

}  // namespace

namespace HtmlWriter {

bool Write(const QTextDocument& doc, const QString& path, const QString& title, QString* error) {
    QString refusal;
    const OutputFile::Kind target = OutputFile::KindOf(path, &refusal);
    if (target == OutputFile::Kind::Refused) {
        if (error)
            *error =
                QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), refusal);
        return false;
    }
    // A stream has no folder beside it, so its pictures go inside the page.
    PagePictures pictures = target == OutputFile::Kind::Stream ? PagePictures::InsidePage()
                                                               : PagePictures::BesidePage(path);
    const std::unique_ptr<QTextDocument> page(doc.clone());
    QHash<QString, QString> addressOfPicture;  // a picture used twice is written once
    for (const PictureUse& use : picturesOf(doc)) {
        // An empty address means no picture of this name has been placed yet.
        QString address = addressOfPicture.value(use.name);
        if (address.isEmpty()) {
            QByteArray bytes;
            QString extension;
            if (!pictureFile(DocumentStream::PictureBytes(doc, use.name), bytes, extension))
                continue;  // nothing to write; the page keeps the picture's own name
            if (!pictures.place(bytes, extension, address, error))
                return false;
            addressOfPicture.insert(use.name, address);
        }
        // Every use, repeats of a placed name included, is renamed in the clone only; doc itself
        // stays unchanged.
        renamePicture(*page, use.position, address);
    }
    // The finished page goes out as UTF-8 bytes in a single write.
    return OutputFile::Write(path, withTitle(*page, title).toUtf8(), error);
}

}  // namespace HtmlWriter
