#pragma once

#include <QWidget>

// The search page of the collection panel: the key word, the full-text box, the Search button
// and the flat list of results.
class SearchPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPage)
public:
    explicit SearchPage(QWidget* parent = nullptr);

    // The Search button's caption, which the pack keys as a caption of its own.
    void applyTexts();
};
