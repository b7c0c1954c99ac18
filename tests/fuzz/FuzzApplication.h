// What every fuzz target shares: one offscreen QGuiApplication for the whole run (fonts and
// text layout need it), a scratch folder, and a failure that libFuzzer reports as a crash.
#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace FuzzApplication {

inline void ensure(const char* name) {
    static QGuiApplication* app = [name] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's own warnings about odd input are expected by the thousand; they only slow the run.
        qputenv("QT_LOGGING_RULES", "*.warning=false");
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(name), nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

// A folder that lives as long as the run.
inline QString scratchFolder() {
    static QTemporaryDir dir;
    return dir.path();
}

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A property that must hold for every input does not: stop so the input is saved.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

}  // namespace FuzzApplication
