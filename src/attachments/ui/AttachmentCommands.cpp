/*
 * Carries out the attachment list's commands. Each command opens a fresh AttachmentStore over the
 * current collection, using MaxBodyMB as it stands, so a settings change applies to the next
 * command. listNode fills the list: linked files show by their own path, and stored files show
 * through temporary copies. Those copies go into the configured folder for an open node and into a
 * memory-backed folder for a protected one. Adding, deleting and saving a copy act on the current
 * node or the selected entry, and each failure is reported through the prompter. The protected
 * copies are removed whenever a node is listed and in cleanUp.
 */
#include "attachments/ui/AttachmentCommands.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>
#include <stdexcept>

#include "attachments/AttachmentSaveCopy.h"
#include "attachments/ui/AttachmentListView.h"
#include "config/SettingsStore.h"
#include "config/Translation.h"
#include "config/ui/BusyCursor.h"
#include "config/ui/Localizer.h"
#include "config/ui/Prompter.h"
#include "dragdrop/AnyDropTarget.h"

// The commands are a child of the list, so they are deleted with it. By default the opener hands
// the URL to the desktop's program; setOpener can replace it.
AttachmentCommands::AttachmentCommands(AttachmentListView* list, const SettingsStore& settings,
                                       Prompter& prompter, QWidget* owner)
    : QObject(list),
      m_list(list),
      m_settings(settings),
      m_prompter(prompter),
      m_owner(owner),
      m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_dropTarget(new AnyDropTarget(this)),
      m_menu(new QMenu(list)),
      m_styles(new QActionGroup(this)) {
    buildMenu();
    // Without the custom policy the list would not emit customContextMenuRequested. The position
    // comes in list coordinates and is mapped to the screen for popup.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_list->mapToGlobal(at)); });
    connect(m_list, &AttachmentListView::entryActivated, this, &AttachmentCommands::openEntry);
    connect(m_list, &AttachmentListView::entered, this, &AttachmentCommands::showHint);
    // Files dropped on the list take the same path as files chosen from the menu, added to the
    // current node through addFiles.
    m_dropTarget->setHandledTarget(m_list);
    connect(m_dropTarget, &AnyDropTarget::filesDropped, this,
            [this](const QPoint&, Qt::KeyboardModifiers, const QStringList& files) {
                addFiles(files);
            });
    // The copies folder starts from the settings as loaded and follows every later change to
    // AccessTempDir.
    m_copies.setFolder(m_settings.current().accessTempDir);
    connect(&m_settings, &SettingsStore::changed, this,
            [this](const Settings& now) { m_copies.setFolder(now.accessTempDir); });
}

AttachmentCommands::~AttachmentCommands() {
    delete m_menu;  // it belongs to the list's widget tree, not to these commands
}

void AttachmentCommands::buildMenu() {
    m_menu->setObjectName(QStringLiteral("pm3"));
    QAction* add =
        m_menu->addAction(tr("&Add Accessories"), this, &AttachmentCommands::chooseAndAddFiles);
    add->setObjectName(QStringLiteral("AddAccessor1"));
    QAction* remove =
        m_menu->addAction(tr("&Delete Accessories"), this, &AttachmentCommands::deleteSelected);
    remove->setObjectName(QStringLiteral("DeleteAccessories1"));
    // A shortcut only works on a widget it is added to. Adding the action to the list with this
    // context lets the Delete key reach deleteSelected while focus is in the list or one of its
    // views.
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_list->addAction(remove);
    QAction* saveCopy =
        m_menu->addAction(tr("&Save Copy As..."), this, &AttachmentCommands::saveCopyOfSelected);
    saveCopy->setObjectName(QStringLiteral("SaveAccessAs1"));
    m_menu->addSeparator();
    // QT_TR_NOOP only marks these texts for translation. The tr call in the loop below translates
    // them.
    const struct {
        const char* name;
        const char* text;
        AttachmentListView::Style style;
    } styles[] = {{"Report1", QT_TR_NOOP("&Report Style"), AttachmentListView::Style::Report},
                  {"ListStyle1", QT_TR_NOOP("&List Style"), AttachmentListView::Style::List},
                  {"IconStyle1", QT_TR_NOOP("&Icon Style"), AttachmentListView::Style::Icons}};
    for (const auto& entry : styles) {
        QAction* choice = m_menu->addAction(tr(entry.text));
        choice->setObjectName(QString::fromLatin1(entry.name));
        choice->setCheckable(true);
        // Only the choice that matches the list's style at build time starts checked. The action
        // group then keeps one checked as the user switches.
        choice->setChecked(entry.style == m_list->style());
        m_styles->addAction(choice);
        // The style is copied out because the lambda outlives this local array.
        const AttachmentListView::Style style = entry.style;
        connect(choice, &QAction::triggered, this, [this, style] { m_list->setStyle(style); });
    }
}

