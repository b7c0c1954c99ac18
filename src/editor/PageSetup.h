#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>

// How the editor's document is laid on printed pages: paper, orientation, margins, a header
// and a footer line, and the number of the first page. One setup lasts for the program run.
//
// Header and footer texts may hold codes, replaced on each page:
//   &p  the page's number (counted from firstPageNumber)
//   &P  the document's number of pages
//   &d  today's date, &t the time (short locale formats)
//   &&  one "&"
class PageSetup {
public:
    // A line printed in the top (header) or bottom (footer) margin.
    struct PageLine {
        QString text;
        Qt::Alignment alignment = Qt::AlignHCenter;
        bool onFirstPage = true;
        std::optional<QFont> font;  // unset: the document's default font

        bool operator==(const PageLine&) const = default;
    };

    PageSetup();

    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm;
    // Left and right margins swap on even pages, as for pages printed on both sides.
    bool mirrorMargins = false;
    PageLine header;
    PageLine footer;
    int firstPageNumber = 1;

    // The paper and orientation, without margins: the printed page is painted from its corner.
    QPageLayout paperLayout() const;
    // The line of page index (0-based) of pageCount, codes replaced; empty when not printed there.
    QString lineText(const PageLine& line, int pageIndex, int pageCount) const;
};
