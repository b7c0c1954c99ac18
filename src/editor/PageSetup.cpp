/*
 * Fills a page setup with local defaults and turns it into what printing needs: a page layout
 * without margins, and each page's header or footer text with its codes replaced.
 */
#include "editor/PageSetup.h"

#include <QDateTime>
#include <QLocale>

#include "editor/RichTextEditor.h"

namespace {

// A4, or Letter where the locale measures in inches.
QPageSize LocalPaper() {
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

}  // namespace

PageSetup::PageSetup()
    : paper(LocalPaper()),
      marginsMm(RichTextEditor::kPrintMarginMm, RichTextEditor::kPrintMarginMm,
                RichTextEditor::kPrintMarginMm, RichTextEditor::kPrintMarginMm) {}

QPageLayout PageSetup::paperLayout() const {
    // Margins stay zero in the layout; the wanted ones are held apart in marginsMm.
    QPageLayout layout(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
    // Full-page mode: a printer's smallest margins do not move the origin off the corner.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QString PageSetup::lineText(const PageLine& line, int pageIndex, int pageCount) const {
    // Empty text gives nothing, and so does the first page when the line is switched off there.
    if (line.text.isEmpty() || (pageIndex == 0 && !line.onFirstPage))
        return {};
    const QLocale locale;
    // Date and time are read once per call, so every &d and &t in one line agree.
    const QDateTime now = QDateTime::currentDateTime();
    QString text;
    for (qsizetype i = 0; i < line.text.size(); ++i) {
        const QChar c = line.text.at(i);
        // A lone '&' at the end has no code after it and is copied as it is.
        if (c != QLatin1Char('&') || i + 1 == line.text.size()) {
            text += c;
            continue;
        }
        // Example: with firstPageNumber 5, "Page &p of &P" on index 1 of 3 pages gives "Page 6 of
        // 3"; "&x" stays "&x", and "&&" gives "&".
        switch (line.text.at(++i).unicode()) {
            case 'p':
                text += QString::number(firstPageNumber + pageIndex);
                break;
            case 'P':
                text += QString::number(pageCount);
                break;
            case 'd':
                text += locale.toString(now.date(), QLocale::ShortFormat);
                break;
            case 't':
                text += locale.toString(now.time(), QLocale::ShortFormat);
                break;
            case '&':
                text += c;
                break;
            default:  // not a code: kept as typed
                text += c;
                text += line.text.at(i);
        }
    }
    return text;
}
