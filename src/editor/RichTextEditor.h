#pragma once

#include <QTextEdit>

// The document editor: a QTextEdit that takes the program's own document format, pictures,
// URLs and files from drops and the clipboard, starts from the default style table and tells
// when it becomes read-only. Its commands live in the action groups (editor/actions).
class RichTextEditor : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextEditor)
public:
    // Page margins used when printing, on every side.
    static constexpr double kPrintMarginMm = 20.0;

    explicit RichTextEditor(QWidget* parent = nullptr);

signals:
    void readOnlyChanged(bool readOnly);

protected:
    void changeEvent(QEvent* event) override;
};
