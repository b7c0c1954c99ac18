/*
 * Shows progress in a frameless, application-modal window: a label for the current step above a
 * bar. The window refuses every close request and swallows keys until finish sets m_closing, so
 * only the code that opened it can close it. text() returns the full text kept in the tooltip,
 * because the label may show a shortened copy.
 */
#include "transfer/ui/ImportProgressWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "config/ui/ApplyConfiguredFont.h"

ImportProgressWindow::ImportProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmPb"));
    setWindowModality(Qt::ApplicationModal);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbl1"));
    // setText shortens the text to the label's width, so this minimum fixes how much of a path
    // shows.
    m_label->setMinimumWidth(360);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pb1"));
    // Shows percent-style progress until setMaximum sets a count.
    m_bar->setRange(0, 100);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    ApplyConfiguredFont(this);
    resize(sizeHint());
    // Centred once on the owner; with no owner the window system places it.
    centreOn(owner);
}

void ImportProgressWindow::centreOn(QWidget* owner) {
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void ImportProgressWindow::setText(const QString& text) {
    // A long path is cut in its middle rather than widening the window.
    m_label->setText(m_label->fontMetrics().elidedText(text, Qt::ElideMiddle, m_label->width()));
    // The tooltip keeps the unshortened text, which text() returns.
    m_label->setToolTip(text);
}

void ImportProgressWindow::setMaximum(int maximum) {
    m_bar->setMaximum(maximum);
}

void ImportProgressWindow::setValue(int value) {
    m_bar->setValue(value);
}

QString ImportProgressWindow::text() const {
    return m_label->toolTip();
}

int ImportProgressWindow::value() const {
    return m_bar->value();
}

int ImportProgressWindow::maximum() const {
    return m_bar->maximum();
}

void ImportProgressWindow::finish() {
    // Set before close so closeEvent accepts this one request.
    m_closing = true;
    close();
}

void ImportProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

void ImportProgressWindow::keyPressEvent(QKeyEvent* event) {
    // Escape would close a dialog; this window stays until the import ends.
    event->accept();
}
