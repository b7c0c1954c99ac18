/*
 * Builds the rich-text editor and its commands inside a bare window, in the main window's order:
 * config.ini and settings, language, colour names, widgets, then font, action texts and the RTF
 * reader. The window is held by value, and the registry, editor and actions are its children, so
 * they are destroyed with it.
 */
#include "support/EditorFixture.h"

#include <QTest>
#include <QVBoxLayout>

#include "actions/ActionRegistry.h"
#include "config/ConfiguredFont.h"
#include "config/Settings.h"
#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"
#include "config/ui/Localizer.h"
#include "editor/CaretCheck.h"
#include "editor/RichTextEditor.h"
#include "editor/RtfClipboard.h"
#include "editor/actions/EditorActions.h"

EditorFixture::EditorFixture(const QByteArray& extraConfig) {
    folder.writeFile("config.ini", "[Option]\n" + extraConfig);
    SetConfiguredFontConfigPath(folder.paths().configIni());
    const Settings settings = Settings::Read(folder.paths());
    Translation::SetLanguageFile(settings.languageFile);
    LoadColorNames();
    // As the program's window does: the editor keeps its object name, the rest is made here.
    m_window.resize(760, 560);
    m_actions = new ActionRegistry(&m_window);
    m_editor = new RichTextEditor(&m_window);
    m_editor->setObjectName(QStringLiteral("rve"));
    auto* layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    new CaretCheck(m_editor, prompter);
    m_editorActions =
        new EditorActions({*m_actions, *m_editor, prompter, &m_window, folder.paths()}, &m_window);
    ApplyConfiguredFont(&m_window);
    // Runs after EditorActions is built, so every action in the registry at that point gets its
    // translated text.
    Localizer::ApplyActionTexts(m_actions->all());
    RichTextEditor::setRtfReader(RtfClipboard::Reader(settings.useUnicode));
}

EditorFixture::~EditorFixture() = default;

bool EditorFixture::show() {
    m_window.show();
    // When the window is never exposed within QTest's default wait, focus is left unset and false
    // is returned.
    if (!QTest::qWaitForWindowExposed(&m_window))
        return false;
    m_editor->setFocus();
    return true;
}
