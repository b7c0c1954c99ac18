/*
 * Tests BalloonTip, a popup with a title label, a text label and a hide timer, and BalloonHints,
 * which answers a control's tool-tip requests with a balloon while enabled and leaves them to
 * QToolTip otherwise. The helpers reach into the balloon by the object names of its children
 * (balloonText, balloonTitle, hideTimer), so the tests depend on those names. The cases cover the
 * display time, placement under an anchor, switching hints on or off at run time, hiding on leave,
 * and a language pack that must not rewrite the balloon's labels.
 */
#include <QtTest>

#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include "config/Translation.h"
#include "config/ui/BalloonHints.h"
#include "config/ui/BalloonTip.h"
#include "config/ui/Localizer.h"

class TestBalloons : public QObject {
    Q_OBJECT
private slots:
    void balloonStaysForItsDisplayTime();
    void balloonPointsAtItsAnchor();
    void hintsAreBalloonsWhileAllowed_data();
    void hintsAreBalloonsWhileAllowed();
    void leavingTheControlHidesItsBalloon();
    void windowTextsLeaveTheBalloonAlone();
};

namespace {
// Requires a QLabel child named balloonText inside the balloon.
QString balloonText(const BalloonTip& balloon) {
    return balloon.findChild<QLabel*>("balloonText")->text();
}

// Sends the ToolTip help event a hover would produce at (5, 5) inside the control, with its global
// position, so the request arrives at once without moving the mouse.
void askForHint(QWidget& control) {
    const QPoint local(5, 5);
    QHelpEvent event(QEvent::ToolTip, local, control.mapToGlobal(local));
    QApplication::sendEvent(&control, &event);
}
}  // namespace

void TestBalloons::balloonStaysForItsDisplayTime() {
    BalloonTip balloon;
    QCOMPARE(balloon.objectName(), QStringLiteral("hntb1"));
    auto* timer = balloon.findChild<QTimer*>("hideTimer");
    // A display time of 3000 ms must show up unchanged as the timer's interval.
    balloon.setDisplayTime(3000);  // HintTime 3
    balloon.showAt(QPoint(100, 100), "Hint", "Double-click to open");
    QVERIFY(balloon.isVisible());
    QCOMPARE(balloon.findChild<QLabel*>("balloonTitle")->text(), QStringLiteral("Hint"));
    QCOMPARE(balloonText(balloon), QStringLiteral("Double-click to open"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3000);

    // The same balloon with no wait: it goes when its timer runs out.
    balloon.setDisplayTime(0);
    balloon.showAt(QPoint(100, 100), "Hint", "again");
    QVERIFY(balloon.isVisible());
    // QTRY_VERIFY polls until its timeout, so with a display time of 0 the balloon must hide by
    // itself within that window.
    QTRY_VERIFY(!balloon.isVisible());
}

void TestBalloons::balloonPointsAtItsAnchor() {
    QWidget anchor;
    anchor.setGeometry(200, 150, 120, 40);
    anchor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anchor));
    BalloonTip balloon;
    balloon.showFor(&anchor, "Hint", "Drag files here");
    // (60, 39) is the middle of the anchor's bottom row: half of the width 120, and the last pixel
    // row of the height 40.
    const QPoint pointedAt = anchor.mapToGlobal(QPoint(60, 39));
    QVERIFY2(qAbs(balloon.geometry().center().x() - pointedAt.x()) <= 1,
             qPrintable(QString::number(balloon.geometry().center().x())));
    QVERIFY(balloon.geometry().top() > pointedAt.y());
}

void TestBalloons::hintsAreBalloonsWhileAllowed_data() {
    QTest::addColumn<bool>("allowed");
    QTest::newRow("AllowBHt on") << true;
    QTest::newRow("AllowBHt off") << false;
}

void TestBalloons::hintsAreBalloonsWhileAllowed() {
    QFETCH(bool, allowed);
    BalloonHints hints(allowed);
    QPushButton control("Save");
    control.setToolTip("Saves the document");
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // Clears any tool tip left over, so the visibility checks reflect only this request.
    QToolTip::hideText();

    askForHint(control);
    BalloonTip* balloon = hints.balloon();
    // Exactly one of the two may show: the balloon when allowed, the plain tool tip otherwise.
    QCOMPARE(balloon != nullptr && balloon->isVisible(), allowed);
    QCOMPARE(QToolTip::isVisible(), !allowed);
    if (allowed) {
        QCOMPARE(balloon->objectName(), QStringLiteral("hnts1"));
        QCOMPARE(balloonText(*balloon), QStringLiteral("Saves the document"));
        QCOMPARE(balloon->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(balloon->findChild<QLabel*>("balloonText")->maximumWidth(), 250);
    } else {
        QCOMPARE(QToolTip::text(), QStringLiteral("Saves the document"));
    }
    // Switched over while running (the options dialog).
    QToolTip::hideText();
    // Flipped after construction, so the next request must follow the new setting.
    hints.setEnabled(!allowed);
    askForHint(control);
    QCOMPARE(hints.balloon() != nullptr && hints.balloon()->isVisible(), !allowed);
    QToolTip::hideText();
}

void TestBalloons::leavingTheControlHidesItsBalloon() {
    BalloonHints hints(true);
    QPushButton control("Save");
    control.setToolTip("Saves the document");
    QPushButton other("Other");
    control.show();
    other.show();
    askForHint(control);
    QVERIFY(hints.balloon()->isVisible());
    // A Leave on another control must leave the balloon up; only leaving its own control hides it.
    QEvent leaveOther(QEvent::Leave);
    QApplication::sendEvent(&other, &leaveOther);
    QVERIFY(hints.balloon()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
    QVERIFY(!hints.balloon()->isVisible());
}

void TestBalloons::windowTextsLeaveTheBalloonAlone() {
    // A pack that names the balloon's labels as if they were the window's controls.
    QTemporaryDir dir;
    QFile pack(dir.filePath("Test.ini"));
    QVERIFY(pack.open(QIODevice::WriteOnly));
    // Keys are object names followed by .caption, matching the names of the balloon's two labels.
    pack.write(
        "[Translation]\r\nballoonTitle.caption=pack title\r\n"
        "balloonText.caption=pack text\r\n");
    pack.close();
    // The language file is set globally, so it is reset at once after applying, before any
    // comparison can end the test.
    Translation::SetLanguageFile(pack.fileName());
    QWidget window;
    BalloonTip balloon(&window);
    balloon.showAt(QPoint(50, 50), "Hint", "Drag files here");
    // Applies the pack to the window and its children, which include the balloon because the
    // window is its parent.
    Localizer::ApplyComponentTexts(&window);
    Translation::SetLanguageFile(QString());
    QCOMPARE(balloon.findChild<QLabel*>("balloonTitle")->text(), QStringLiteral("Hint"));
    QCOMPARE(balloonText(balloon), QStringLiteral("Drag files here"));
}

QTEST_MAIN(TestBalloons)
#include "tst_balloons.moc"
