#pragma once

#include <QDialog>

class QLabel;

// The small modal window shown while a search runs: the title of the row being examined and a
// busy bar. It has no close button and Esc does not close it; the search closes it when done.
class SearchWaitDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchWaitDialog)
public:
    explicit SearchWaitDialog(QWidget* parent);

    void showTitle(const QString& title);
    // Closes the window as the search ends.
    void finish();

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_titleLabel;
    bool m_finished = false;
};
