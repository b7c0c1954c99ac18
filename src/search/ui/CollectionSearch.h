#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

#include "store/NodeId.h"

class CollectionModel;
class CollectionScan;
class NodeContent;
class Prompter;
class QThread;
class QTreeWidgetItem;
class QWidget;
class SearchPage;
class SearchWaitDialog;

// The search of the whole collection from the search page: checks the key, runs the scan in a
// worker thread while the modal wait window shows the row being examined, lists the nodes found
// in scan order, each with its path in the tree as its tip (results of the same caption are
// told apart by it), and reports a result clicked (to preview) or activated by a double click
// or Enter (to open). Nothing of the clipboard is touched.
class CollectionSearch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionSearch)
public:
    // window owns the boxes; dataFile is the collection, read through a connection of the scan's
    // own.
    CollectionSearch(SearchPage& page, Prompter& prompter, QString dataFile, QWidget* window);
    ~CollectionSearch() override;

    // The content whose opened protected nodes a full-text search may read, with their keys.
    void setNodeContent(NodeContent* content) { m_content = content; }

    // The tree the results' paths are read from.
    void setTree(const CollectionModel* model) { m_model = model; }

    // The Search button: returns when the search is over and its results are listed.
    void search();
    bool running() const { return m_scan != nullptr; }

    // number of count in whole percent, halves rounded to even.
    static int PercentOf(int number, int count);

signals:
    // The progress of a search in percent: 0 as it starts, 100 when it is over.
    void progress(int percent);
    // A result was clicked: its node's document is to be shown.
    void resultChosen(NodeId id);
    // A result was double-clicked or Enter pressed on it: its node is to become the current one.
    void resultOpened(NodeId id);

private:
    void showExamined(int number, int count, const QString& title);
    void addResult(NodeId id, const QString& title);
    void onScanFinished(const QString& error);
    void waitForScan();
    void onResultClicked(QTreeWidgetItem* item);
    void onResultActivated(QTreeWidgetItem* item);
    QString pathOf(NodeId id, const QString& title) const;

    SearchPage& m_page;
    Prompter& m_prompter;
    QString m_dataFile;
    QWidget* m_window;
    QThread* m_thread = nullptr;
    CollectionScan* m_scan = nullptr;
    SearchWaitDialog* m_wait = nullptr;
    class QEventLoop* m_waitLoop = nullptr;
    bool m_scanFinished = false;
    QString m_scanError;
    NodeContent* m_content = nullptr;
    const CollectionModel* m_model = nullptr;
};
