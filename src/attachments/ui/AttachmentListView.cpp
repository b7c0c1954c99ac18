/*
 * Keeps the attachment entries in one three-column model (name with icon, folder, size), behind a
 * column view and a list view. The two views also share one selection model, so switching style
 * keeps the selection and the rows read the same. Each entry carries its attachment ID and full
 * path in roles on the name column, and the accessors read them from there. Double-clicks, and the
 * pointer entering either view, come out as this widget's own signals.
 */
#include "attachments/ui/AttachmentListView.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Custom roles on column 0, placed above Qt::UserRole so they never meet Qt's own roles.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole + 2;

// The icon for the file's kind, found by its extension alone (".txt" without one): the kind's
// own icon, else its family's, else the one for any file, which the program always carries.
QIcon iconByExtension(const QString& path) {
    static const QMimeDatabase mimes;
    const QString suffix = QFileInfo(path).suffix();
    // Only the extension decides the type, and the file itself is never opened. For example,
    // "report.pdf" is looked up as "x.pdf", and "README" as "x.txt".
    const QMimeType type = mimes.mimeTypeForFile(
        QStringLiteral("x.") + (suffix.isEmpty() ? QStringLiteral("txt") : suffix),
        QMimeDatabase::MatchExtension);
    for (const QString& name : {type.iconName(), type.genericIconName()})
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    return QIcon::fromTheme(QStringLiteral("unknown"));
}

// The folder as shown, ending with one separator (the root folder is "/", not "//").
QString folderText(const QFileInfo& file) {
    // For example, "/home/a/report.pdf" gives "/home/a/". For a file at "/x", the absolute path is
    // "/", which already ends with the separator and stays as it is.
    QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

}  // namespace

AttachmentListView::AttachmentListView(QWidget* parent)
    : QStackedWidget(parent),
      m_model(new QStandardItemModel(0, 3, this)),
      m_columns(new QTreeView(this)),
      m_list(new QListView(this)) {
    setObjectName(QStringLiteral("lv1"));
    m_columns->setModel(m_model);
    m_columns->setRootIsDecorated(false);
    m_columns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = m_columns->header();
    // The name and folder columns share the spare width, and the size column stays 100 pixels.
    // Stretching the last section is turned off so the size column does not take the spare width.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(2, 100);
    header->setStretchLastSection(false);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list view uses the column view's selection model, so selectedRow and selectRow, which go
    // through the column view, hold whichever view is shown.
    m_list->setSelectionModel(m_columns->selectionModel());
    addWidget(m_columns);
    addWidget(m_list);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_columns), static_cast<QAbstractItemView*>(m_list)}) {
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { emit entryActivated(index.row()); });
        // Enter events arrive at the viewport under the pointer, not at the view itself, so each
        // viewport is filtered.
        view->viewport()->installEventFilter(this);
    }
    // Lists start in icon style, in line with m_style's initial value.
    setStyle(Style::Icons);
}

bool AttachmentListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        emit entered();
    // The filter only watches and passes every event on.
    return QStackedWidget::eventFilter(watched, event);
}

void AttachmentListView::clear() {
    // Removing the rows keeps the header labels and the three columns, which the model's own clear
    // would also drop.
    m_model->removeRows(0, m_model->rowCount());
}

void AttachmentListView::addEntry(const QString& path, AttachmentId id) {
    const QFileInfo file(path);
    auto* name = new QStandardItem(iconByExtension(path), file.fileName());
    name->setData(id, kIdRole);
    name->setData(file.absoluteFilePath(), kPathRole);
    auto* folder = new QStandardItem(folderText(file));
    // The size is the file's size as it is at this moment; a file that does not exist shows 0.
    auto* size = new QStandardItem(SizeText(file.size()));
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_model->appendRow({name, folder, size});
}

int AttachmentListView::entryCount() const {
    return m_model->rowCount();
}

QString AttachmentListView::entryText(int row, int column) const {
    return m_model->index(row, column).data().toString();
}

QString AttachmentListView::entryPath(int row) const {
    return m_model->index(row, 0).data(kPathRole).toString();
}

QIcon AttachmentListView::entryIcon(int row) const {
    return m_model->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
}

AttachmentId AttachmentListView::entryId(int row) const {
    return m_model->index(row, 0).data(kIdRole).toLongLong();
}

int AttachmentListView::selectedRow() const {
    const QModelIndexList rows = m_columns->selectionModel()->selectedRows();
    // Only whole selected rows count, and of several the first one is taken.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void AttachmentListView::selectRow(int row) {
    m_columns->selectionModel()->select(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void AttachmentListView::removeRow(int row) {
    m_model->removeRow(row);
}

void AttachmentListView::setHeaderTexts(const QStringList& titles) {
    m_model->setHorizontalHeaderLabels(titles);
}

void AttachmentListView::setStyle(Style style) {
    m_style = style;
    // Report style only switches to the column view. List and icon style both reconfigure the one
    // list view.
    if (style == Style::Report) {
        setCurrentWidget(m_columns);
        return;
    }
    const bool icons = style == Style::Icons;
    // Icons flow left to right at 32 pixels and list entries top to bottom at 16. Both wrap, and
    // both are laid out again when resized.
    m_list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    m_list->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
    setCurrentWidget(m_list);
}

QString AttachmentListView::SizeText(qint64 bytes) {
    // Without group separators, 1048576 bytes shows as "1024.00 KB" rather than "1,024.00 KB".
    // 1536 bytes shows as "1.50 KB".
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}
