#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "config/FontString.h"

class QComboBox;
class QTextEdit;

// The style list of the format toolbar: the styles of config.ini in their order, then the
// normal entry. Picking a style gives the selection its font; picking the normal entry gives
// it the editor's normal text style. Each style remembers the text style number it gave the
// text last, so that the list shows the style again when the caret comes into that text.
class StyleList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StyleList)
public:
    StyleList(QComboBox& box, QTextEdit& editor, const QString& configIni, QObject* parent);

    // Reads the styles afresh; the remembered numbers stay with their positions.
    void rebuild();
    // Applies entry index to the selection (or the text typed next).
    void pick(int index);
    // Shows the entry of the text style at the caret; the normal entry for the normal style.
    void showStyleAt(int textStyle);

    int styleCount() const { return int(m_fonts.size()); }
    const QList<int>& rememberedNumbers() const { return m_numbers; }

private:
    QComboBox& m_box;
    QTextEdit& m_editor;
    QString m_configIni;
    QList<FontDesc> m_fonts;
    QList<int> m_numbers;
};
