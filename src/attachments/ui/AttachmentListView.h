#pragma once

#include <QStackedWidget>

#include "attachments/AttachmentStore.h"

class QIcon;
class QListView;
class QStandardItemModel;
class QTreeView;

// The attachment list: one entry per file with its name, folder, size and icon, shown as
// columns (report), a list or large icons. One model behind a column view and a list view,
// of which one is shown.
class AttachmentListView final : public QStackedWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentListView)
public:
    enum class Style { Report, List, Icons };

    explicit AttachmentListView(QWidget* parent = nullptr);

    void clear();
    // An entry for the file at path, which exists.
    void addEntry(const QString& path, AttachmentId id);
    int entryCount() const;
    QString entryText(int row, int column) const;
    // The file the entry points at, whole (the text columns are made for reading).
    QString entryPath(int row) const;
    QIcon entryIcon(int row) const;
    AttachmentId entryId(int row) const;
    // The selected entry's row; -1 when none is selected.
    int selectedRow() const;
    void selectRow(int row);
    void removeRow(int row);
    void setHeaderTexts(const QStringList& titles);

    void setStyle(Style style);
    Style style() const { return m_style; }

    // "1.50 KB": the size in kilobytes, two decimals, the system's decimal separator.
    static QString SizeText(qint64 bytes);

signals:
    void entryActivated(int row);
    void entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItemModel* m_model;
    QTreeView* m_columns;
    QListView* m_list;
    Style m_style = Style::Icons;
};
