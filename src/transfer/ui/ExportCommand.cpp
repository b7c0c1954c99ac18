/*
 * Exports the editor's document to a file the user picks. run needs a selected node, whose caption
 * is offered as the file name; choosePath then asks for a path and a format, ExportFormats writes
 * the file, and a failed write is reported.
 */
#include "transfer/ui/ExportCommand.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextEdit>

#include "config/SettingsStore.h"
#include "config/Translation.h"
#include "config/ui/BusyCursor.h"
#include "config/ui/Prompter.h"
#include "store/TreeNode.h"
#include "transfer/ExportFormats.h"
#include "tree/ui/CollectionTree.h"

ExportCommand::ExportCommand(const TransferParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts) {}

// The entries' order sets the format index: rtf is entry 0 and so index 1, htm/html entry 3 and
// index 4.
QString ExportCommand::Filter() {
    return QStringList{ReadTranslation("Rtf") + QStringLiteral("(*.rtf)"),
                       ReadTranslation("Txt") + QStringLiteral("(*.txt)"),
                       ReadTranslation("Word") + QStringLiteral("(*.doc)"),
                       ReadTranslation("Html") + QStringLiteral("(*.htm *.html)")}
        .join(QStringLiteral(";;"));
}

void ExportCommand::run() {
    const TreeNode* node = m_parts.tree.selectedNode();
    if (!node) {
        m_parts.prompter.message(m_parts.owner, QString(), ReadTranslation("NoNode"),
                                 Prompter::Icon::Information);
        return;
    }
    int index = 0;
    const QString path = choosePath(node->caption, index);
    if (path.isEmpty())
        return;
    bool written = false;
    {
        // The busy cursor ends with this block, before any error message is shown.
        const BusyCursor busy;
        ExportFormats::Options options;
        options.useUnicode = m_parts.settings.current().useUnicode;
        written = ExportFormats::Write(*m_parts.editor.document(), path, index, options);
    }
    if (!written)
        m_parts.prompter.message(m_parts.owner, ReadTranslation("TitleError"),
                                 FormatTranslation(ReadTranslation("SaveFail"), {path}),
                                 Prompter::Icon::Error);
}

QString ExportCommand::choosePath(const QString& offered, int& index) const {
    QString name = offered;
    for (;;) {
        int entry = -1;  // 0-based in the dialog, 1-based for the formats
        // The dialog would ask about the typed name; the question below names the file written.
        name = m_parts.prompter.saveFileNameWithoutReplaceQuestion(
            m_parts.owner, ReadTranslation("Export"), name, Filter(), &entry);
        if (name.isEmpty())
            return {};
        // E.g. picking the text entry (1) gives index 2.
        index = entry + 1;
        const QString path = ExportFormats::OutputPath(name, index);
        const QFileInfo existing(path);
        // exists follows links, so a link to nothing would go unnoticed without the isSymLink
        // test; either way the user is asked before it is replaced.
        if (!existing.exists() && !existing.isSymLink())
            return path;
        // Declining shows the dialog again, offering the name last typed; cancelling it returns an
        // empty path.
        if (m_parts.prompter.ask(m_parts.owner, ReadTranslation("Export"),
                                 FormatTranslation(ReadTranslation("ExportReplace"),
                                                   {QDir::toNativeSeparators(path)}),
                                 Prompter::Icon::Question))
            return path;
    }
}
