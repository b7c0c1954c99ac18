/*
 * Turns each snapshot command into a picture taken from the editor or the tree and opens it in the
 * preview. When no picture could be made, it shows a warning instead.
 */
#include "snapshots/SnapshotCommands.h"

#include <QImage>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "snapshots/DocumentSnapshot.h"
#include "snapshots/SnapshotPreview.h"
#include "snapshots/TreeSnapshot.h"

// The owner is the QObject parent, so the commands are deleted together with the owner.
SnapshotCommands::SnapshotCommands(QTextEdit& editor, QTreeView& tree, Prompter& prompter,
                                   QWidget* owner)
    : QObject(owner), m_editor(editor), m_tree(tree), m_prompter(prompter), m_owner(owner) {}

void SnapshotCommands::snapshotDocument() {
    preview(TakeDocumentSnapshot(m_editor));
}

void SnapshotCommands::snapshotCollection() {
    preview(TakeTreeSnapshot(m_tree));
}

void SnapshotCommands::preview(const QImage& picture) {
    if (picture.isNull()) {
        m_prompter.message(m_owner, QStringLiteral("Folionest"),
                           ReadTranslation(QStringLiteral("ShotFail")), Prompter::Icon::Warning);
        return;
    }
    // The preview lives only for this call: it is destroyed once runDialog returns.
    SnapshotPreview window(picture, m_prompter, m_owner);
    m_prompter.runDialog(window);
}
