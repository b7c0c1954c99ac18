#pragma once

#include <QTextEdit>

#include "editor/PasteFormats.h"
#include "editor/PasteInserter.h"

class SettingsStore;

// The document editor: a QTextEdit that takes the program's own document format, pictures,
// URLs and files from drops and the clipboard, starts from the default style table and tells
// when it becomes read-only. Its commands live in the action groups (editor/actions).
class RichTextEditor : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextEditor)
public:
    // Page margins used when printing, on every side.
    static constexpr double kPrintMarginMm = 20.0;

    explicit RichTextEditor(QWidget* parent = nullptr);

    // The reader of RTF from the clipboard and drops; without one RTF is passed over.
    void setRtfReader(PasteInserter::RtfReader reader) { m_rtfReader = std::move(reader); }
    bool hasRtfReader() const { return bool(m_rtfReader); }
    // From now on RTF is read in the Unicode mode of the settings as they stand (UseUnicode).
    void readRtfAsSettingsSay(const SettingsStore& settings);

    // Whether the editor, when editable, can take something source offers.
    bool canPasteFrom(const QMimeData& source) const;
    // Pastes source in that one format at the caret, replacing the selection; false when its
    // payload is refused (pasteRefused is emitted then) or the editor is read-only.
    bool pasteAs(const QMimeData& source, PasteFormat format);

signals:
    void readOnlyChanged(bool readOnly);
    // Local files other than RTF were dropped or pasted; nothing was inserted for them.
    void filesDropped(const QStringList& paths);
    // A paste or drop carried a payload that cannot be read; nothing was inserted.
    void pasteRefused();

protected:
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // A bigger RTF file is no document to drop into another.
    static constexpr qint64 kLargestDroppedRtf = qint64(512) << 20;

    void endLinkAtCaret();
    PasteInserter::Result insertAs(const QMimeData& source, PasteFormat format);
    QStringList insertRtfFiles(PasteInserter& inserter, const QStringList& files);

    PasteInserter::RtfReader m_rtfReader;
};