void AttachmentCommands::applyTexts() {
    Localizer::ApplyComponentTexts(m_list);  // the list's menu
    // The three titles follow the model's columns in order: name, folder, size.
    m_list->setHeaderTexts(
        {ReadTranslation("FileName"), ReadTranslation("FilePath"), ReadTranslation("FileSize")});
}

void AttachmentCommands::setCollection(NodeContent* content) {
    m_content = content;
}

// The store reads maxBodyBytes at each call, so a changed MaxBodyMB applies from the next command
// on.
AttachmentStore AttachmentCommands::openStore() const {
    return AttachmentStore(*m_content, m_settings.current().maxBodyBytes());
}

void AttachmentCommands::listNode(NodeId nodeId) {
    m_list->clear();
    m_hintShown = false;
    // The previous node's protected copies go before any new ones are made, even when the same
    // node is listed again.
    removeProtectedCopies();
    // The ID is recorded even when nothing is listed, so relistNode can compare against it.
    m_listedId = nodeId;
    if (!m_content || nodeId == 0)
        return;
    try {
        AttachmentStore store = openStore();
        AttachmentCopies* copies = copiesFor(store, nodeId);
        bool leftOut = false;
        for (const AttachmentRow& row : store.listFor(nodeId)) {
            if (!row.stored) {
                // A linked file whose path no longer exists is left out without a word.
                if (QFileInfo::exists(row.path))
                    m_list->addEntry(row.path, row.id);
                continue;
            }
            const AttachmentId id = row.id;
            // A copy made before the node got its password is in the clear: it goes.
            if (copies != &m_copies)
                m_copies.removeCopy(id, row.path);
            // A null value means the node is protected and there is no memory-backed storage. Its
            // stored files are not listed, and one warning after the loop covers them all.
            if (!copies) {
                leftOut = true;
                continue;
            }
            // The bytes come through this callback. A missing row yields empty bytes rather than
            // an exception.
            const QString copy = copies->ensureCopy(id, row.path, [&store, id] {
                return store.storedBytes(id).value_or(QByteArray());
            });
            m_list->addEntry(copy, id);
        }
        if (leftOut)
            m_prompter.message(m_owner, ReadTranslation("Hint"),
                               ReadTranslation("AccessNoPrivateTemp"), Prompter::Icon::Warning);
    } catch (const std::exception& e) {
        // The listing stops at the file that failed; what was listed stays.
        m_prompter.message(m_owner, ReadTranslation("err_Title"), QString::fromUtf8(e.what()),
                           Prompter::Icon::Error);
    }
}

void AttachmentCommands::relistNode(NodeId nodeId) {
    // Only the node on show is listed again. Node 0 never is, even though listNode records 0.
    if (nodeId != 0 && nodeId == m_listedId)
        listNode(nodeId);
}

AttachmentCopies* AttachmentCommands::copiesFor(AttachmentStore& store, NodeId nodeId) {
    // An open node's copies go to the configured folder.
    if (!store.isProtected(nodeId))
        return &m_copies;
    // The memory-backed folder is made at the first protected listing; an empty path means none
    // can be made.
    const QString folder = m_protectedFolder.path();
    if (folder.isEmpty())
        return nullptr;
    m_protectedCopies.setFolder(folder);
    return &m_protectedCopies;
}

void AttachmentCommands::removeProtectedCopies() {
    // The copies are dropped first; the folder then goes with whatever is left in it.
    m_protectedCopies.removeCopies();
    m_protectedFolder.remove();
}

void AttachmentCommands::chooseAndAddFiles() {
    // With no node source set, or with one that returns 0, the user gets a hint instead of a file
    // dialog.
    if (!m_currentNode || m_currentNode() == 0) {
        m_prompter.message(m_owner, ReadTranslation("Hint"), ReadTranslation("NoNode"),
                           Prompter::Icon::Information);
        return;
    }
    const QStringList files =
        m_prompter.openFileNames(m_owner, ReadTranslation("AddAccess.title"), QString(),
                                 ReadTranslation("AllFile") + QStringLiteral(" (*)"));
    if (!files.isEmpty())
        addFiles(files);
}

void AttachmentCommands::addFiles(const QStringList& files) {
    // The node is read once, so every file in the batch goes to the same node.
    const NodeId nodeId = m_currentNode ? m_currentNode() : 0;
    if (nodeId == 0 || !m_content) {
        m_prompter.message(m_owner, ReadTranslation("Hint"), ReadTranslation("NoNode"),
                           Prompter::Icon::Information);
        return;
    }
    // Each file is added on its own. Those added before a failure stay; those after it are not
    // tried.
    for (const QString& file : files) {
        try {
            addFile(nodeId, file);
        } catch (const std::exception& e) {
            m_prompter.message(m_owner, ReadTranslation("err_Title"),
                               FormatTranslation(ReadTranslation("SaveFail"), {file}) + u'\n' +
                                   QString::fromUtf8(e.what()),
                               Prompter::Icon::Error);
            return;  // the adding stops at the file that failed
        }
    }
}

