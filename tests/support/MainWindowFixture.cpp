/*
 * Seeds a throw-away collection with rows, bodies, passwords and lock flags, then starts and shows
 * the real main window over it. Before start() the setters write straight to the SQLite file.
 * After it, the accessors find widgets by object name and read stored values through fresh
 * read-only connections, so a test can compare what the window shows with what it saved.
 */
#include "support/MainWindowFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "app/MainWindow.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "support/CollectionRows.h"
#include "support/DialogAnswers.h"
#include "support/TreeShape.h"
#include "tree/ui/CollectionTreeView.h"

MainWindowFixture::MainWindowFixture(const QStringList& rows) {
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char(':'));
        // An entry such as "4:1" gives ID 4 and parent 1; with no third field the caption falls
        // back to the ID text, here "4".
        InsertRowWithId(folder.dataFile(), f[0].toInt(), f[1].toInt(), f.value(2, f[0]));
    }
}

MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::putText(NodeId id, const QString& text) {
    QTextDocument doc;
    doc.setPlainText(text);
    // The document is saved as a stream and compressed with BodyCodec, the form that storedText
    // decodes with DecompressStream.
    putRawBody(id, BodyCodec::CompressStream(DocumentStream::Save(doc), 2));
}

void MainWindowFixture::putRawBody(NodeId id, const QByteArray& body) {
    SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
    db.prepare("UPDATE Node SET OLE = ?2 WHERE ID = ?1").bind(1, id).bind(2, body).run();
}

void MainWindowFixture::setPassword(NodeId id, const QString& stored) {
    SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
    db.prepare("UPDATE Node SET PassWord = ?2 WHERE ID = ?1").bind(1, id).bind(2, stored).run();
}

void MainWindowFixture::setLocked(NodeId id, bool locked) {
    SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadWrite);
    db.prepare("UPDATE Node SET Locked = ?2 WHERE ID = ?1")
        .bind(1, id)
        .bind(2, locked ? 1 : 0)
        .run();
}

bool MainWindowFixture::start(const QByteArray& extraConfig) {
    // Quiet defaults for what a test does not set itself.
    QByteArray config = "[Option]\n" + extraConfig;
    // Each default is added only when extraConfig lacks its key. The match is case-insensitive, so
    // a test line "maximize=1" keeps its own value and "Maximize=0" is left out.
    for (const char* line : {"Maximize=0", "showtip=0", "AutoBack=0", "Optimize=0"}) {
        const QByteArray key = QByteArray(line).split('=').first() + '=';
        if (!extraConfig.toLower().contains(key.toLower()))
            config += QByteArray(line) + '\n';
    }
    folder.writeFile("config.ini", config);
    // The window exists only from here on, so the row, body and password setters belong before
    // start() and the widget accessors after it.
    m_window = std::make_unique<MainWindow>(folder.paths(), prompter);
    if (!m_window->start())
        return false;
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

QTextEdit* MainWindowFixture::editor() const {
    return m_window->findChild<QTextEdit*>(QStringLiteral("rve"));
}

CollectionTreeView* MainWindowFixture::treeView() const {
    return m_window->findChild<CollectionTreeView*>(QStringLiteral("tv1"));
}

CollectionModel* MainWindowFixture::model() const {
    return m_window->collectionModel();
}

TreeNode* MainWindowFixture::node(NodeId id) const {
    return model()->find(id);
}

void MainWindowFixture::click(NodeId id) {
    const QModelIndex index = model()->indexOf(node(id));
    treeView()->scrollTo(index);
    treeView()->setCurrentIndex(index);
    // scrollTo and setCurrentIndex first make the view's selection match. Emitting clicked by hand
    // then runs whatever is connected to it, with no real mouse event.
    emit treeView()->clicked(index);
}

void MainWindowFixture::answerPassword(const std::optional<QString>& typed) {
    AnswerPassword(prompter, typed);
}

void MainWindowFixture::answerNewNode(const QString& caption, bool child) {
    AnswerNewNode(prompter, caption, child);
}

std::optional<QByteArray> MainWindowFixture::storedBody(NodeId id) const {
    SqliteDb db(folder.dataFile(), SqliteDb::Mode::ReadOnly);
    Statement st = db.prepare("SELECT OLE FROM Node WHERE ID = ?1");
    st.bind(1, id);
    // A missing row and a NULL OLE both give nullopt.
    if (!st.step() || st.isNull(0))
        return std::nullopt;
    return st.columnBlob(0);
}

std::optional<QString> MainWindowFixture::storedText(NodeId id) const {
    const auto body = storedBody(id);
    if (!body)
        return std::nullopt;
    // Decodes in the reverse order of putText: decompress first, then extract the plain text.
    return DocumentStream::PlainText(BodyCodec::DecompressStream(*body));
}

NodeId MainWindowFixture::pidOf(NodeId id) const {
    return StoredParentOf(folder.dataFile(), id);
}

QString MainWindowFixture::captionOf(NodeId id) const {
    return StoredCaptionOf(folder.dataFile(), id);
}

int MainWindowFixture::rowCount() const {
    return StoredNodeCount(folder.dataFile());
}

QString MainWindowFixture::shape() const {
    return TreeShape(model()->root());
}
