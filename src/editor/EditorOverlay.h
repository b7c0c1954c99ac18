#pragma once

#include <QWidget>

class QTextEdit;

// A transparent layer over the editor's viewport that takes no mouse input and never touches
// the document: it keeps the viewport's size and is painted again when the text scrolls.
class EditorOverlay : public QWidget {
    Q_OBJECT
public:
    EditorOverlay(QTextEdit& editor, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // After the viewport changed its size; the layer has followed already.
    virtual void viewportResized() {}

    QTextEdit& m_editor;
    // Compared with, never called: events still come while the editor is being destroyed.
    QWidget* m_viewport;
};
