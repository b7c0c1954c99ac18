#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// The tip of the day: the tips of the language pack's section tiptext (t1, t2, ...) one after
// the other, the number of the next one kept as curtip in config.ini.
class TipDialog : public QDialog {
    Q_OBJECT
public:
    struct Source {
        QString languageFile;
        QString configIni;
        QString indent;       // put before every tip
        QString fallbackTip;  // shown when the pack holds no tip at all
    };

    // Shows the first tip at once; the check box starts as showAtStart.
    TipDialog(const Source& source, bool showAtStart, QWidget* parent = nullptr);

    // Shows tip curtip (t1 after the last one) and stores the number after it.
    void showNextTip();

private:
    void storeShowAtStart(bool show);

    Source m_source;
    QLabel* m_heading = nullptr;
    QLabel* m_tip = nullptr;
    QCheckBox* m_showAtStart = nullptr;
};
