/*
 * Shows the document's pages as they will print, and lets the user step through them and zoom. The
 * constructor gives a high-resolution QPrinter, set to the setup's page layout, to a
 * QPrintPreviewWidget. Whenever that widget needs its pages, it emits paintRequested and
 * paintPages renders the document onto the printer it passes. The paging buttons and the page spin
 * box all go through goToPage. showPosition copies the widget's current page, page count, zoom
 * mode and zoom factor back into the toolbar after each move and on each previewChanged. The Print
 * button only emits printRequested, and Close rejects the dialog.
 */
#include "editor/dialogs/PrintPreviewDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/DocumentPrinter.h"

namespace {

// Bounds of the zoom spin box in percent. The value is divided by 100 for the widget's zoom
// factor, so 10 to 500 means 0.1 to 5.0.
constexpr int kSmallestZoomPercent = 10;
constexpr int kLargestZoomPercent = 500;
// Starting dialog size in pixels, before the user resizes it.
constexpr QSize kStartSize(760, 640);

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(const QTextDocument& document, const PageSetup& setup,
                                       QWidget* parent)
    : EditorDialog(parent, "PrintPreview"),
      m_document(document),
      m_setup(setup),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // The layout is set before the preview widget receives the printer, so the widget's first page
    // layout already uses the setup's paper.
    m_printer->setPageLayout(setup.paperLayout());
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    // The widget emits paintRequested whenever it lays out its pages, including the updatePreview
    // call at the end of this constructor.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewDialog::paintPages);
    // This keeps the toolbar in step with changes made inside the widget, such as the fit buttons.
    // goToPage calls showPosition itself.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this,
            &PrintPreviewDialog::showPosition);

    m_first = makeButton("btnFirst", "go-first");
    m_prior = makeButton("btnPrior", "go-previous");
    m_next = makeButton("btnNext", "go-next");
    m_last = makeButton("btnLast", "go-last");
    connect(m_first, &QToolButton::clicked, this, [this] { goToPage(1); });
    // On the first or last page these ask for page 0 or count + 1, which goToPage ignores.
    // showPosition also disables these buttons there.
    connect(m_prior, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { goToPage(pageCount()); });
    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("sePage"));
    // showPosition sets this spin box's range and value with its signals blocked, so a typed or
    // stepped value is the only thing that reaches goToPage.
    connect(m_page, &QSpinBox::valueChanged, this, &PrintPreviewDialog::goToPage);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));

    m_pageWidth = makeButton("btnPageWidth", "zoom-fit-width");
    m_fullPage = makeButton("btnFullPage", "zoom-fit-best");
    m_pageWidth->setCheckable(true);
    m_fullPage->setCheckable(true);
    // The buttons are checkable only to show which fit mode is active. showPosition resets their
    // check state from the widget's zoom mode.
    connect(m_pageWidth, &QToolButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    connect(m_fullPage, &QToolButton::clicked, m_preview, &QPrintPreviewWidget::fitInView);
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("seZoom"));
    m_zoom->setRange(kSmallestZoomPercent, kLargestZoomPercent);
    m_zoom->setSuffix(QStringLiteral(" %"));
    m_zoom->setKeyboardTracking(false);  // zooms once the number is typed, not at each digit
    // For example, 150 % becomes a zoom factor of 1.5.
    connect(m_zoom, &QSpinBox::valueChanged, this,
            [this](int percent) { m_preview->setZoomFactor(percent / 100.0); });

    auto* buttons = new QDialogButtonBox(this);
    // Created with empty text; localize fills it in.
    m_print = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("btnPrint"));
    m_close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("btnClose"));
    connect(m_print, &QAbstractButton::clicked, this, &PrintPreviewDialog::printRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* tools = new QHBoxLayout;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_first, m_prior, m_page, m_pageCount, m_next, m_last})
        tools->addWidget(widget);
    // A gap about four average characters wide separates paging from zooming, so it scales with
    // the font.
    tools->addSpacing(fontMetrics().averageCharWidth() * 4);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pageWidth, m_fullPage, m_zoom})
        tools->addWidget(widget);
    tools->addStretch();
    tools->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_preview, 1);
    resize(kStartSize);

    // Lays the pages out now, so the count is known before the dialog shows.
    m_preview->updatePreview();
    // Runs last, once every widget and the page count exist.
    refreshTexts();
}

// Defaulted here rather than in the header because deleting the unique_ptr needs the complete
// QPrinter type, which the header only forward-declares.
PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::pageCount() const {
    return m_preview->pageCount();
}

int PrintPreviewDialog::currentPage() const {
    return m_preview->currentPage();
}

QToolButton* PrintPreviewDialog::makeButton(const char* name, const char* icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// A new DocumentPrinter is built for each request from the stored document reference and page
// setup.
void PrintPreviewDialog::paintPages(QPrinter* printer) {
    DocumentPrinter(m_document, m_setup).print(*printer);
}

// Out-of-range requests are ignored; for example, Prior on page 1 asks for page 0.
void PrintPreviewDialog::goToPage(int page) {
    if (page < 1 || page > pageCount())
        return;
    m_preview->setCurrentPage(page);
    showPosition();
}

// For example, page 3 of 5 enables all four paging buttons, while page 1 of 1 disables them all.
void PrintPreviewDialog::showPosition() {
    const int count = pageCount();
    const int current = currentPage();
    {
        // Blocked so that setting the range and value does not emit valueChanged into goToPage,
        // which would call this method again.
        const QSignalBlocker blocker(m_page);
        // max(1, count) keeps the range valid even when the widget reports no pages.
        m_page->setRange(1, std::max(1, count));
        m_page->setValue(current);
    }
    m_pageCount->setText(Text("pp_OfNo") + QLatin1Char(' ') + QString::number(count));
    m_first->setEnabled(current > 1);
    m_prior->setEnabled(current > 1);
    m_next->setEnabled(current < count);
    m_last->setEnabled(current < count);
    m_pageWidth->setChecked(m_preview->zoomMode() == QPrintPreviewWidget::FitToWidth);
    m_fullPage->setChecked(m_preview->zoomMode() == QPrintPreviewWidget::FitInView);
    // Blocked because setZoomFactor switches the widget to a custom zoom, which would undo the fit
    // mode just shown. A factor of 0.834 shows as 83 %.
    const QSignalBlocker blocker(m_zoom);
    m_zoom->setValue(qRound(m_preview->zoomFactor() * 100));
}

// Tooltips repeat the button texts with the '&' mnemonic markers removed, so "&Next" becomes
// "Next". The final showPosition rebuilds the "of N" label in the new language.
void PrintPreviewDialog::localize() {
    setWindowTitle(Text("pp_Title"));
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {m_first, "pp_First"},   {m_prior, "pp_Prior"},         {m_next, "pp_Next"},
        {m_last, "pp_Last"},     {m_pageWidth, "pp_PageWidth"}, {m_fullPage, "pp_FullPage"},
        {m_print, "act_PrintH"}, {m_close, "Btn_close"}};
    for (const auto& [button, key] : buttons) {
        button->setText(Text(key));
        button->setToolTip(Text(key).remove(QLatin1Char('&')));
    }
    m_page->setToolTip(Text("pp_Pages"));
    showPosition();
}
