#pragma once

#include <QObject>

class Prompter;
class QImage;
class QTextEdit;
class QTreeView;
class QWidget;

// The snapshot commands: a picture of the open document or of the collection tree, shown in
// the preview window, from where the user saves it.
class SnapshotCommands : public QObject {
    Q_OBJECT
public:
    SnapshotCommands(QTextEdit& editor, QTreeView& tree, Prompter& prompter, QWidget* owner);

public slots:
    void snapshotDocument();
    void snapshotCollection();

private:
    void preview(const QImage& picture);

    QTextEdit& m_editor;
    QTreeView& m_tree;
    Prompter& m_prompter;
    QWidget* m_owner;
};
