/*
 * Clears the editor for a new document after dealing with unsaved changes. execute asks through
 * the prompter whether to save a modified document; on Yes it hands over to saveToFile, which asks
 * for a file name, adds the .fdoc suffix and writes the document stream through QSaveFile. A
 * cancel at either prompt, or a failed save, stops execute before the editor is touched.
 */
#include "editor/EditorNewAction.h"

#include <QSaveFile>
#include <QTextEdit>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/DocumentStream.h"

EditorNewAction::EditorNewAction(QTextEdit& editor, Prompter& prompter, QWidget* owner)
    : m_editor(editor), m_prompter(prompter), m_owner(owner) {}

bool EditorNewAction::execute() {
    if (m_editor.document()->isModified()) {
        const QString name = ReadTranslation(QStringLiteral("DocUntitled"));
        const QString text =
            FormatTranslation(ReadTranslation(QStringLiteral("SaveChanges")), {name, name});
        // Cancel, or a save that was cancelled or failed, returns false before clear(), so the
        // text survives; No drops the changes.
        switch (m_prompter.choose(m_owner, ReadTranslation(QStringLiteral("Confirm")), text,
                                  Prompter::Icon::Question)) {
            case Prompter::Answer::Cancel:
                return false;
            case Prompter::Answer::Yes:
                if (!saveToFile())
                    return false;
                break;
            case Prompter::Answer::No:
                break;
        }
    }
    m_editor.clear();
    // Reset after clearing, so a new, untouched document does not prompt again on the next New.
    m_editor.document()->setModified(false);
    return true;
}

bool EditorNewAction::saveToFile() {
    QString file = m_prompter.saveFileName(
        m_owner, ReadTranslation(QStringLiteral("ActSaveAs.caption")).remove(QLatin1Char('&')),
        QString(), QStringLiteral("Folionest Document (*.fdoc)"), nullptr);
    if (file.isEmpty())
        return false;
    // Example: "report" becomes "report.fdoc"; "Notes.FDOC" stays as typed, because the check
    // ignores case.
    if (!file.endsWith(QLatin1String(".fdoc"), Qt::CaseInsensitive))
        file += QLatin1String(".fdoc");
    QSaveFile out(file);
    // QSaveFile replaces the target only on commit, so a failed open or write leaves any existing
    // file as it was; errorString reports the step that failed.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(DocumentStream::Save(*m_editor.document())) < 0 || !out.commit()) {
        m_prompter.message(m_owner, ReadTranslation(QStringLiteral("err_Title")), out.errorString(),
                           Prompter::Icon::Error);
        return false;
    }
    return true;
}
