#pragma once

#include <QString>
#include <exception>
#include <functional>

typedef struct zip zip_t;

// A ZIP archive opened for an update: files are added or replace entries of the same name, every
// other entry stays. Nothing on disk changes before commit(), and commit() replaces the archive
// only once the new one is complete. Failures throw std::runtime_error with the reason; an
// archive that is not committed is left as it was.
class BackupArchive {
public:
    // progress receives the share written so far, 0..1.
    using Progress = std::function<void(double done)>;

    // Opens the archive at path, or starts a new one when there is none. An existing file that
    // is no sound ZIP archive is refused, never overwritten.
    explicit BackupArchive(const QString& path);
    ~BackupArchive();
    BackupArchive(const BackupArchive&) = delete;
    BackupArchive& operator=(const BackupArchive&) = delete;

    // The entry entryName will hold the bytes of sourceFile, deflated at level 6 and dated now.
    // The file is read during commit().
    void putFile(const char* entryName, const QString& sourceFile);
    void commit(const Progress& progress);

private:
    QString lastError() const;
    static void OnProgress(zip_t* archive, double done, void* self);
    static int OnCancel(zip_t* archive, void* self);

    zip_t* m_zip = nullptr;
    const Progress* m_progress = nullptr;
    std::exception_ptr m_progressFailure;
};
