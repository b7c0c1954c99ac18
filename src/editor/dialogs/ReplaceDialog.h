#pragma once

#include "editor/dialogs/FindDialog.h"

// Replace: Find with the text to put in place of each occurrence; Replace and Replace All ask
// the owner to act while the dialog stays open.
class ReplaceDialog final : public FindDialog {
    Q_OBJECT
public:
    ReplaceDialog(QWidget* parent, const SearchQuery& initial);

    SearchQuery query() const override;

signals:
    void replaceRequested();
    void replaceAllRequested();

protected:
    void localize() override;

private:
    QLabel* m_replaceLabel;
    QLineEdit* m_replaceText;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
};
