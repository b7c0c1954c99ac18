/*
 * Exercises the status bar's panes and the collapsible size panel in real, shown windows.
 * StatusSample hands a fresh main window's status bar to StatusPanes, and the tests then find each
 * pane by object name anywhere under the window and read its width, alignment and text.
 * PanelSample places a CollapsibleSizePanel next to a filler of stretch 1, inside either a box
 * layout or a splitter, and measures the panel along the axis its size bar crosses. The panel test
 * drags the bar, then collapses and restores the panel by call and by clicking the hot spot, and
 * after each step checks that panel and filler still share the same room.
 */
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

#include "app/StatusPanes.h"
#include "config/LanguagePackInUse.h"
#include "config/Translation.h"
#include "support/TempProgramFolder.h"
#include "widgets/CollapsibleSizePanel.h"
#include "widgets/MarqueeLabel.h"

namespace {

// A 1000 by 300 main window whose status bar StatusPanes fills; the remaining-room check in
// panesHaveTheirWidths counts on the 1000 width.
struct StatusSample {
    StatusSample() {
        window.resize(1000, 300);
        auto* bar = new QStatusBar(&window);
        window.setStatusBar(bar);
        panes = new StatusPanes(*bar);
        // Widths are only read after a test waits for the window to be exposed, when the bar has
        // laid out its panes.
        window.show();
    }
    // Finds the label by object name anywhere under the window, whatever widget holds it; the name
    // has to belong to an existing QLabel, because the result is used directly.
    QString text(const char* pane) const {
        return window.findChild<QLabel*>(QLatin1String(pane))->text();
    }

