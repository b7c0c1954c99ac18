/*
 * Rereads config.ini into the held settings and emits changed() only when the new values differ
 * from those held.
 */
#include "config/SettingsStore.h"

SettingsStore::SettingsStore(const AppPaths& paths, QObject* parent)
    : QObject(parent), m_paths(paths) {}

SettingsStore::ReadFailures SettingsStore::read(const QDate& today) {
    ReadFailures failures;
    Settings read = Settings::StartupRead(m_paths, today, &failures.write, &failures.read);
    // The failures are returned even when no value changed.
    if (read == m_current)
        return failures;
    m_current = std::move(read);
    emit changed(m_current);
    return failures;
}
