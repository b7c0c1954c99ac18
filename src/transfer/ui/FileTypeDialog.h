#pragma once

#include <QDialog>

class QButtonGroup;

// The folder import's choice of file kinds: all supported files, text, RTF, web pages or Word
// documents, all selected whenever it is shown.
class FileTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit FileTypeDialog(QWidget* parent);

    // 0 all files, 1 text, 2 RTF, 3 web pages, 4 Word documents (ImportTypes::MasksOf).
    int choice() const;
    void setChoice(int choice);

private:
    void localize();

    QButtonGroup* m_choices;
};
