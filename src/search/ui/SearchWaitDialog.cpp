#include "search/ui/SearchWaitDialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"

SearchWaitDialog::SearchWaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_titleLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("FrmWait"));
    setModal(true);
    ApplyConfiguredFont(this);
    setWindowTitle(ReadTranslation(QStringLiteral("SearchAll")));
    m_titleLabel->setObjectName(QStringLiteral("lbl1"));
    m_titleLabel->setMinimumWidth(280);
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("ani1"));
    busy->setRange(0, 0);  // runs without an end, as the search's animation
    busy->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titleLabel);
    layout->addWidget(busy);
    // A fixed size: nothing for the window manager to maximise either.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SearchWaitDialog::showTitle(const QString& title) {
    m_titleLabel->setText(
        m_titleLabel->fontMetrics().elidedText(title, Qt::ElideRight, m_titleLabel->width()));
}

void SearchWaitDialog::finish() {
    m_finished = true;
    done(QDialog::Accepted);
}

void SearchWaitDialog::closeEvent(QCloseEvent* event) {
    // Only the end of the search closes the window.
    if (m_finished)
        event->accept();
    else
        event->ignore();
}
