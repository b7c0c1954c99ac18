#include "config/LanguagePackInUse.h"

#include <QMutex>
#include <algorithm>
#include <vector>

namespace {

// Those alive, in the order they were made; worker threads read texts while the window changes
// the pack.
QMutex g_mutex;
std::vector<const LanguagePackInUse*> g_alive;

}  // namespace

LanguagePackInUse::LanguagePackInUse(const QString& file) : m_file(file) {
    QMutexLocker lock(&g_mutex);
    g_alive.push_back(this);
}

LanguagePackInUse::~LanguagePackInUse() {
    QMutexLocker lock(&g_mutex);
    g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
}

void LanguagePackInUse::setFile(const QString& file) {
    QMutexLocker lock(&g_mutex);
    m_file = file;
}

QString LanguagePackInUse::file() const {
    QMutexLocker lock(&g_mutex);
    return m_file;
}

QString LanguagePackInUse::CurrentFile() {
    QMutexLocker lock(&g_mutex);
    return g_alive.empty() ? QString() : g_alive.back()->m_file;
}
