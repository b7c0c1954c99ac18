#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "attachments/AttachmentCopies.h"
#include "attachments/AttachmentStore.h"
#include "attachments/MemoryBackedFolder.h"

class AnyDropTarget;
class AttachmentListView;
class Prompter;
class SettingsStore;
class QAction;
class QActionGroup;
class QMenu;
class QUrl;
class NodeContent;

// What the user does with the current node's attachments: listing them at each node change,
// adding files by the menu or by dropping them on the list, deleting, opening them with the
// desktop's program (stored files through their temporary copies), saving a copy elsewhere,
// the list's view style and its hint. Reports its hint and failures through the prompter and
// by signal. The settings as they stand say which files are stored (MaxAccess, MaxBodyMB) and
// where the temporary copies go (AccessTempDir, ClearTempDir). The copies of a protected node's
// stored files go into a folder of this run's own in memory-backed storage instead, and only
// while that node is listed: they are removed when another node is listed and at the end.
class AttachmentCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentCommands)
public:
    AttachmentCommands(AttachmentListView* list, const SettingsStore& settings, Prompter& prompter,
                       QWidget* owner);
    ~AttachmentCommands() override;

    void setCollection(NodeContent* content);
    // The node whose attachments are added to (0: none).
    void setCurrentNodeSource(std::function<NodeId()> currentNode) {
        m_currentNode = std::move(currentNode);
    }
    // How a file is opened with the desktop's program (tests watch it).
    void setOpener(std::function<bool(const QUrl&)> opener) { m_opener = std::move(opener); }

    QMenu* menu() const { return m_menu; }
    void applyTexts();

    // Fills the list for the node (0: empties it); the hint may show again.
    void listNode(NodeId nodeId);
    // The node's protection changed: when it is listed, it is listed again, its copies made
    // where they now belong.
    void relistNode(NodeId nodeId);
    void chooseAndAddFiles();
    void addFiles(const QStringList& files);
    void deleteSelected();
    // Opens the entry's file with the desktop's program; says so when none takes it.
    void openEntry(int row);
    // Writes the selected attachment to a file the user names; the save dialog asks before a
    // file of that name is replaced.
    void saveCopyOfSelected();
    // Removes the temporary copies when so configured, and those of a protected node always; at
    // the program's end.
    void cleanUp();

signals:
    // The list's hint, once per node shown: the caller shows it as a balloon at the list.
    void hintWanted(const QString& title, const QString& text);

private:
    void addFile(NodeId nodeId, const QString& file);
    // The copies through which the node's stored files are opened; null when the node is
    // protected and there is no memory-backed storage for them.
    AttachmentCopies* copiesFor(AttachmentStore& store, NodeId nodeId);
    void removeProtectedCopies();
    void saveCopy(AttachmentId id, const QString& target);
    void showHint();
    void buildMenu();
    // The collection's attachments, read within MaxBodyMB as it stands now.
    AttachmentStore openStore() const;

    AttachmentListView* m_list;
    const SettingsStore& m_settings;
    Prompter& m_prompter;
    QWidget* m_owner;
    NodeContent* m_content = nullptr;
    AttachmentCopies m_copies;
    MemoryBackedFolder m_protectedFolder;
    AttachmentCopies m_protectedCopies;
    NodeId m_listedId = 0;
    std::function<NodeId()> m_currentNode;
    std::function<bool(const QUrl&)> m_opener;
    AnyDropTarget* m_dropTarget;
    QMenu* m_menu;
    QActionGroup* m_styles;
    bool m_hintShown = false;
};
