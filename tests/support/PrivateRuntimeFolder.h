#pragma once

#include <QTemporaryDir>

// A runtime folder of the test's own: the program's instance lock lives there, so a test never
// meets the user's real lock nor leaves one behind.
class PrivateRuntimeFolder {
public:
    // Points XDG_RUNTIME_DIR here; true when the instance lock now resolves inside it.
    bool use();

private:
    QTemporaryDir m_dir;
};
