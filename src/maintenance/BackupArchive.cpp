#include "maintenance/BackupArchive.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <ctime>
#include <stdexcept>

namespace {

constexpr int kDeflateLevel = 6;
// Smallest change of the share written that is reported.
constexpr double kProgressStep = 0.005;

std::runtime_error failure(const QString& reason) {
    return std::runtime_error(reason.toStdString());
}

QString openErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

BackupArchive::BackupArchive(const QString& path) {
    const bool existed = QFile::exists(path);
    int code = ZIP_ER_OK;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_CHECKCONS, &code);
    if (!m_zip && existed)
        throw failure(QStringLiteral("the existing archive %1 cannot be read as a ZIP archive "
                                     "(%2); it was left as it is")
                          .arg(QFileInfo(path).fileName(), openErrorText(code)));
    if (!m_zip)
        throw failure(QStringLiteral("the archive %1 cannot be made (%2)")
                          .arg(QFileInfo(path).fileName(), openErrorText(code)));
}

BackupArchive::~BackupArchive() {
    if (m_zip)
        zip_discard(m_zip);
}

QString BackupArchive::lastError() const {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(m_zip)));
}

void BackupArchive::putFile(const char* entryName, const QString& sourceFile) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_file_create(QFile::encodeName(sourceFile).constData(), 0, 0, &error);
    if (!source) {
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw failure(QStringLiteral("%1 cannot be read (%2)").arg(sourceFile, text));
    }
    zip_error_fini(&error);
    // An entry that replaces one of the same name keeps that entry's method, and libzip then
    // drops the level asked for and deflates at its maximum; a new entry takes the level.
    const zip_int64_t existing = zip_name_locate(m_zip, entryName, 0);
    if (existing >= 0 && zip_delete(m_zip, zip_uint64_t(existing)) < 0) {
        zip_source_free(source);
        throw failure(QStringLiteral("the entry %1 cannot be replaced (%2)")
                          .arg(QString::fromUtf8(entryName), lastError()));
    }
    const zip_int64_t index = zip_file_add(m_zip, entryName, source, 0);
    if (index < 0) {
        zip_source_free(source);
        throw failure(QStringLiteral("the entry %1 cannot be added (%2)")
                          .arg(QString::fromUtf8(entryName), lastError()));
    }
    const auto entry = zip_uint64_t(index);
    if (zip_set_file_compression(m_zip, entry, ZIP_CM_DEFLATE, kDeflateLevel) < 0 ||
        zip_file_set_mtime(m_zip, entry, std::time(nullptr), 0) < 0)
        throw failure(QStringLiteral("the entry %1 cannot be set up (%2)")
                          .arg(QString::fromUtf8(entryName), lastError()));
}

// libzip writes the new archive beside the old one under a temporary name and renames it over
// the old one only when it is complete; on failure it removes the temporary file.
void BackupArchive::commit(const Progress& progress) {
    m_progress = &progress;
    zip_register_progress_callback_with_state(m_zip, kProgressStep, OnProgress, nullptr, this);
    zip_register_cancel_callback_with_state(m_zip, OnCancel, nullptr, this);
    const bool written = zip_close(m_zip) == 0;
    m_progress = nullptr;
    if (written) {
        m_zip = nullptr;
        return;
    }
    if (m_progressFailure)
        std::rethrow_exception(m_progressFailure);
    throw failure(QStringLiteral("writing the archive failed (%1)").arg(lastError()));
}

// Called from inside libzip: an exception must not cross it, so it stops the writing instead
// and is thrown again once zip_close has returned.
void BackupArchive::OnProgress(zip_t*, double done, void* self) {
    auto* archive = static_cast<BackupArchive*>(self);
    if (!archive->m_progress || !*archive->m_progress || archive->m_progressFailure)
        return;
    try {
        (*archive->m_progress)(done);
    } catch (...) {
        archive->m_progressFailure = std::current_exception();
    }
}

int BackupArchive::OnCancel(zip_t*, void* self) {
    return static_cast<BackupArchive*>(self)->m_progressFailure ? 1 : 0;
}
