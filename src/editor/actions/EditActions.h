#pragma once

#include <optional>

#include "editor/TextFinder.h"
#include "editor/actions/EditorActionGroup.h"

class QWidget;

// Undo and redo, the clipboard, selecting, finding and replacing.
class EditActions final : public EditorActionGroup {
    Q_OBJECT
public:
    EditActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void pasteSpecial();
    void selectAll();
    void find();
    void findNext();
    void replace();

    // What the find and replace dialogs start with: the last search, looking for the selection.
    SearchQuery startingSearch() const;
    // Selects the next occurrence of query, asking owner's user at the end of the document.
    void searchNext(const SearchQuery& query, QWidget* owner);
    void replaceNext(const SearchQuery& query, QWidget* owner);
    void replaceAll(const SearchQuery& query, QWidget* owner);
    void tell(QWidget* owner, const QString& text);
    void refusePaste();
    void clipboardChanged();

    // The last search, repeated by Find Next.
    std::optional<SearchQuery> m_lastSearch;
    // Whether the editor can take what the clipboard holds, kept as the clipboard changes.
    bool m_clipboardUsable = false;
};
