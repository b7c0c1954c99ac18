/*
 * Checks that an event filter installed on the whole application makes labels and tool tips show
 * outside texts literally. initTestCase installs one PlainTextGuard before any test runs, so every
 * widget made later is covered by it. Each widget test puts text naming a FIFO from FifoTrap into
 * widgets, shows them, and checks two things: the form the text is displayed in, and that the FIFO
 * was never opened. plainToolTip checks PlainToolTip on its own, and the widget tests compare the
 * shown tip against that same function.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include "config/ui/PlainTextGuard.h"
#include "support/FifoTrap.h"

// Labels and tool tips show outside texts as written: one that looks like HTML naming a file
// opens no file.
class TestPlainTextGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void labelsShowTextsAsWritten();
    void toolTipsShowTextsAsWritten();
    void plainToolTip_data();
    void plainToolTip();

private:
    // Holds the FIFOs of both widget tests; each test gives its FIFO its own name, labels or tips,
    // so the two never share a path.
    QTemporaryDir m_folder;
};

void TestPlainTextGuard::initTestCase() {
    // Installed on the application rather than on one widget, so it sees the events of widgets
    // created in later tests; parented to the test object, which keeps it alive for the whole run.
    QApplication::instance()->installEventFilter(new PlainTextGuard(this));
}

void TestPlainTextGuard::labelsShowTextsAsWritten() {
    // Any attempt to load the picture the text names would open this FIFO and be recorded, so the
    // last check catches a rich-text render.
    const FifoTrap fifo(m_folder.filePath(QStringLiteral("labels")));
    const QString text = QStringLiteral("<img src=\"%1\"> Key word:").arg(fifo.path());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Left at Qt's default text format so the filter may change it, while ours is set to RichText
    // explicitly and must keep that format.
    auto* outside = new QLabel(text, &window);
    auto* ours = new QLabel(QStringLiteral("<b>bold</b>"), &window);
    ours->setTextFormat(Qt::RichText);
    layout->addWidget(outside);
    layout->addWidget(ours);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Forces a paint, so any rendering of the text has happened before the checks run.
    window.repaint();
    // The outside label is switched to plain text with its text unchanged, while the label set to
    // RichText explicitly keeps it.
    QCOMPARE(outside->textFormat(), Qt::PlainText);
    QCOMPARE(outside->text(), text);
    QCOMPARE(ours->textFormat(), Qt::RichText);
    QVERIFY(!fifo.opened());
}

void TestPlainTextGuard::toolTipsShowTextsAsWritten() {
    const FifoTrap fifo(m_folder.filePath(QStringLiteral("tips")));
    const QString text = QStringLiteral("<img src=\"%1\"> a tip").arg(fifo.path());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // A plain widget's tool tip is handled by the widget itself, while a list item's tip is
    // handled by the view's viewport, so the test covers both delivery paths.
    auto* button = new QWidget(&window);
    button->setMinimumSize(40, 20);
    button->setToolTip(text);
    auto* list = new QListWidget(&window);
    auto* item = new QListWidgetItem(QStringLiteral("caption"), list);
    item->setToolTip(text);
    layout->addWidget(button);
    layout->addWidget(list);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Sending a ToolTip help event directly shows the tip at once, with no hover delay; the
    // position is local to the widget and the global one is mapped from it.
    QHelpEvent onButton(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &onButton);
    QCOMPARE(QToolTip::text(), PlainTextGuard::PlainToolTip(text));
    QToolTip::hideText();
    // The item's tip is asked for at the centre of its rectangle in viewport coordinates, and the
    // event goes to the viewport, where the list view receives help events.
    const QPoint at = list->visualItemRect(item).center();
    QHelpEvent onItem(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &onItem);
    QCOMPARE(QToolTip::text(), PlainTextGuard::PlainToolTip(text));
    QToolTip::hideText();
    QVERIFY(!fifo.opened());
}

void TestPlainTextGuard::plainToolTip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Text with no tag is left as it is, and a lone angle bracket is not taken for markup; a tag
    // is escaped and wrapped in a paragraph element, which a tool tip renders as rich text, so the
    // escaped characters appear literally.
    QTest::newRow("plain text stays") << "Save the document"
                                      << "Save the document";
    QTest::newRow("a lone angle bracket stays") << "a < b"
                                                << "a < b";
    QTest::newRow("a tag is escaped") << "<b>bold</b>"
                                      << "<p>&lt;b&gt;bold&lt;/b&gt;</p>";
    QTest::newRow("a picture is escaped") << "<img src=\"/etc/passwd\">"
                                          << "<p>&lt;img src=\"/etc/passwd\"&gt;</p>";
}

void TestPlainTextGuard::plainToolTip() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(PlainTextGuard::PlainToolTip(text), shown);
}

QTEST_MAIN(TestPlainTextGuard)
#include "tst_plaintextguard.moc"