    QMainWindow window;
    StatusPanes* panes = nullptr;
};

// A size panel beside (or below) a filler, held by a layout or by a splitter as the main
// window holds its side and bottom panels.
struct PanelSample {
    // Right edge: the panel stands left of the filler, 171 wide, in a horizontal box or splitter.
    // Top edge: the panel sits below the filler, 104 high, in a vertical one. The outer layout has
    // no margins, so the 800 by 600 window gives all its room to that box or splitter.
    PanelSample(CollapsibleSizePanel::Edge edge, bool inSplitter) {
        const bool right = edge == CollapsibleSizePanel::Edge::Right;
        const Qt::Orientation way = right ? Qt::Horizontal : Qt::Vertical;
        QWidget* holder = &window;
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        QSplitter* splitter = inSplitter ? new QSplitter(way, &window) : nullptr;
        QBoxLayout* layout = nullptr;
        if (splitter) {
            outer->addWidget(splitter);
            holder = splitter;
        } else {
            layout = new QBoxLayout(right ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
            layout->setContentsMargins(0, 0, 0, 0);
            outer->addLayout(layout);
        }
        // The second argument is the extent the panel starts with; sizePanelCollapsesAndRestores
        // expects the same 171 or 104 before anything moves.
        panel = new CollapsibleSizePanel(edge, right ? 171 : 104, holder);
        panel->setContent(content = new QWidget);
        filler = new QWidget(holder);
        // Stretch 0 for the panel and 1 for the filler, so extra room goes to the filler; in a
        // splitter the factor is set on the index just added, count() - 1.
        const auto add = [&](QWidget* widget, int stretch) {
            if (splitter) {
                splitter->addWidget(widget);
                splitter->setStretchFactor(splitter->count() - 1, stretch);
            } else {
                layout->addWidget(widget, stretch);
            }
        };
        // The left panel is added first and the bottom panel last, so each sits on the side away
        // from its size bar.
        if (right)
            add(panel, 0);
        add(filler, 1);
        if (!right)
            add(panel, 0);
        window.resize(800, 600);
        // As the main window divides its splitters: the sizes given out once at the start.
        if (splitter)
            splitter->setSizes(right ? QList<int>{171, 629} : QList<int>{496, 104});
        window.show();
    }
    // Measures along the axis the bar crosses: a bar wider than tall lies across a bottom panel,
    // so height counts (104 at the start); otherwise the bar stands beside a side panel and width
    // counts (171).
    int extent() const {
        QCoreApplication::sendPostedEvents();  // the holder lays out what the panel asked for
        return panel->sizeBarRect().width() > panel->sizeBarRect().height() ? panel->height()
                                                                            : panel->width();
    }

    // The room the panel and the filler have together: what one gives up, the other takes.
    int sharedRoom() const {
        // Uses the same bar test as extent(): a bar taller than wide means panel and filler sit
        // side by side, so the filler's width is added; otherwise its height.
        const bool across = panel->sizeBarRect().height() > panel->sizeBarRect().width();
        return extent() + (across ? filler->width() : filler->height());
    }

    QWidget window;
    CollapsibleSizePanel* panel = nullptr;
    QWidget* content = nullptr;
    QWidget* filler = nullptr;
};

}  // namespace

// The status bar's panes: names, widths, texts in the chosen language; and the size panels
// that collapse to their bar and come back at the size they had.
class TestStatusPanes : public QObject {
    Q_OBJECT
private slots:
    void panesHaveTheirWidths_data();
    void panesHaveTheirWidths();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void progressShowsWhileATaskRuns();
    void sizePanelCollapsesAndRestores_data();
    void sizePanelCollapsesAndRestores();

private:
    // Kept for the whole test object; textsFollowTheLanguage takes its language files from this
    // folder's paths().
    TempProgramFolder m_folder;
};

// One row per pane: its object name, the width it must have in the 1000-wide sample, and whether a
// label pane is centred.
void TestStatusPanes::panesHaveTheirWidths_data() {
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("centred");
    QTest::newRow("marquee") << "mqst1" << 145 << false;
    QTest::newRow("caption") << "stspn1" << 144 << true;
    QTest::newRow("caret") << "spn1" << 112 << true;
    QTest::newRow("language") << "spn2" << 136 << true;
    QTest::newRow("clock") << "RzClockStatus1" << 163 << true;
}

void TestStatusPanes::panesHaveTheirWidths() {
    QFETCH(QString, pane);
    QFETCH(int, width);
    QFETCH(bool, centred);
    StatusSample sample;
    QVERIFY(QTest::qWaitForWindowExposed(&sample.window));
    QCOMPARE(sample.window.statusBar()->objectName(), QStringLiteral("stbar1"));
    auto* widget = sample.window.findChild<QWidget*>(pane);
    QVERIFY(widget);
    QCOMPARE(widget->width(), width);
    // Only label panes have their alignment checked; for any other widget qobject_cast gives null
    // and the centred column goes unused.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->alignment() == Qt::AlignCenter, centred);
    // The node count takes what the fixed panes leave.
    auto* rest = sample.window.findChild<QLabel*>(QStringLiteral("spn3"));
    // The fixed panes take 145 + 144 + 112 + 136 + 163 = 700, so spn3 must be wider than 1000 -
    // 700 - 60 = 240, with 60 pixels of slack.
    QVERIFY(rest->width() > 1000 - 145 - 144 - 112 - 136 - 163 - 60);
}

void TestStatusPanes::textsFollowTheLanguage_data() {
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("welcome");
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("nodes");
    QTest::newRow("English") << "English(US)"
                             << "Welcome to Folionest"
                             << "Line: 3  Col: 7"
                             << "Language: Deutsch"
                             << "Nodes: 12";
    QTest::newRow("German") << "Deutsch"
                            << "Willkommen bei Folionest"
                            << "Zeile: 3  Spalte: 7"
                            << "Sprache: Deutsch"
                            << "Knoten: 12";
}

void TestStatusPanes::textsFollowTheLanguage() {
    QFETCH(QString, pack);
    QFETCH(QString, welcome);
    QFETCH(QString, caret);
    QFETCH(QString, language);
    QFETCH(QString, nodes);
    // The pack starts as English(US); the values set under it must survive the switch made below.
    LanguagePackInUse languagePack(m_folder.paths().languageFile(QStringLiteral("English(US)")));
    StatusSample sample;
    sample.panes->setCaret(3, 7);
    sample.panes->setLanguage(QStringLiteral("Deutsch"));
    sample.panes->setNodeCount(12);
    sample.panes->setCaption(QStringLiteral("Plans"));
    // The values stay; the pack's texts around them change.
    languagePack.setFile(m_folder.paths().languageFile(pack));
    // Called after setFile so the panes rebuild their texts from the values kept: in German, caret
    // 3 and 7 become "Zeile: 3  Spalte: 7".
    sample.panes->refreshTexts();
    QCOMPARE(sample.panes->marquee().text(), welcome);
    QCOMPARE(sample.text("spn1"), caret);
    QCOMPARE(sample.text("spn2"), language);
    QCOMPARE(sample.text("spn3"), nodes);
    QCOMPARE(sample.text("stspn1"), QStringLiteral("Plans"));
    QVERIFY(sample.panes->marquee().isBlinking());
    // The clock pane must begin with today's date in the default locale's short format.
    QVERIFY(sample.text("RzClockStatus1")
                .startsWith(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
}

// The bar starts hidden. showProgress(40) shows it at 40, setProgressValue(70) moves it and leaves
// it shown, and showProgress(100) hides it. hideProgress after a showProgress(0) must also leave
// it hidden.
void TestStatusPanes::progressShowsWhileATaskRuns() {
    StatusSample sample;
    auto* progress = sample.window.findChild<QProgressBar*>(QStringLiteral("pgsbr1"));
    QVERIFY(progress);
    QVERIFY(progress->isHidden());
    sample.panes->showProgress(40);
    QVERIFY(!progress->isHidden());
    QCOMPARE(progress->value(), 40);
    sample.panes->setProgressValue(70);
    QCOMPARE(progress->value(), 70);
    QVERIFY(!progress->isHidden());
    sample.panes->showProgress(100);
    QVERIFY(progress->isHidden());
    sample.panes->showProgress(0);
    sample.panes->hideProgress();
    QVERIFY(progress->isHidden());
}

// Four rows: a left and a bottom panel, each in a layout and in a splitter. The edge is stored in
// an int column and turned back into the enum when fetched.
void TestStatusPanes::sizePanelCollapsesAndRestores_data() {
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("inSplitter");
    QTest::addColumn<QPoint>("drag");  // moves the bar so the panel grows by 30
    for (bool inSplitter : {false, true}) {
        const char* holder = inSplitter ? "in a splitter" : "in a layout";
        // Right edge: moving the bar 30 to the right widens the left panel by 30. Top edge: moving
        // it 30 up makes the bottom panel 30 higher.
        QTest::addRow("left panel, bar on its right, %s", holder)
            << int(CollapsibleSizePanel::Edge::Right) << inSplitter << QPoint(30, 0);
        QTest::addRow("bottom panel, bar on its top, %s", holder)
            << int(CollapsibleSizePanel::Edge::Top) << inSplitter << QPoint(0, -30);
    }
}

void TestStatusPanes::sizePanelCollapsesAndRestores() {
    QFETCH(int, edge);
    QFETCH(bool, inSplitter);
    QFETCH(QPoint, drag);
    PanelSample sample{CollapsibleSizePanel::Edge(edge), inSplitter};
    QVERIFY(QTest::qWaitForWindowExposed(&sample.window));
    const int initialExtent = edge == int(CollapsibleSizePanel::Edge::Right) ? 171 : 104;
    QCOMPARE(sample.extent(), initialExtent);
    // Made after the sample is built, so only the four toggles below are recorded.
    QSignalSpy changes(sample.panel, &CollapsibleSizePanel::collapsedChanged);
    // Taken before the drag; every later sharedRoom() must equal it, because the panel gives room
    // to the filler or takes room from it, and from nothing else.
    const int room = sample.sharedRoom();

    // Dragging the bar beside its hot spot resizes.
    const QRect bar = sample.panel->sizeBarRect();
    // Three pixels in from the bar's top-left corner, outside the hot spot as the next line
    // checks, so the press starts a drag and not a toggle.
    const QPoint grip = bar.topLeft() + QPoint(3, 3);
    QVERIFY(!sample.panel->hotSpotRect().contains(grip));
    QTest::mousePress(sample.panel, Qt::LeftButton, {}, grip);
    QTest::mouseMove(sample.panel, grip + drag);
    QTest::mouseRelease(sample.panel, Qt::LeftButton, {}, grip + drag);
    // 171 + 30 = 201 for the left panel, 104 + 30 = 134 for the bottom one.
    QCOMPARE(sample.extent(), initialExtent + 30);

    QCOMPARE(sample.sharedRoom(), room);
    sample.panel->setCollapsed(true);
    // Collapsed, only the bar remains: the panel shrinks to kBarThickness and its content is
    // hidden.
    QCOMPARE(sample.extent(), CollapsibleSizePanel::kBarThickness);
    QVERIFY(sample.content->isHidden());
    QCOMPARE(sample.sharedRoom(), room);
    sample.panel->setCollapsed(false);
    // Restored to the size it had before collapsing, 201 or 134, not to the initial extent.
    QCOMPARE(sample.extent(), initialExtent + 30);
    QVERIFY(!sample.content->isHidden());
    QCOMPARE(sample.sharedRoom(), room);

    // The hot spot does the same by mouse.
    QTest::mouseClick(sample.panel, Qt::LeftButton, {}, sample.panel->hotSpotRect().center());
    QVERIFY(sample.panel->isCollapsed());
    QCOMPARE(sample.extent(), CollapsibleSizePanel::kBarThickness);
    QTest::mouseClick(sample.panel, Qt::LeftButton, {}, sample.panel->hotSpotRect().center());
    QVERIFY(!sample.panel->isCollapsed());
    QCOMPARE(sample.extent(), initialExtent + 30);
    // Two toggles by call and two by click fire collapsedChanged four times, each carrying the new
    // state as its first argument.
    const QList<QVariant> expected{true, false, true, false};
    QCOMPARE(changes.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) QCOMPARE(changes[i].at(0), expected[i]);
}

QTEST_MAIN(TestStatusPanes)
#include "tst_statuspanes.moc"
