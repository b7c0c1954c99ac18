#include "editor/RichTextEditor.h"

#include <QEvent>
#include <QMimeData>
#include <QTextBlock>

#include "config/RegularFile.h"
#include "config/SettingsStore.h"
#include "documents/SelfContainedDocument.h"
#include "editor/BookmarkMarks.h"
#include "editor/EditorStyleTable.h"
#include "editor/LinkFormat.h"
#include "editor/RtfClipboard.h"
#include "editor/SelectionMimeData.h"
#include "formats/FileKind.h"

RichTextEditor::RichTextEditor(QWidget* parent) : QTextEdit(parent) {
    // Whatever it is given to show, the editor reads no file a picture or a style names.
    setDocument(new SelfContainedDocument(this));
    EditorStyleTable::AddSubstituteFaces();
    document()->setDefaultFont(EditorStyleTable::DefaultFont());
    setCurrentCharFormat(EditorStyleTable::TextStyle(EditorStyleTable::Normal));
    new BookmarkMarks(*this);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::endLinkAtCaret);
}

// A link ends with its text: what is typed just after it (or before it), a new paragraph
// included, is no part of it. Only typing inside the link goes on with it.
void RichTextEditor::endLinkAtCaret() {
    const QTextCursor caret = textCursor();
    const QTextCharFormat typed = caret.charFormat();
    if (caret.hasSelection() || !LinkFormat::IsLink(typed))
        return;
    const auto linkAt = [&](int position) {
        if (position < caret.block().position() ||
            position >= caret.block().position() + caret.block().length() - 1)
            return QString();
        QTextCursor one(document());
        one.setPosition(position);
        one.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = one.charFormat();
        return LinkFormat::IsLink(format) ? format.anchorHref() : QString();
    };
    const QString before = linkAt(caret.position() - 1);
    if (!before.isEmpty() && before == linkAt(caret.position()))
        return;
    setCurrentCharFormat(LinkFormat::WithoutLink(typed));
}

void RichTextEditor::readRtfAsSettingsSay(const SettingsStore& settings) {
    setRtfReader(RtfClipboard::Reader(settings.current().useUnicode));
    connect(&settings, &SettingsStore::changed, this,
            [this](const Settings& now) { setRtfReader(RtfClipboard::Reader(now.useUnicode)); });
}

void RichTextEditor::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        emit readOnlyChanged(isReadOnly());
    // QTextEdit hands its own font (the windows' configured one) on to the document; text
    // without a font of its own stays in the normal style's.
    if (event->type() == QEvent::FontChange)
        document()->setDefaultFont(EditorStyleTable::DefaultFont());
}

QMimeData* RichTextEditor::createMimeDataFromSelection() const {
    return SelectionMimeData::Create(textCursor());
}

bool RichTextEditor::canPasteFrom(const QMimeData& source) const {
    return !PasteFormats::Offered(source, hasRtfReader()).isEmpty();
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source && !isReadOnly() && canPasteFrom(*source);
}

void RichTextEditor::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly())
        return;
    // The preferred format decides; only an RTF reader may pass on to the next one.
    for (PasteFormat format : PasteFormats::Offered(*source, hasRtfReader())) {
        const PasteInserter::Result result = insertAs(*source, format);
        if (result == PasteInserter::Result::Refused)
            emit pasteRefused();
        if (result != PasteInserter::Result::Passed)
            return;
    }
}

bool RichTextEditor::pasteAs(const QMimeData& source, PasteFormat format) {
    if (isReadOnly())
        return false;
    if (insertAs(source, format) == PasteInserter::Result::Inserted)
        return true;
    emit pasteRefused();
    return false;
}

PasteInserter::Result RichTextEditor::insertAs(const QMimeData& source, PasteFormat format) {
    PasteInserter inserter(textCursor(), m_rtfReader);
    if (format == PasteFormat::Urls) {
        QStringList files;
        QList<QUrl> links;
        for (const QUrl& url : source.urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
            else
                links << url;
        files = insertRtfFiles(inserter, files);
        if (!files.isEmpty())
            emit filesDropped(files);
        if (links.isEmpty())
            return PasteInserter::Result::Inserted;
        inserter.insertLinks(links);
    } else {
        const PasteInserter::Result result = inserter.insert(source, format);
        if (result != PasteInserter::Result::Inserted)
            return result;
    }
    setTextCursor(inserter.cursor());
    ensureCursorVisible();
    return PasteInserter::Result::Inserted;
}

// Dropped RTF files are read as RTF from the clipboard is; the other files are left to whoever
// handles dropped files.
QStringList RichTextEditor::insertRtfFiles(PasteInserter& inserter, const QStringList& files) {
    QStringList others;
    for (const QString& path : files) {
        if (FileKindOfPath(path) != FileKind::Rtf || !hasRtfReader()) {
            others << path;
            continue;
        }
        const std::optional<QByteArray> rtf = RegularFile::Read(path, kLargestDroppedRtf);
        const bool inserted = rtf && inserter.insertRtf(*rtf) == PasteInserter::Result::Inserted;
        if (!inserted)
            emit pasteRefused();
    }
    return others;
}
