#pragma once

#include "support/EditorFixture.h"
#include "support/SampleDocument.h"

// The editor, below the main window, holding the sample document.
class EditorSample final : public SampleDocument {
public:
    explicit EditorSample(const QByteArray& extraConfig = QByteArray());

    bool started() const { return m_started; }
    EditorFixture& fixture() { return m_fixture; }
    QTextEdit& editor() const override;
    ActionRegistry& registry() const override;

private:
    EditorFixture m_fixture;
    bool m_started = false;
};
