#pragma once

#include "editor/PageSetup.h"
#include "editor/actions/EditorActionGroup.h"

class QPrinter;

// Saving to a file, printing, print preview and page setup. The page setup lasts for the
// program run and serves printing, quick printing and the preview alike.
class FileActions final : public EditorActionGroup {
    Q_OBJECT
public:
    FileActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void saveAs();
    void print();
    void quickPrint();
    void printPreview();
    void pageSetup();

    // Prints after the print dialog, shown over owner, was accepted.
    void printFrom(QWidget* owner);
    // Prints on printer, reporting a failure.
    void printOn(QPrinter& printer, const PageSetup& setup);
    // Prints to a PDF file the user names: the quick print of a machine without printers.
    void printToPdf();
    // The file name chosen in a save dialog with extension appended when none was typed;
    // empty when cancelled.
    QString chooseFile(const QString& title, const QString& name, const QString& filter,
                       const QString& extension) const;
    void reportError(const char* key, const QString& file = {}) const;
    QString documentName() const;

    PageSetup m_pageSetup;
};
