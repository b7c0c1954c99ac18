#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class Prompter;
class QTextEdit;
class QWidget;

// Follows the editor's hyperlinks: a click on a link with Control held (any click while the
// document cannot be edited) hands the link's target to the desktop; a target nothing can
// open is reported.
class LinkFollower final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkFollower)
public:
    using Opener = std::function<bool(const QUrl&)>;

    LinkFollower(QTextEdit& editor, Prompter& prompter, Opener open);

    // Opens target; false, after the warning, when nothing took it.
    bool follow(const QString& target);

    // A target as links keep it: without line breaks, also percent-encoded ones.
    static QString CleanTarget(QString target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit& m_editor;
    // Compared with, never called: events still come while the editor is being destroyed.
    QWidget* m_viewport;
    Prompter& m_prompter;
    Opener m_open;
};
