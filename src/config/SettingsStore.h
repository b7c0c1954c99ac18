#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "config/AppPaths.h"
#include "config/Settings.h"

// The settings of the run as they stand: read from config.ini at start-up and again when the
// options dialog is accepted. A part that depends on a setting takes the store, reads current()
// when it is made and follows changed() from then on, so no one hands values around.
class SettingsStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsStore)
public:
    // What a read could not do; the run goes on with what was read all the same.
    struct ReadFailures {
        QString read;   // the file is there but could not be read: the defaults are used
        QString write;  // a replaced BackTime could not be written back
    };

    explicit SettingsStore(const AppPaths& paths, QObject* parent = nullptr);

    // The defaults until the first read.
    const Settings& current() const { return m_current; }
    // Reads the file as Settings::StartupRead does. changed() follows only when a value differs
    // from the one held: a part made after the last read has already taken current().
    ReadFailures read(const QDate& today = QDate::currentDate());

signals:
    void changed(const Settings& settings);

private:
    AppPaths m_paths;
    Settings m_current;
};
