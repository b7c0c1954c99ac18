#pragma once

#include <QFont>
#include <QHash>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <memory>

class QTextCursor;
class QTextDocument;

// What copying a selection puts on the clipboard (or into a drag): the selection as a complete
// document in the program's own format with its pictures' original bytes, as RTF (text/rtf and
// application/rtf, the same document through RtfWriter), as HTML, as text; a
// selection of one picture also as that picture. The formats are made only when asked for, so
// selecting with the mouse (which hands the selection to the system on X11) stays cheap.
class SelectionMimeData final : public QMimeData {
    Q_OBJECT
public:
    // The selection of cursor; null when nothing is selected.
    static SelectionMimeData* Create(const QTextCursor& selection);

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    explicit SelectionMimeData(const QTextCursor& selection);
    QByteArray documentStream() const;
    // The selection as a document of its own, with its pictures' bytes.
    std::unique_ptr<QTextDocument> selectionDocument() const;

    QTextDocumentFragment m_fragment;
    QFont m_defaultFont;
    QHash<QString, QByteArray> m_pictures;  // the selected pictures' bytes by name
    QString m_text;
    QString m_pictureType;  // image/png ... when the selection is one picture
    QByteArray m_pictureBytes;
    mutable QByteArray m_stream;
    mutable QByteArray m_rtf;
    mutable QString m_html;
};
