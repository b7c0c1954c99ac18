#pragma once

#include "support/MainWindowFixture.h"
#include "support/SampleDocument.h"

// The main window with one node open in the editor, holding the sample document.
class WindowEditorSample final : public SampleDocument {
public:
    WindowEditorSample();

    bool started() const { return m_started; }
    MainWindowFixture& fixture() { return m_fixture; }
    QTextEdit& editor() const override;
    ActionRegistry& registry() const override;

private:
    MainWindowFixture m_fixture{{QStringLiteral("1:0:Sample")}};
    bool m_started = false;
};
