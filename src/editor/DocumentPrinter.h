#pragma once

#include <QRectF>
#include <memory>

#include "editor/PageSetup.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;

// Prints a document on pages of a page setup: the body between the margins, the header line
// in the top margin and the footer line in the bottom margin (the body moves inwards where a
// margin is too small for its line). It lays out and paints a copy of the document, so the editor's
// document is never changed nor laid out again.
class DocumentPrinter {
public:
    DocumentPrinter(const QTextDocument& document, const PageSetup& setup);
    ~DocumentPrinter();
    DocumentPrinter(const DocumentPrinter&) = delete;
    DocumentPrinter& operator=(const DocumentPrinter&) = delete;

    // Sets the device's paper to the setup's and prints pages from..to (1-based; 0 for the
    // first or last page). False when the device cannot be painted on.
    bool print(QPagedPaintDevice& device, int from = 0, int to = 0);
    // The same on a printer, with the range, order and copies chosen for it.
    bool print(QPrinter& printer);

    // Lays the copy out for painting on device (whose resolution counts, not its size) on
    // paper of the setup; returns the number of pages.
    int layOut(QPaintDevice& device);
    // Paints page index (0-based) of the last layOut; the painter's origin is the paper's
    // top-left corner.
    void paintPage(QPainter& painter, int index) const;
    int pageCount() const;

private:
    bool printSheets(QPagedPaintDevice& device, int from, int to, bool lastFirst, int copies,
                     bool collate);
    QFont lineFont(const PageSetup::PageLine& line) const;
    void paintLine(QPainter& painter, const PageSetup::PageLine& line, const QRectF& band,
                   int index) const;

    PageSetup m_setup;
    std::unique_ptr<QTextDocument> m_copy;
    QRectF m_body;  // device pixels
    QRectF m_headerBand;
    QRectF m_footerBand;
    double m_evenPageShift = 0;  // mirrored margins move even pages by this much
};
