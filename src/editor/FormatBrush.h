#pragma once

#include <QObject>
#include <QTextCharFormat>
#include <functional>

class QTextEdit;

// The format brush: loaded with the text style at the caret while text is selected, it gives
// that style to the next selection made, and stays loaded for further ones while Control is
// held down at that moment.
class FormatBrush final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormatBrush)
public:
    // controlDown tells whether Control is held now; by default the application's modifiers.
    explicit FormatBrush(QTextEdit& editor, std::function<bool()> controlDown = {});

    // Without a selection, or on a read-only editor, nothing happens; false then.
    bool load();
    bool loaded() const { return m_loaded; }
    int style() const { return m_style; }

signals:
    void loadedChanged(bool loaded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged();
    void unload();

    QTextEdit& m_editor;
    std::function<bool()> m_controlDown;
    bool m_loaded = false;
    bool m_applying = false;
    bool m_waitingForRelease = false;
    int m_style = 0;           // -1: a look no style of the table has
    QTextCharFormat m_picked;  // the look picked up
};
