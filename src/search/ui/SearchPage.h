#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The search page of the collection panel: the key word, the full-text box, the Search button
// and the flat list of results.
class SearchPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPage)
public:
    explicit SearchPage(QWidget* parent = nullptr);

    // The Search button's caption, which the pack keys as a caption of its own.
    void applyTexts();

    QLineEdit* keyEdit() const { return m_keyEdit; }
    QCheckBox* fullTextBox() const { return m_fullTextBox; }
    QPushButton* searchButton() const { return m_searchButton; }
    QTreeWidget* resultList() const { return m_resultList; }

private:
    QLineEdit* m_keyEdit;
    QCheckBox* m_fullTextBox;
    QPushButton* m_searchButton;
    QTreeWidget* m_resultList;
};
