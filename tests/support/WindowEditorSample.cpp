/*
 * Starts the main window fixture with its one node, calls click(1) and fills the editor with the
 * sample; when the start fails, nothing more is done and started() reports false.
 */
#include "support/WindowEditorSample.h"

#include <QTextEdit>

#include "app/MainWindow.h"

WindowEditorSample::WindowEditorSample() {
    m_started = m_fixture.start();
    if (!m_started)
        return;
    m_fixture.click(1);
    fill();
}

QTextEdit& WindowEditorSample::editor() const {
    return *m_fixture.editor();
}

ActionRegistry& WindowEditorSample::registry() const {
    return const_cast<MainWindowFixture&>(m_fixture).window().actions();
}
