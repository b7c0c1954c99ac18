#pragma once

#include <QObject>
#include <QString>

class MarqueeLabel;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;

// The panes of the main window's status bar, left to right: the scrolling welcome marquee, the
// current node's caption, the caret's line and column, the language, a clock and the node
// count, with a progress bar that shows only while a long task runs. Texts come from the
// language pack; refreshTexts() rewrites them after the pack changes.
class StatusPanes : public QObject {
    Q_OBJECT
public:
    // Fills bar (named "stbar1") with the panes.
    explicit StatusPanes(QStatusBar& bar);

    MarqueeLabel& marquee() const { return *m_marquee; }
    void setWelcome(const QString& text);
    void setCaption(const QString& caption);
    // line and column count from 1.
    void setCaret(int line, int column);
    void setLanguage(const QString& name);
    void setNodeCount(int count);
    // Shows the bar at percent; 100 or more hides it again.
    void showProgress(int percent);
    void hideProgress();
    // Moves the bar without showing or hiding it.
    void setProgressValue(int percent);
    void refreshTexts();

private:
    QLabel* addPane(const char* name, int width);
    void showTime();

    QStatusBar& m_bar;
    MarqueeLabel* m_marquee = nullptr;
    QLabel* m_captionPane = nullptr;
    QLabel* m_caretPane = nullptr;
    QLabel* m_languagePane = nullptr;
    QLabel* m_clockPane = nullptr;
    QLabel* m_nodeCountPane = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QTimer* m_clock = nullptr;
    int m_line = 1;
    int m_column = 1;
    QString m_language;
    int m_nodeCount = 0;
};
