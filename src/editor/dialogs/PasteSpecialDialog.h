#pragma once

#include <QList>

#include "editor/PasteFormats.h"
#include "editor/dialogs/EditorDialog.h"

class QLabel;
class QListWidget;

// Paste Special: the formats the clipboard offers, one to paste in. Unformatted text comes
// preselected when offered.
class PasteSpecialDialog final : public EditorDialog {
    Q_OBJECT
public:
    PasteSpecialDialog(QWidget* parent, const QList<PasteFormat>& formats);

    PasteFormat chosenFormat() const;

protected:
    void localize() override;

private:
    QList<PasteFormat> m_formats;
    QLabel* m_label;
    QListWidget* m_list;
};
