#pragma once

#include <QByteArray>
#include <QList>
#include <QTextCursor>
#include <QUrl>
#include <functional>

#include "editor/PasteFormats.h"

class QImage;
class QMimeData;
class QTextDocument;

// Inserts mime data at a cursor in one chosen format, as one undo step. Each payload is read
// and checked completely before the document is touched, so a damaged one inserts nothing.
class PasteInserter {
public:
    // Reads RTF bytes into an empty document at the cursor (pictures through
    // DocumentStream::AddPicture on that document); false when it cannot.
    using RtfReader = std::function<bool(const QByteArray&, QTextCursor&)>;
    enum class Result { Inserted, Refused, Passed };  // Passed: the RTF reader declined

    PasteInserter(QTextCursor cursor, RtfReader rtfReader);

    Result insert(const QMimeData& source, PasteFormat format);
    // The cursor after the insertion.
    const QTextCursor& cursor() const { return m_cursor; }

    // Removes the empty paragraph at position when a paragraph outside any table follows it:
    // a fragment of whole paragraphs inserted into an empty one starts a paragraph of its own,
    // and the empty one would stay behind.
    static void RemoveEmptyBlockAt(QTextCursor cursor, int position);

    // Inserts the URLs as hyperlinks whose texts are the URLs (only web and mail addresses link;
    // others are inserted as text).
    void insertLinks(const QList<QUrl>& urls);
    // RTF bytes, from the clipboard or a dropped file.
    Result insertRtf(const QByteArray& rtf);

private:
    Result insertDocument(const QByteArray& stream);
    Result insertHtml(const QString& html);
    // Inserts a whole document read from the clipboard, its pictures with it.
    Result insertContent(QTextDocument& pasted);
    Result insertEncodedPicture(const QByteArray& bytes, const QString& mimeType);
    Result insertPicture(const QImage& image);
    Result insertText(QString text);
    void insertPictureNamed(const QString& name);
    // Runs edit on the cursor between beginEditBlock and endEditBlock, the selection replaced.
    void edit(const std::function<void(QTextCursor&)>& edit);

    QTextCursor m_cursor;
    QTextDocument& m_document;
    RtfReader m_rtfReader;
};
