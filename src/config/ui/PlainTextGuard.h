#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

// Texts from outside the program (language packs, node captions, file names) are shown as
// they are written. A label, a message box or a tool tip takes a text that looks like HTML for
// rich text, and Qt's rich text reads any file an <img src> or a style names from the disk as
// it lays the text out; such a text could make the program read, show or wait for any file.
//
// Installed on the application, the guard turns every label that was not told to show rich
// text into a plain-text label before it is first shown, and shows a tool tip that looks like
// HTML (a widget's own, or an item view's) as the text it is. Labels whose text is set before
// the window is shown and measured at once are made plain where they are made (PlainLabel).
class PlainTextGuard final : public QObject {
    Q_OBJECT
public:
    explicit PlainTextGuard(QObject* parent = nullptr);

    // Makes label show its text as written unless it was told to show rich text.
    static void PlainLabel(QLabel& label);
    // Every label in root, root included.
    static void PlainLabels(QWidget& root);
    // A tool tip that shows text as written: text itself when Qt would take it for plain text
    // anyway, else text made into HTML that says just that.
    static QString PlainToolTip(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool ShowPlainToolTip(QWidget& widget, QEvent* event);
};
