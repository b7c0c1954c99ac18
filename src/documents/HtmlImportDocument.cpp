#include "documents/HtmlImportDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "config/RegularFile.h"

HtmlImportDocument::HtmlImportDocument(const QString& htmlFile, QObject* parent)
    : SelfContainedDocument(parent), m_folder(QFileInfo(htmlFile).absoluteDir().canonicalPath()) {}

QVariant HtmlImportDocument::loadResource(int type, const QUrl& name) {
    if (type != ImageResource && type != StyleSheetResource)
        return {};
    QByteArray bytes;
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        // Bytes written into the page itself reach no other file.
        bytes = CarriedBytes(name);
    } else {
        const QString path = fileInsideFolder(name);
        std::optional<QByteArray> read =
            path.isEmpty() ? std::nullopt : RegularFile::Read(path, kMaxPictureBytes);
        if (!read)
            return {};
        bytes = std::move(*read);
    }
    if (bytes.isEmpty() || (type == ImageResource && !DecodesAsPicture(bytes)))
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
