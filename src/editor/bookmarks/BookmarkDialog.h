#pragma once

#include "editor/dialogs/EditorDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The bookmark at the caret: its name and tag, to add, rename or delete it. Delete closes
// with the result kDeleted.
class BookmarkDialog final : public EditorDialog {
    Q_OBJECT
public:
    static constexpr int kDeleted = 2;

    explicit BookmarkDialog(QWidget* parent);

    // An existing bookmark (its number), or none: the status line, the fields and the confirm
    // button's caption follow.
    void showBookmark(int number, const QString& name, const QString& tag);
    void showNoBookmark();

    QString name() const;
    QString tag() const;

protected:
    void localize() override;

private:
    QLabel* m_status;
    QLabel* m_nameLabel;
    QLabel* m_tagLabel;
    QLineEdit* m_name;
    QLineEdit* m_tag;
    QPushButton* m_delete;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