void AttachmentCommands::addFile(NodeId nodeId, const QString& file) {
    AttachmentStore store = openStore();
    // MaxAccess is in megabytes, with a negative value taken as 0. For example, 5 becomes 5 * 1024
    // * 1024 = 5242880 bytes, which largestStored may lower further to what MaxBodyMB lets a
    // stored body expand to.
    const qint64 limit =
        store.largestStored(qint64(std::max(m_settings.current().maxAccessMB, 0)) * 1024 * 1024);
    const QString path = QFileInfo(file).absoluteFilePath();
    AttachmentId id = 0;
    // A missing file reports size 0 here. It then goes to addStoredFile, which throws naming the
    // file.
    if (QFileInfo(path).size() > limit) {
        // The message box comes before the busy cursor is set, so the cursor is normal while the
        // user reads it.
        m_prompter.message(m_owner, ReadTranslation("AddAccess"), ReadTranslation("MoreThan"),
                           Prompter::Icon::Information);
        const BusyCursor busy;
        id = store.addLinked(nodeId, path);
    } else {
        const BusyCursor busy;
        id = store.addStoredFile(nodeId, path);
    }
    // Right after adding, the entry shows the source file.
    m_list->addEntry(path, id);
}

void AttachmentCommands::deleteSelected() {
    const int row = m_list->selectedRow();
    if (row < 0 || !m_content)
        return;
    if (!m_prompter.ask(m_owner, ReadTranslation("Hint"), ReadTranslation("QDeleAccess"),
                        Prompter::Icon::Warning))
        return;
    const BusyCursor busy;
    const AttachmentId id = m_list->entryId(row);
    // An entry with no ID is left alone without a message.
    if (id == 0)
        return;
    bool removed = false;
    try {
        // A thrown error counts the same as a missing row: both end in the same failure message,
        // which names the entry's file.
        removed = openStore().remove(id);
    } catch (const std::exception&) {
        removed = false;
    }
    if (removed)
        m_list->removeRow(row);  // its temporary copy stays until the program ends
    else
        m_prompter.message(
            m_owner, ReadTranslation("err_Title"),
            FormatTranslation(ReadTranslation("DelFail"), {m_list->entryText(row, 0)}),
            Prompter::Icon::Error);
}

void AttachmentCommands::openEntry(int row) {
    if (row < 0 || row >= m_list->entryCount())
        return;
    // This is the full path from the entry's role: the temporary copy for a stored file, or the
    // file itself for a linked one.
    const QString path = m_list->entryPath(row);
    if (!m_opener(QUrl::fromLocalFile(path)))
        m_prompter.message(
            m_owner, ReadTranslation("Hint"),
            FormatTranslation(ReadTranslation("NoProgram"), {QDir::toNativeSeparators(path)}),
            Prompter::Icon::Warning);
}

void AttachmentCommands::saveCopyOfSelected() {
    const int row = m_list->selectedRow();
    if (row < 0 || !m_content)
        return;
    const QString target = m_prompter.saveFileName(
        m_owner, ReadTranslation("SaveAccessAs.title"),
        QDir::home().filePath(AttachmentCopies::FileNameOf(m_list->entryPath(row))),
        ReadTranslation("AllFile") + QStringLiteral(" (*)"), nullptr);
    // An empty name means the dialog was cancelled.
    if (target.isEmpty())
        return;
    try {
        const BusyCursor busy;
        saveCopy(m_list->entryId(row), target);
    } catch (const std::exception& e) {
        m_prompter.message(
            m_owner, ReadTranslation("err_Title"),
            FormatTranslation(ReadTranslation("SaveCopyFail"), {QDir::toNativeSeparators(target)}) +
                u'\n' + QString::fromUtf8(e.what()),
            Prompter::Icon::Error);
    }
}

// The stored bytes as they are in the collection; a linked file as it is now at its path.
void AttachmentCommands::saveCopy(AttachmentId id, const QString& target) {
    AttachmentStore store = openStore();
    const std::optional<AttachmentRow> row = store.find(id);
    // The row may have been removed since it was listed, for example from the command line. The
    // throw then ends in the failure message.
    if (!row)
        throw std::runtime_error("the attachment is no longer in the collection");
    // A stored file is written from the collection's bytes, not from its temporary copy, which may
    // have been changed since.
    if (row->stored)
        AttachmentSaveCopy::WriteBytes(target, store.storedBytes(id).value_or(QByteArray()));
    else
        AttachmentSaveCopy::CopyFile(row->path, target);
}

void AttachmentCommands::showHint() {
    // The hint shows once per listing, because listNode resets the flag. Entering an empty list
    // does not use it up.
    if (m_hintShown || m_list->entryCount() == 0)
        return;
    m_hintShown = true;
    emit hintWanted(ReadTranslation("Hint"), ReadTranslation("DClickOpen"));
}

void AttachmentCommands::cleanUp() {
    removeProtectedCopies();
    // Protected copies are always removed; the others only when ClearTempDir is set.
    if (m_settings.current().clearTempDir)
        m_copies.removeCopies();
}
