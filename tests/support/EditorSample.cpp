/*
 * Fills the fixture's editor with the sample document only after its window has shown; otherwise
 * fill is skipped and started() stays false.
 */
#include "support/EditorSample.h"

#include "editor/RichTextEditor.h"

EditorSample::EditorSample(const QByteArray& extraConfig) : m_fixture(extraConfig) {
    m_started = m_fixture.show();
    if (m_started)
        fill();
}

QTextEdit& EditorSample::editor() const {
    return m_fixture.editor();
}

ActionRegistry& EditorSample::registry() const {
    return m_fixture.actions();
}
