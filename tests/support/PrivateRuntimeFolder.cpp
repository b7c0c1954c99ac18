#include "support/PrivateRuntimeFolder.h"

#include <QFile>

#include "config/AppPaths.h"

bool PrivateRuntimeFolder::use() {
    if (!m_dir.isValid())
        return false;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    // Qt accepts a runtime folder only when it belongs to the user alone.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return AppPaths(m_dir.path()).instanceLockPath().startsWith(m_dir.path());
}
