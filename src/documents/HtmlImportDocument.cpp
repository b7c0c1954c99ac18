#include "documents/HtmlImportDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {

bool decodesAsPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() && !reader.read().isNull();
}

}  // namespace

HtmlImportDocument::HtmlImportDocument(const QString& htmlFile, QObject* parent)
    : QTextDocument(parent), m_folder(QFileInfo(htmlFile).absoluteDir().canonicalPath()) {}

QVariant HtmlImportDocument::loadResource(int type, const QUrl& name) {
    if (type != ImageResource && type != StyleSheetResource)
        return {};
    QByteArray bytes;
    if (name.scheme() == QLatin1String("data")) {
        // Bytes written into the page itself reach no other file.
        const QVariant inline_ = QTextDocument::loadResource(type, name);
        bytes = inline_.toByteArray();
    } else {
        const QString path = fileInsideFolder(name);
        QFile file(path);
        if (path.isEmpty() || file.size() > kMaxPictureBytes || !file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.readAll();
    }
    if (bytes.isEmpty() || (type == ImageResource && !decodesAsPicture(bytes)))
        return {};
    // Kept as read, so the picture is stored with its original bytes.
    addResource(type, name, bytes);
    return bytes;
}

QString HtmlImportDocument::fileInsideFolder(const QUrl& name) const {
    if (m_folder.isEmpty() || !name.isRelative() || !name.host().isEmpty())
        return {};
    const QString relative = name.path();
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) ||
        relative.contains(QLatin1Char('\\')))
        return {};
    for (const QString& part : relative.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    // A link inside the folder may still point outside it: the real path decides.
    const QString real = QFileInfo(m_folder + QLatin1Char('/') + relative).canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(m_folder + QLatin1Char('/')) ||
        !QFileInfo(real).isFile())
        return {};
    return real;
}
