#pragma once

#include <QObject>
#include <QPointer>

class BalloonTip;
class QWidget;

// While switched on (the setting AllowBHt), every control's hint in the application is shown
// as a balloon instead of the plain hint window: captions up to 250 pixels wide, in Verdana.
class BalloonHints : public QObject {
    Q_OBJECT
public:
    // Watches the whole application until destroyed.
    explicit BalloonHints(bool enabled, QObject* parent = nullptr);
    ~BalloonHints() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The balloon the hints are shown in (made at the first hint).
    BalloonTip* balloon() const { return m_balloon; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint(QWidget* control, const QPoint& globalPos);

    bool m_enabled;
    QPointer<BalloonTip> m_balloon;
    QPointer<QWidget> m_control;  // whose hint is shown
};
