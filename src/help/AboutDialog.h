#pragma once

#include <QDialog>

#include "help/UrlOpener.h"

struct Settings;

// The About box: a borderless panel with the program's icon, name, version and build, and links
// to the web site, the suggestion page and the support mail. A click on the panel closes it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // The links from settings, opened through opener.
    AboutDialog(const Settings& settings, UrlOpener opener, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void addLink(const char* objectName, const QString& caption, const QUrl& target);

    UrlOpener m_opener;
    class QVBoxLayout* m_links = nullptr;
};
