#include "editor/DocumentPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>

#include "editor/CopyForDrawing.h"

namespace {

constexpr double kMmPerInch = 25.4;
// A header or footer line needs its own height and half of it again as a gap to the body.
constexpr double kLineBandFactor = 1.5;
// The body keeps at least this share of the paper, whatever the margins.
constexpr double kSmallestBodyShare = 0.1;

// The sheets to print: pages first..last (0-based), in order or last first, copies of each
// or of the whole run.
QList<int> Sheets(int first, int last, bool lastFirst, int copies, bool collate) {
    QList<int> pages;
    for (int index = first; index <= last; ++index) pages << index;
    if (lastFirst)
        std::reverse(pages.begin(), pages.end());
    QList<int> sheets;
    if (collate) {
        for (int copy = 0; copy < copies; ++copy) sheets += pages;
    } else {
        for (int index : pages)
            for (int copy = 0; copy < copies; ++copy) sheets << index;
    }
    return sheets;
}

}  // namespace

DocumentPrinter::DocumentPrinter(const QTextDocument& document, const PageSetup& setup)
    : m_setup(setup), m_copy(CopyForDrawing(document)) {
    // The page setup alone places the body: the margins and background the document shows on
    // screen are left out.
    QTextFrameFormat root = m_copy->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    root.clearBackground();
    m_copy->rootFrame()->setFrameFormat(root);
}

DocumentPrinter::~DocumentPrinter() = default;

bool DocumentPrinter::print(QPagedPaintDevice& device, int from, int to) {
    return printSheets(device, from, to, false, 1, true);
}

bool DocumentPrinter::print(QPrinter& printer) {
    int from = 0;
    int to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // A printer that makes copies itself is sent each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    return printSheets(printer, from, to, printer.pageOrder() == QPrinter::LastPageFirst, copies,
                       printer.collateCopies());
}

bool DocumentPrinter::printSheets(QPagedPaintDevice& device, int from, int to, bool lastFirst,
                                  int copies, bool collate) {
    device.setPageLayout(m_setup.paperLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int count = layOut(device);
    const int first = std::clamp(from > 0 ? from : 1, 1, count) - 1;
    const int last = std::clamp(to > 0 ? to : count, first + 1, count) - 1;
    bool firstSheet = true;
    for (int index : Sheets(first, last, lastFirst, copies, collate)) {
        if (!firstSheet && !device.newPage())
            return false;
        firstSheet = false;
        paintPage(painter, index);
    }
    return painter.end();
}

int DocumentPrinter::layOut(QPaintDevice& device) {
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    const QSizeF paperMm = m_setup.paperLayout().fullRect(QPageLayout::Millimeter).size();
    const QSizeF paper(paperMm.width() * dpiX / kMmPerInch, paperMm.height() * dpiY / kMmPerInch);
    const QMarginsF& mm = m_setup.marginsMm;
    auto roomFor = [&](const PageSetup::PageLine& line) {
        return line.text.isEmpty()
                   ? 0.0
                   : QFontMetricsF(lineFont(line), &device).height() * kLineBandFactor;
    };
    const double headerRoom = roomFor(m_setup.header);
    const double footerRoom = roomFor(m_setup.footer);
    const double left = mm.left() * dpiX / kMmPerInch;
    const double right = mm.right() * dpiX / kMmPerInch;
    const double top = std::max(mm.top() * dpiY / kMmPerInch, headerRoom);
    const double bottom = std::max(mm.bottom() * dpiY / kMmPerInch, footerRoom);
    m_body = QRectF(left, top,
                    std::max(paper.width() - left - right, paper.width() * kSmallestBodyShare),
                    std::max(paper.height() - top - bottom, paper.height() * kSmallestBodyShare));
    m_headerBand = QRectF(m_body.left(), 0, m_body.width(), m_body.top());
    m_footerBand = QRectF(m_body.left(), m_body.bottom(), m_body.width(),
                          std::max(paper.height() - m_body.bottom(), footerRoom));
    m_evenPageShift = m_setup.mirrorMargins ? right - left : 0;
    // Laid out with the device's resolution: fonts, pictures and indents scale to it.
    m_copy->documentLayout()->setPaintDevice(&device);
    m_copy->setPageSize(m_body.size());
    return pageCount();
}

int DocumentPrinter::pageCount() const {
    return m_copy->pageCount();
}

void DocumentPrinter::paintPage(QPainter& painter, int index) const {
    painter.save();
    if (index % 2 == 1)
        painter.translate(m_evenPageShift, 0);
    paintLine(painter, m_setup.header, m_headerBand, index);
    paintLine(painter, m_setup.footer, m_footerBand, index);
    // The copy is one long strip of pages; the body shows the stretch of page index.
    painter.translate(m_body.left(), m_body.top() - index * m_body.height());
    const QRectF page(0, index * m_body.height(), m_body.width(), m_body.height());
    painter.setClipRect(page, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = page;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_copy->documentLayout()->draw(&painter, context);
    painter.restore();
}

QFont DocumentPrinter::lineFont(const PageSetup::PageLine& line) const {
    return line.font.value_or(m_copy->defaultFont());
}

void DocumentPrinter::paintLine(QPainter& painter, const PageSetup::PageLine& line,
                                const QRectF& band, int index) const {
    const QString text = m_setup.lineText(line, index, pageCount());
    if (text.isEmpty())
        return;
    painter.setFont(lineFont(line));
    painter.setPen(Qt::black);
    painter.drawText(band, int(line.alignment | Qt::AlignVCenter | Qt::TextSingleLine), text);
}
