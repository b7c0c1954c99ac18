#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The folder import's progress: a borderless window with a label above a bar, modal to the
// whole program while it shows. It has no button; the import closes it.
class ImportProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImportProgressWindow(QWidget* owner);

    void setText(const QString& text);
    // Closes the window for the import.
    void finish();
    void setMaximum(int maximum);
    void setValue(int value);
    QString text() const;
    int value() const;
    int maximum() const;

protected:
    // The user cannot close it.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void centreOn(QWidget* owner);

    QLabel* m_label;
    QProgressBar* m_bar;
    bool m_closing = false;
};
