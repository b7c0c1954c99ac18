#pragma once

#include <QLineF>
#include <QList>

#include "editor/EditorOverlay.h"

class QTextEdit;
class QTextFrame;
class QTextTable;

// Dotted lines where tables and cells have no visible border, so their cells can be seen while
// editing. Only shown on screen: a transparent layer over the editor's viewport that takes no
// mouse input and never touches the document.
class TableGridOverlay final : public EditorOverlay {
    Q_OBJECT
public:
    explicit TableGridOverlay(QTextEdit& editor);

    // The lines to draw, in document coordinates: every cell side showing no border. Worked
    // out again only after the document or its layout changed (not at each caret blink).
    QList<QLineF> gridLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void viewportResized() override { layoutChanged(); }

private:
    void addFrame(QTextFrame* frame, QList<QLineF>& lines) const;
    void addTable(QTextTable* table, QList<QLineF>& lines) const;

    void layoutChanged();

    mutable QList<QLineF> m_lines;
    mutable bool m_linesValid = false;
};
