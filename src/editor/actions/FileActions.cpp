/*
 * Implements the save-as, print, quick print, print preview and page setup commands of the editor.
 * Each command is registered with its handler in the constructor. The print paths meet in printOn,
 * which lays the document out with DocumentPrinter and reports a failure through reportError. The
 * page setup kept in m_pageSetup feeds every print path, while the paper chosen in the print
 * dialog goes only into the copy used for that printing. Files are named through chooseFile and
 * written through QSaveFile, which replaces the target only on a successful commit.
 */
#include "editor/actions/FileActions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "documents/DocumentStream.h"
#include "editor/DocumentPrinter.h"
#include "editor/RichTextEditor.h"
#include "editor/dialogs/PageSetupDialog.h"
#include "editor/dialogs/PrintPreviewDialog.h"

namespace {

QString Text(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

}  // namespace

FileActions::FileActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::SaveAs, tr("Save &As..."), {}, &FileActions::saveAs);
    add(Action::Print, tr("&Print..."), QKeySequence::Print, &FileActions::print);
    add(Action::QuickPrint, tr("&Print"), {}, &FileActions::quickPrint);
    add(Action::PrintPreview, tr("P&rint Preview..."), {}, &FileActions::printPreview);
    add(Action::PageSetup, tr("Pa&ge Setup..."), {}, &FileActions::pageSetup);
}

void FileActions::updateStates() {
    // None of them changes the document: a read-only document may be saved and printed too.
    for (Action id : {Action::SaveAs, Action::Print, Action::QuickPrint, Action::PrintPreview,
                      Action::PageSetup})
        action(id)->setEnabled(true);
}

void FileActions::saveAs() {
    // Offers an untitled name with the .fdoc extension in the documents folder; an empty result
    // means the dialog was cancelled.
    const QString file =
        chooseFile(Text("act_SaveAs"), Text("DocUntitled") + QLatin1String(".fdoc"),
                   Text("RVF") + QLatin1String(" (*.fdoc)"), QStringLiteral("fdoc"));
    if (file.isEmpty())
        return;
    const QByteArray bytes = DocumentStream::Save(*m_editor.document());
    // Written whole or not at all: a failed save leaves an older file as it was.
    QSaveFile out(file);
    // A failed open, a short write and a failed commit all count as failure; a QSaveFile that
    // never reaches commit discards its temporary file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        reportError("ErrorSavingFile", file);
}

void FileActions::print() {
    printFrom(m_context.window);
}

void FileActions::printFrom(QWidget* owner) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_pageSetup.paperLayout());
    printer.setDocName(documentName());
    QPrintDialog dialog(&printer, owner);
    // The page count from laying the document out on this printer bounds the range the dialog
    // offers, for example 1 to 3 for a three-page document.
    dialog.setMinMax(1, DocumentPrinter(*m_editor.document(), m_pageSetup).layOut(printer));
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // The paper and orientation chosen in the print dialog count for this printing only.
    PageSetup setup = m_pageSetup;
    setup.paper = printer.pageLayout().pageSize();
    setup.orientation = printer.pageLayout().orientation();
    printOn(printer, setup);
}

void FileActions::quickPrint() {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // With no printer installed, quick print falls back to writing a PDF file the user names.
    if (printers.isEmpty()) {
        printToPdf();
        return;
    }
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    // The system default printer is used when there is one, else the first printer listed.
    QPrinter printer(standard.isNull() ? printers.first() : standard, QPrinter::HighResolution);
    printer.setDocName(documentName());
    printOn(printer, m_pageSetup);
}

void FileActions::printPreview() {
    PrintPreviewDialog dialog(*m_editor.document(), m_pageSetup, m_context.window);
    // Printing from the preview shows the print dialog over the preview dialog; the lambda refers
    // to the local dialog, whose connection ends when that dialog is destroyed.
    connect(&dialog, &PrintPreviewDialog::printRequested, this,
            [this, &dialog] { printFrom(&dialog); });
    m_context.prompter.runDialog(dialog);
}

void FileActions::pageSetup() {
    PageSetupDialog dialog(m_pageSetup, m_context.prompter, m_context.window);
    // Only an accepted dialog replaces the page setup; a cancelled one leaves the setup unchanged.
    if (m_context.prompter.runDialog(dialog) == QDialog::Accepted)
        m_pageSetup = dialog.setup();
}

void FileActions::printOn(QPrinter& printer, const PageSetup& setup) {
    if (!DocumentPrinter(*m_editor.document(), setup).print(printer))
        reportError("ErrorPrinting", printer.outputFileName());
}

void FileActions::printToPdf() {
    const QString file = chooseFile(Text("act_PrintH"), Text("DocUntitled") + QLatin1String(".pdf"),
                                    Text("flt_PDF"), QStringLiteral("pdf"));
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    // printed records both the open and the printing; the writer goes out of scope before commit
    // is tried.
    bool printed = out.open(QIODevice::WriteOnly);
    if (printed) {
        QPdfWriter writer(&out);
        writer.setTitle(documentName());
        writer.setCreator(QStringLiteral("Folionest"));
        printed = DocumentPrinter(*m_editor.document(), m_pageSetup).print(writer);
    }
    if (!printed || !out.commit())
        reportError("ErrorSavingFile", file);
}

QString FileActions::chooseFile(const QString& title, const QString& name, const QString& filter,
                                const QString& extension) const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString file = m_context.prompter.saveFileName(m_context.window, title,
                                                   QDir(folder).filePath(name), filter, nullptr);
    // An extension is appended only when the typed name has none: "report" becomes "report.pdf",
    // while "report.txt" is kept as typed.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + extension;
    return file;
}

void FileActions::reportError(const char* key, const QString& file) const {
    QString text = Text(key);
    if (!file.isEmpty())
        text += QLatin1Char('\n') + QDir::toNativeSeparators(file);
    m_context.prompter.message(m_context.window, Text("err_Title"), text, Prompter::Icon::Error);
}

QString FileActions::documentName() const {
    const QString title = m_editor.document()->metaInformation(QTextDocument::DocumentTitle);
    // A document without a title metadata entry is named with the translated untitled text.
    return title.isEmpty() ? Text("DocUntitled") : title;
}
