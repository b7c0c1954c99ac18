/*
 * Fills a combo box with the configured styles followed by one normal entry. It applies the picked
 * entry to the editor and selects the entry that matches the caret's text style. The first
 * styleCount items of the box share their indices with m_fonts and m_numbers, so rebuild must run
 * before pick or showStyleAt can find any styles.
 */
#include "editor/styles/StyleList.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTextEdit>

#include "config/Translation.h"
#include "editor/DocumentTextStyles.h"
#include "editor/EditorFormatter.h"
#include "editor/styles/StyleFont.h"
#include "editor/styles/TextStyleStore.h"

StyleList::StyleList(QComboBox& box, QTextEdit& editor, const QString& configIni, QObject* parent)
    : QObject(parent), m_box(box), m_editor(editor), m_configIni(configIni) {
    connect(&m_box, &QComboBox::activated, this, &StyleList::pick);
}

void StyleList::rebuild() {
    const TextStyleStore store(m_configIni);
    const QStringList names = store.names();
    m_fonts.clear();
    for (const QString& name : names) m_fonts.append(store.font(name));
    // resize keeps existing numbers at their positions and starts new positions at 0, the normal
    // style's number.
    m_numbers.resize(names.size(), 0);
    const QSignalBlocker quiet(&m_box);
    m_box.clear();
    m_box.addItems(names);
    m_box.addItem(ReadTranslation(QStringLiteral("Stylenormal")));
    m_box.setCurrentIndex(m_box.count() - 1);
}

void StyleList::pick(int index) {
    // An index equal to styleCount is the normal entry; an index past it, or a read-only editor,
    // does nothing.
    if (index < 0 || index > styleCount() || m_editor.isReadOnly())
        return;
    if (index == styleCount()) {
        DocumentTextStyles::Apply(m_editor, 0);
    } else {
        EditorFormatter(m_editor).mergeCharFormat(StyleFont::ToFormat(m_fonts[index]));
        // The number is read back from the caret's format after the merge, so that showStyleAt can
        // match it later.
        m_numbers[index] =
            DocumentTextStyles::NumberFor(*m_editor.document(), m_editor.currentCharFormat());
    }
    m_editor.setFocus();
}

void StyleList::showStyleAt(int textStyle) {
    const QSignalBlocker quiet(&m_box);
    const int found = int(m_numbers.indexOf(textStyle));
    if (found >= 0)
        m_box.setCurrentIndex(found);
    // This check comes after the search because unset positions also hold 0; a 0 must land on the
    // normal entry, not on the first style.
    if (textStyle == 0)
        m_box.setCurrentIndex(m_box.count() - 1);
}
