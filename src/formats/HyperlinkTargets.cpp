/*
 * Strips line breaks from every hyperlink target in a QTextDocument in two passes: the first walks
 * each fragment of each block and records the range and cleaned target of every anchor whose
 * target would change, the second selects each recorded range with a cursor and merges in a format
 * that sets only the new target.
 */
#include "formats/HyperlinkTargets.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString cleaned(QString target) {
    target.remove(QLatin1Char('\r'));
    target.remove(QLatin1Char('\n'));
    target.remove(QChar::LineSeparator);
    target.remove(QChar::ParagraphSeparator);
    return target;
}

}  // namespace

namespace HyperlinkTargets {

void Clean(QTextDocument& doc) {
    struct Link {
        int position;
        int length;
        QString target;
    };
    // Collected first: changing a format merges fragments under a running iterator.
    QList<Link> links;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString target = cleaned(format.anchorHref());
            // Anchors with no break in their target are not recorded, so such a document gets no
            // format edits at all.
            if (format.isAnchor() && target != format.anchorHref())
                links.append({fragment.position(), fragment.length(), target});
        }
    }
    for (const Link& link : links) {
        QTextCursor cursor(&doc);
        cursor.setPosition(link.position);
        cursor.setPosition(link.position + link.length, QTextCursor::KeepAnchor);
        QTextCharFormat change;
        change.setAnchorHref(link.target);
        cursor.mergeCharFormat(change);
    }
}

}  // namespace HyperlinkTargets
