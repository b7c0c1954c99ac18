#pragma once

#include "editor/dialogs/EditorDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// The text and target of a hyperlink. When the link is made on a selection that is more than
// a piece of plain text, the text field only names the selection and cannot be edited.
class HyperlinkDialog final : public EditorDialog {
    Q_OBJECT
public:
    explicit HyperlinkDialog(QWidget* parent);

    // Text that may be edited; or, with editable false, the selection the link goes on.
    void setLinkText(const QString& text, bool editable);
    void setTarget(const QString& target);

    QString linkText() const;
    QString target() const;

protected:
    void localize() override;

private:
    QGroupBox* m_group;
    QLabel* m_textLabel;
    QLabel* m_targetLabel;
    QLineEdit* m_text;
    QLineEdit* m_target;
    bool m_textEditable = true;
};
