/*
 * Checks AnyDropTarget, which is attached to a widget with setHandledTarget and turns drops on it
 * into filesDropped, textDropped or pictureDropped. offered builds drag data with its formats in a
 * chosen order, and dropOn replays the desktop's drag-enter then drop sequence. The tests expect
 * the first recognised format in offer order to decide the kind, with KindOf and a real drop
 * agreeing. Whitespace-only text is taken but emits nothing, other text arrives unchanged, and
 * retargeting or destroying the widget detaches the target.
 */
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QWidget>
#include <QtTest>

#include "dragdrop/AnyDropTarget.h"

namespace {

// A drag's data with its formats offered in the order given.
std::unique_ptr<QMimeData> offered(const QStringList& formats) {
    // Each format gets a payload: three local files for uri-list, text for any text/plain variant,
    // a real PNG so a picture can be decoded, and filler bytes otherwise.
    auto data = std::make_unique<QMimeData>();
    for (const QString& format : formats) {
        if (format == QLatin1String("text/uri-list"))
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/b.rtf")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/c.doc"))});
        else if (format.startsWith(QLatin1String("text/plain")))
            data->setData(format, "dropped text");
        else if (format == QLatin1String("image/png")) {
            // 4×3 pixels so the test can compare the decoded size.
            QImage picture(4, 3, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            data->setData(format, png);
        } else
            data->setData(format, "other");
    }
    return data;
}

// Sends a drop onto the widget as the desktop would; true when it was taken.
bool dropOn(QWidget& widget, const QMimeData& data) {
    // Copy and move are both offered; dropOn counts the drop as taken only if the target chose
    // copy.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &enter);
    // A refused enter means no drop event is sent, as on a real desktop.
    if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &drop);
    return drop.isAccepted();
}

}  // namespace

class TestAnyDropTarget : public QObject {
    Q_OBJECT
private slots:
    void firstKnownOfferedFormatDecides_data();
    void firstKnownOfferedFormatDecides();
    void threeFilesInOneDrop();
    void blankTextRaisesNothing();
    void textIsPassedUntrimmed();
    void retargetingAndDestroyedTargets();
};

// The kind travels as an int, so the column needs no metatype for AnyDropTarget::Kind.
void TestAnyDropTarget::firstKnownOfferedFormatDecides_data() {
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<int>("kind");
    using Kind = AnyDropTarget::Kind;
    QTest::newRow("text") << QStringList{"text/plain"} << int(Kind::Text);
    // A charset parameter after ';' still counts as plain text, and an unknown format ahead of it
    // is skipped.
    QTest::newRow("unknown, then text")
        << QStringList{"application/x-private", "text/plain;charset=utf-8"} << int(Kind::Text);
    QTest::newRow("picture before files")
        << QStringList{"image/png", "text/uri-list"} << int(Kind::Picture);
    QTest::newRow("files before text")
        << QStringList{"text/uri-list", "text/plain"} << int(Kind::Files);
    QTest::newRow("text before files")
        << QStringList{"text/plain", "text/uri-list"} << int(Kind::Text);
    QTest::newRow("nothing known") << QStringList{"application/x-private"} << int(Kind::None);
}

void TestAnyDropTarget::firstKnownOfferedFormatDecides() {
    QFETCH(QStringList, formats);
    QFETCH(int, kind);
    QWidget widget;
    AnyDropTarget target;
    target.setHandledTarget(&widget);
    QSignalSpy files(&target, &AnyDropTarget::filesDropped);
    QSignalSpy texts(&target, &AnyDropTarget::textDropped);
    QSignalSpy pictures(&target, &AnyDropTarget::pictureDropped);
    const auto data = offered(formats);
    // The classification alone and a full drop must agree: the drop is taken exactly when the kind
    // is known, and only the matching signal fires, once.
    QCOMPARE(int(AnyDropTarget::KindOf(*data)), kind);
    QCOMPARE(dropOn(widget, *data), kind != int(AnyDropTarget::Kind::None));
    QCOMPARE(files.size(), kind == int(AnyDropTarget::Kind::Files) ? 1 : 0);
    QCOMPARE(texts.size(), kind == int(AnyDropTarget::Kind::Text) ? 1 : 0);
    QCOMPARE(pictures.size(), kind == int(AnyDropTarget::Kind::Picture) ? 1 : 0);
    // Argument 2 of the signal carries the payload; arguments 0 and 1 are not checked here.
    if (!pictures.isEmpty())
        QCOMPARE(pictures.first().at(2).value<QImage>().size(), QSize(4, 3));
}

void TestAnyDropTarget::threeFilesInOneDrop() {
    QWidget widget;
    AnyDropTarget target;
    target.setHandledTarget(&widget);
    QSignalSpy files(&target, &AnyDropTarget::filesDropped);
    QVERIFY(dropOn(widget, *offered({QStringLiteral("text/uri-list")})));
    QCOMPARE(files.size(), 1);
    // Local paths come out in URL order.
    QCOMPARE(files.first().at(2).toStringList(),
             (QStringList{"/tmp/a.txt", "/tmp/b.rtf", "/tmp/c.doc"}));
}

// Whitespace-only text is accepted at the drop but raises no textDropped.
void TestAnyDropTarget::blankTextRaisesNothing() {
    QWidget widget;
    AnyDropTarget target;
    target.setHandledTarget(&widget);
    QSignalSpy texts(&target, &AnyDropTarget::textDropped);
    QMimeData data;
    data.setText(QStringLiteral(" \t\r\n "));
    QVERIFY(dropOn(widget, data));  // taken, but nothing comes of it
    QCOMPARE(texts.size(), 0);
}

void TestAnyDropTarget::textIsPassedUntrimmed() {
    QWidget widget;
    AnyDropTarget target;
    target.setHandledTarget(&widget);
    QSignalSpy texts(&target, &AnyDropTarget::textDropped);
    QMimeData data;
    data.setText(QStringLiteral("  two words \n"));
    QVERIFY(dropOn(widget, data));
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().at(2).toString(), QStringLiteral("  two words \n"));
}

// Setting a second widget must clear acceptDrops on the first, so drops there are refused;
// destroying the second resets handledTarget to null.
void TestAnyDropTarget::retargetingAndDestroyedTargets() {
    QWidget first;
    auto second = std::make_unique<QWidget>();
    AnyDropTarget target;
    QSignalSpy texts(&target, &AnyDropTarget::textDropped);
    QMimeData data;
    data.setText(QStringLiteral("note"));
    target.setHandledTarget(&first);
    target.setHandledTarget(second.get());
    QVERIFY(!first.acceptDrops());
    QVERIFY(!dropOn(first, data));
    QVERIFY(dropOn(*second, data));
    QCOMPARE(texts.size(), 1);
    second.reset();
    QCOMPARE(target.handledTarget(), nullptr);
}

QTEST_MAIN(TestAnyDropTarget)
#include "tst_anydroptarget.moc"
