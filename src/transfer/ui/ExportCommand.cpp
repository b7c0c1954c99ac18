#include "transfer/ui/ExportCommand.h"

#include <QApplication>
#include <QTextEdit>

#include "config/Settings.h"
#include "config/Translation.h"
#include "config/ui/BusyCursor.h"
#include "config/ui/Prompter.h"
#include "store/DbTree.h"
#include "store/TreeNode.h"
#include "transfer/ExportFormats.h"

namespace {

QString t(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

}  // namespace

ExportCommand::ExportCommand(const TransferParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts) {}

QString ExportCommand::filter() {
    return QStringList{t("Rtf") + QStringLiteral("(*.rtf)"), t("Txt") + QStringLiteral("(*.txt)"),
                       t("Word") + QStringLiteral("(*.doc)"),
                       t("Html") + QStringLiteral("(*.htm *.html)")}
        .join(QStringLiteral(";;"));
}

void ExportCommand::run() {
    const TreeNode* node = m_parts.dbTree->selectedNode();
    if (!node) {
        m_parts.prompter->message(m_parts.owner, QString(), t("NoNode"),
                                  Prompter::Icon::Information);
        return;
    }
    int entry = -1;  // 0-based in the dialog, 1-based for the formats
    const QString name =
        m_parts.prompter->saveFileName(m_parts.owner, t("Export"), node->caption, filter(), &entry);
    if (name.isEmpty())
        return;
    const int index = entry + 1;
    const QString path = ExportFormats::OutputPath(name, index);
    bool written = false;
    {
        const BusyCursor busy;
        written = ExportFormats::Write(*m_parts.editor->document(), path, index,
                                       m_parts.settings().useUnicode);
    }
    if (!written)
        m_parts.prompter->message(m_parts.owner, t("TitleError"),
                                  FormatTranslation(t("SaveFail"), {path}), Prompter::Icon::Error);
}
