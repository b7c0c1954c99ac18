// HTML and Markdown pages with the pictures beside them. The input up to its first NUL byte is
// the page; the bytes after it are the picture "pic.png" in the page's folder, so the picture
// loader meets damaged pictures as well as the sound ones "good.png" and "good.jpg".
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextDocument>

#include "FuzzApplication.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentLimitError.h"
#include "formats/PageReader.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzApplication::fail("the scratch folder cannot be written");
}

QString pageFolder() {
    static const QString folder = [] {
        const QString path = FuzzApplication::scratchFolder() + QStringLiteral("/page");
        QDir().mkpath(path + QStringLiteral("/page_files"));
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path + QStringLiteral("/good.png"));
        image.save(path + QStringLiteral("/page_files/good.jpg"));
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApplication::ensure("html_import_fuzz");
    const QByteArray input = FuzzApplication::bytes(data, size);
    const qsizetype split = input.indexOf('\0');
    const QByteArray page = split < 0 ? input : input.left(split);
    writeFile(pageFolder() + QStringLiteral("/pic.png"),
              split < 0 ? QByteArray() : input.mid(split + 1));
    SelfContainedDocument doc;
    try {
        if (size % 5 == 4)
            PageReader::ReadMarkdown(pageFolder() + QStringLiteral("/page.md"), page, doc);
        else
            PageReader::ReadHtml(pageFolder() + QStringLiteral("/page.html"), page, doc);
    } catch (const DocumentStream::DocumentStreamError&) {
        return 0;
    } catch (const DocumentLimitError&) {
        return 0;  // refused before Qt read it
    }
    // What was read must be storable.
    DocumentStream::Save(doc);
    return 0;
}
