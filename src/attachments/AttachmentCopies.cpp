#include "attachments/AttachmentCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

QString AttachmentCopies::FileNameOf(const QString& sourcePath) {
    const qsizetype cut = std::max(sourcePath.lastIndexOf(u'/'), sourcePath.lastIndexOf(u'\\'));
    const QString name = sourcePath.mid(cut + 1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("attachment");
    return name;
}

QString AttachmentCopies::copyPath(AttachmentId id, const QString& sourcePath) const {
    return QDir(m_folder).filePath(QString::number(id) + u'/' + FileNameOf(sourcePath));
}

QString AttachmentCopies::ensureCopy(AttachmentId id, const QString& sourcePath,
                                     const std::function<QByteArray()>& bytes) {
    const QString copy = copyPath(id, sourcePath);
    if (isUnchanged(copy))
        return copy;
    const QByteArray content = bytes();
    QFile existing(copy);
    const bool same = existing.size() == content.size() && existing.open(QIODevice::ReadOnly) &&
                      existing.readAll() == content;
    existing.close();
    if (!same) {
        if (!QFileInfo::exists(m_folder))
            m_madeFolder = true;
        QDir().mkpath(QFileInfo(copy).path());
        QSaveFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() ||
            !out.commit())
            throw std::runtime_error(
                QStringLiteral("%1: %2").arg(copy, out.errorString()).toStdString());
    }
    remember(copy);
    return copy;
}

bool AttachmentCopies::isUnchanged(const QString& copy) const {
    const auto known = m_copies.constFind(copy);
    if (known == m_copies.cend())
        return false;
    const QFileInfo info(copy);
    return info.exists() && info.size() == known->size &&
           info.lastModified().toMSecsSinceEpoch() == known->modifiedMs;
}

void AttachmentCopies::remember(const QString& copy) {
    const QFileInfo info(copy);
    m_copies.insert(copy, {info.size(), info.lastModified().toMSecsSinceEpoch()});
}

void AttachmentCopies::removeCopies() {
    for (auto it = m_copies.cbegin(); it != m_copies.cend(); ++it) {
        QFile::remove(it.key());
        QDir().rmdir(QFileInfo(it.key()).path());  // only when nothing else is in it
    }
    m_copies.clear();
    if (m_madeFolder)
        QDir().rmdir(m_folder);
    m_madeFolder = false;
}
