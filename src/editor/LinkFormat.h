#pragma once

#include <QTextCharFormat>

// A hyperlink is text whose character format holds a target (AnchorHref), drawn underlined in
// the link colour.
namespace LinkFormat {

bool IsLink(const QTextCharFormat& format);
// The format with no link and none of a link's look (a bookmark's name stays).
QTextCharFormat WithoutLink(QTextCharFormat format);

}  // namespace LinkFormat
