/*
 * Drives a collection search from the search page: search runs a CollectionScan in a new QThread
 * and shows a modal wait dialog while the scan's signals arrive queued at this object, then stops
 * the thread, deletes both and reports any error. Each result goes into the page's list with its
 * node ID under kNodeIdRole and its path in the tree as tooltip; clicking or activating a result
 * emits resultChosen or resultOpened with that ID. m_wait and m_waitLoop point to objects on
 * search's stack, so they are set only while search waits and the slots check them first.
 */
#include "search/ui/CollectionSearch.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <cmath>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/NodeContent.h"
#include "search/CollectionScan.h"
#include "search/TextMatch.h"
#include "search/ui/SearchPage.h"
#include "search/ui/SearchWaitDialog.h"
#include "store/CollectionModel.h"
#include "store/TreeNode.h"

namespace {

constexpr int kNodeIdRole = Qt::UserRole;

}  // namespace

CollectionSearch::CollectionSearch(SearchPage& page, Prompter& prompter, QString dataFile,
                                   QWidget* window)
    : QObject(&page),
      m_page(page),
      m_prompter(prompter),
      m_dataFile(std::move(dataFile)),
      m_window(window) {
    // The button and Return in the key field both start a search.
    connect(page.searchButton(), &QPushButton::clicked, this, &CollectionSearch::search);
    connect(page.keyEdit(), &QLineEdit::returnPressed, this, &CollectionSearch::search);
    connect(page.resultList(), &QTreeWidget::itemClicked, this, &CollectionSearch::onResultClicked);
    connect(page.resultList(), &QTreeWidget::itemActivated, this,
            &CollectionSearch::onResultActivated);
}

// A scan still running is asked to stop, and its thread ends once run returns, so neither outlives
// this object.
CollectionSearch::~CollectionSearch() {
    if (m_scan)
        m_scan->cancel();
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
}

// Rounded to the nearest percent and clamped to 0-100: 1 of 3 gives 33, 2 of 3 gives 67; a count
// of zero or less counts as done.
int CollectionSearch::PercentOf(int number, int count) {
    if (count <= 0)
        return 100;
    return qBound(0, int(std::nearbyint(100.0 * number / count)), 100);
}

void CollectionSearch::search() {
    if (running())
        return;
    const QString key = TrimmedSearchKey(m_page.keyEdit()->text());
    // A key that is empty after trimming gets a warning, and the focus goes back to the field; no
    // scan starts.
    if (key.isEmpty()) {
        m_prompter.message(m_window, ReadTranslation("TitleError"), ReadTranslation("KeyEmpty"),
                           Prompter::Icon::Warning);
        m_page.keyEdit()->setFocus();
        return;
    }
    QTreeWidget* results = m_page.resultList();
    results->clear();
    emit progress(0);

    m_scanFinished = false;
    m_scanError.clear();
    // The thread is parented to this object but the scan is not; both are deleted by hand below
    // once the thread has stopped.
    m_thread = new QThread(this);
    // Protected texts are read only for the nodes m_content reports as opened, with its keys;
    // without m_content none is read.
    m_scan = new CollectionScan(m_dataFile, key, m_page.fullTextBox()->isChecked(),
                                m_content ? m_content->openedNodes() : QSet<NodeId>(),
                                m_content ? &m_content->keys() : nullptr);
    // In the thread, run starts from started, and the scan's signals reach the slots here by
    // queued connection.
    m_scan->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_scan, &CollectionScan::run);
    connect(m_scan, &CollectionScan::examining, this, &CollectionSearch::showExamined);
    connect(m_scan, &CollectionScan::found, this, &CollectionSearch::addResult);
    connect(m_scan, &CollectionScan::finished, this, &CollectionSearch::onScanFinished);

    SearchWaitDialog wait(m_window);
    m_wait = &wait;
    m_thread->start();
    m_prompter.runDialog(wait);
    // Returns at once when finished has already arrived; otherwise it waits in an event loop until
    // it does.
    waitForScan();  // the window closes only at the end; a stand-in prompter returns at once
    m_wait = nullptr;

    // The scan has ended here, so quit ends the thread's event loop, and the scan is deleted only
    // after wait, when its thread no longer touches it.
    m_thread->quit();
    m_thread->wait();
    delete m_scan;
    m_scan = nullptr;
    delete m_thread;
    m_thread = nullptr;
    emit progress(100);
    // The error box comes after progress is set to 100.
    if (!m_scanError.isEmpty())
        m_prompter.message(m_window, ReadTranslation("TitleError"),
                           FormatTranslation(ReadTranslation("SearchFailed"), {m_scanError}),
                           Prompter::Icon::Error);
}

void CollectionSearch::showExamined(int number, int count, const QString& title) {
    if (m_wait)
        m_wait->showTitle(title);
    emit progress(PercentOf(number, count));
}

void CollectionSearch::addResult(NodeId id, const QString& title) {
    auto* item = new QTreeWidgetItem(m_page.resultList(), {title});
    item->setData(0, kNodeIdRole, qint64(id));
    item->setToolTip(0, pathOf(id, title));
}

// The captions from the top of the tree down to the node's own.
QString CollectionSearch::pathOf(NodeId id, const QString& title) const {
    // Without a model or without the node there, the tooltip is the title alone.
    const TreeNode* node = m_model ? m_model->find(id) : nullptr;
    if (!node)
        return title;
    QStringList captions;
    // Walks up the parents, stopping below the root, so the root's caption is left out; a node
    // under A then B gives "A › B › node".
    for (; node && node != m_model->root(); node = node->parent) captions.prepend(node->caption);
    return captions.join(QStringLiteral(" \u203A "));
}

void CollectionSearch::onScanFinished(const QString& error) {
    // Set before the loop is quit, so a later waitForScan returns without starting a loop.
    m_scanFinished = true;
    m_scanError = error;
    if (m_wait)
        m_wait->finish();
    if (m_waitLoop)
        m_waitLoop->quit();
}

void CollectionSearch::waitForScan() {
    if (m_scanFinished)
        return;
    // A nested event loop keeps delivering the scan's queued signals while search waits.
    QEventLoop loop;
    m_waitLoop = &loop;
    loop.exec();
    m_waitLoop = nullptr;
}

void CollectionSearch::onResultClicked(QTreeWidgetItem* item) {
    // The ID is stored as a qint64 and read back as a long long.
    if (item)
        emit resultChosen(item->data(0, kNodeIdRole).toLongLong());
}

void CollectionSearch::onResultActivated(QTreeWidgetItem* item) {
    if (item)
        emit resultOpened(item->data(0, kNodeIdRole).toLongLong());
}
