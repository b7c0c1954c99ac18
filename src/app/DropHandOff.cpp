#include "app/DropHandOff.h"

#include "config/Windows1252.h"
#include "config/ui/Prompter.h"
#include "documents/ui/CurrentDocument.h"
#include "dragdrop/DropTextDialog.h"
#include "tree/TreeCommands.h"

void DropHandOff::takeText(const QString& text) {
    DropTextDialog dialog(m_parts.owner);
    if (m_parts.prompter.runDialog(dialog) == QDialog::Accepted)
        m_parts.tree.newNode();
    // A document that may not be changed (locked, or not the current node's) takes nothing.
    if (m_parts.document.isReadOnly())
        return;
    m_parts.document.insertText(
        m_parts.useUnicode() ? text : Windows1252::Decode(Windows1252::Encode(text)));
}

void DropHandOff::takeFiles(const QStringList& files) {
    if (m_parts.openFiles)
        m_parts.openFiles(files);
}
