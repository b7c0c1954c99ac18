#pragma once

#include <memory>

#include "editor/PageSetup.h"
#include "editor/dialogs/EditorDialog.h"

class QAbstractButton;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;
class QTextDocument;
class QToolButton;

// The document's printed pages on screen: moving between pages, zooming to the page width,
// the full page or a percentage, and a button that asks for printing.
class PrintPreviewDialog : public EditorDialog {
    Q_OBJECT
public:
    PrintPreviewDialog(const QTextDocument& document, const PageSetup& setup, QWidget* parent);
    ~PrintPreviewDialog() override;

    int pageCount() const;
    int currentPage() const;  // from 1

signals:
    // The Print button: the owner prints the document; the preview stays open.
    void printRequested();

protected:
    void localize() override;

private:
    QToolButton* makeButton(const char* name, const char* icon);
    void paintPages(QPrinter* printer);
    void goToPage(int page);
    void showPosition();

    const QTextDocument& m_document;
    PageSetup m_setup;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prior = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_pageCount = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QToolButton* m_pageWidth = nullptr;
    QToolButton* m_fullPage = nullptr;
    QSpinBox* m_zoom = nullptr;
    QAbstractButton* m_print = nullptr;
    QAbstractButton* m_close = nullptr;
};
