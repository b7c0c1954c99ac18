/*
 * Builds the right side of the window. An inner QMainWindow holds the editor toolbars in its
 * toolbar area. Its central widget is a vertical splitter with the ruler and editor above the
 * attachment panel. The editor is made first because the ruler, the caret check, the link
 * follower, the editor actions and the toolbars all take it. Toolbar buttons come later from
 * fillToolBars(), which hands the toolbars a text-colour callback and a table-size chooser built
 * from the editor actions.
 */
#include "app/DocumentPane.h"

#include <QMainWindow>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/AttachmentPanel.h"
#include "app/EditorToolBars.h"
#include "editor/CaretCheck.h"
#include "editor/LinkFollower.h"
#include "editor/RichTextEditor.h"
#include "editor/Ruler.h"
#include "editor/actions/EditorActions.h"
#include "editor/actions/TextActions.h"
#include "help/UrlOpener.h"

DocumentPane::DocumentPane(ActionRegistry& actions, Prompter& prompter, const AppPaths& paths,
                           QWidget* window)
    : QWidget(window) {
    setObjectName(QStringLiteral("pnlRight"));
    // The toolbars are bands of the top area of a window inside the pane: the user drags them
    // into another order.
    auto* bands = new QMainWindow(this);
    bands->setObjectName(QStringLiteral("clbr1"));
    // Qt::Widget makes the inner main window an ordinary child widget rather than a top-level
    // window.
    bands->setWindowFlags(Qt::Widget);
    // No context menu, so right-clicking the band area does not bring up QMainWindow's toolbar
    // toggle menu.
    bands->setContextMenuPolicy(Qt::NoContextMenu);
    m_editor = new RichTextEditor(this);
    m_editor->setObjectName(QStringLiteral("rve"));
    m_ruler = new Ruler(*m_editor, this);
    new CaretCheck(m_editor, prompter);
    new LinkFollower(*m_editor, prompter, DesktopUrlOpener());
    m_editorActions = new EditorActions({actions, *m_editor, prompter, window, paths}, this);
    m_toolBars = new EditorToolBars(actions, *m_editor, *bands);
    // Runs after m_ruler and m_editor exist, because the splitter lays them out.
    bands->setCentralWidget(buildEditorSplitter(bands));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bands);
}

QWidget* DocumentPane::buildEditorSplitter(QWidget* parent) {
    auto* splitter = new QSplitter(Qt::Vertical, parent);
    splitter->setObjectName(QStringLiteral("splitterEditor"));
    splitter->setHandleWidth(0);  // the attachment panel's bar is the handle
    auto* rulerAndEditor = new QWidget(splitter);
    auto* editorLayout = new QVBoxLayout(rulerAndEditor);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    editorLayout->addWidget(m_ruler);
    editorLayout->addWidget(m_editor);
    splitter->addWidget(rulerAndEditor);
    m_attachmentPanel = new AttachmentPanel(this);
    splitter->addWidget(m_attachmentPanel);
    // Only the ruler and editor grow when the splitter is resized; the attachment panel keeps its
    // height.
    splitter->setStretchFactor(0, 1);
    // Starting sizes are 500 for the editor area and kHeight for the panel, which the splitter
    // scales to its real height.
    splitter->setSizes({500, AttachmentPanel::kHeight});
    return splitter;
}

void DocumentPane::fillToolBars() {
    TextActions* text = &m_editorActions->textActions();
    // The colour callback captures the TextActions pointer; the chooser captures this, so the pane
    // must still exist whenever the toolbars call it.
    m_toolBars->fill(
        {[text](const QColor& color) { text->applyTextColor(color); },
         [this](QWidget* parent) { return m_editorActions->makeTableSizeChooser(parent); }});
}
