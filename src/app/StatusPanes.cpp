/*
 * Builds the main window's status-bar panes and keeps their texts current. The constructor adds
 * the panes in display order, starts a one-second clock and calls refreshTexts once. The caret,
 * language and node-count setters store their value and render it with a pack string, so
 * refreshTexts can redraw them after the language pack changes; the caption is not stored. All
 * widgets are children of the bar, and this object is a child of the bar too, so they are all
 * deleted with it.
 */
#include "app/StatusPanes.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include "config/Translation.h"
#include "config/ui/PlainTextGuard.h"
#include "widgets/MarqueeLabel.h"

namespace {

constexpr int kMarqueeWidth = 145;
constexpr int kClockTickMs = 1000;
constexpr int kProgressWidth = 120;

}  // namespace

// addWidget appends left to right, so the order of these calls is the order on screen. The
// progress bar is added as a permanent widget, so it sits at the right end.
StatusPanes::StatusPanes(QStatusBar& bar) : QObject(&bar), m_bar(bar) {
    m_bar.setObjectName(QStringLiteral("stbar1"));
    m_marquee = new MarqueeLabel(&m_bar);
    m_marquee->setObjectName(QStringLiteral("mqst1"));
    m_marquee->setProperty("statusPane", true);
    m_marquee->setFixedWidth(kMarqueeWidth);
    m_marquee->setBlinking(true);
    m_bar.addWidget(m_marquee);
    m_captionPane = addPane("stspn1", 144);
    m_caretPane = addPane("spn1", 112);
    m_languagePane = addPane("spn2", 136);
    m_clockPane = addPane("RzClockStatus1", 163);
    // The clock shows the time: no caption or hint from the pack.
    m_clockPane->setProperty("statusPane", false);
    m_clockPane->setProperty("fixedText", true);
    m_nodeCountPane = addPane("spn3", 0);
    m_nodeCountPane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progressBar = new QProgressBar(&m_bar);
    m_progressBar->setObjectName(QStringLiteral("pgsbr1"));
    m_progressBar->setMaximumWidth(kProgressWidth);
    m_progressBar->hide();
    m_bar.addPermanentWidget(m_progressBar);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &StatusPanes::showTime);
    m_clock->start(kClockTickMs);
    // Draws the time at once, so the clock is not blank until the first tick a second later.
    showTime();
    // Renders the pack texts from the starting values: row 1, column 1, an empty language name and
    // a node count of 0.
    refreshTexts();
}

// A pane of fixed width (0: it takes the rest of the bar), its text centred.
QLabel* StatusPanes::addPane(const char* name, int width) {
    auto* pane = new QLabel(&m_bar);
    // Captions and the packs' texts: shown as written, from the first text on.
    PlainTextGuard::PlainLabel(*pane);
    pane->setObjectName(QLatin1String(name));
    pane->setProperty("statusPane", true);
    pane->setAlignment(Qt::AlignCenter);
    if (width > 0) {
        pane->setFixedWidth(width);
        m_bar.addWidget(pane);
    } else {
        // A minimum width of 1 overrides the label's text-based minimum, so a long text cannot
        // force the bar wider. Stretch factor 1 gives this pane the leftover space.
        pane->setMinimumWidth(1);
        m_bar.addWidget(pane, 1);
    }
    return pane;
}

void StatusPanes::showTime() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    m_clockPane->setText(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::ShortFormat));
}

void StatusPanes::setWelcome(const QString& text) {
    m_marquee->setText(text);
}

void StatusPanes::setCaption(const QString& caption) {
    m_captionPane->setText(caption);
}

void StatusPanes::setCaret(int line, int column) {
    m_line = line;
    m_column = column;
    m_caretPane->setText(FormatTranslation(ReadTranslation(QStringLiteral("Row")),
                                           {QString::number(line), QString::number(column)}));
}

void StatusPanes::setLanguage(const QString& name) {
    m_language = name;
    m_languagePane->setText(ReadTranslation(QStringLiteral("CurLanguage")) + QLatin1Char(' ') +
                            name);
}

void StatusPanes::setNodeCount(int count) {
    m_nodeCount = count;
    m_nodeCountPane->setText(ReadTranslation(QStringLiteral("Status0")) + QString::number(count));
}

void StatusPanes::showProgress(int percent) {
    m_progressBar->setValue(percent);
    m_progressBar->setVisible(percent < 100);
}

void StatusPanes::hideProgress() {
    m_progressBar->hide();
}

void StatusPanes::setProgressValue(int percent) {
    m_progressBar->setValue(percent);
}

void StatusPanes::refreshTexts() {
    const QString welcome = ReadTranslation(QStringLiteral("Welcome"));
    // An empty Welcome entry falls back to the built-in text.
    setWelcome(welcome.isEmpty() ? tr("Welcome to Folionest") : welcome);
    setCaret(m_line, m_column);
    setLanguage(m_language);
    setNodeCount(m_nodeCount);
}
