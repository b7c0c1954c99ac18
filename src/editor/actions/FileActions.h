#pragma once

#include "editor/actions/EditorActionGroup.h"

// Saving to a file, printing, print preview and page setup.
class FileActions final : public EditorActionGroup {
    Q_OBJECT
public:
    FileActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

private:
    void saveAs();
    void print();
    void quickPrint();
    void printPreview();
    void pageSetup();
};
