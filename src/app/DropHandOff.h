#pragma once

#include <QStringList>
#include <functional>

class CurrentDocument;
class Prompter;
class QWidget;
class TreeCommands;

// What the main window does with what was dropped on the drop window: text goes into a new
// document or into the open one, as the user chooses; files open as new nodes.
class DropHandOff {
public:
    struct Parts {
        Prompter& prompter;
        QWidget* owner;
        TreeCommands& tree;
        CurrentDocument& document;
        std::function<bool()> useUnicode;  // as the settings say at the drop
        std::function<void(const QStringList&)> openFiles;
    };

    explicit DropHandOff(Parts parts) : m_parts(std::move(parts)) {}

    // Asks Create or Insert; after Create (even when the new node is then cancelled) the text
    // goes in at the caret, as Unicode or through the single-byte code page.
    void takeText(const QString& text);
    void takeFiles(const QStringList& files);

private:
    Parts m_parts;
};
