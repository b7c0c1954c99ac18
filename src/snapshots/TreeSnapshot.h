#pragma once

#include <QImage>

class QTreeView;

// A 16-bit picture of the tree as it is displayed, branches open or closed as on screen. A tree
// that needs no scrolling gives its client area as it stands. A longer one is stitched from
// its client area scrolled one row at a time from the top: of each screen, read from its point
// (2, 2), a band R pixels high (R = client height / rows per page + 1, the division truncated)
// goes below the previous one, and the last page goes whole below the last band. The picture
// is as big as those pieces, so every pixel of it is painted once. The tree stays scrolled to
// its last page. A null picture when none of that size can be made.
QImage TakeTreeSnapshot(QTreeView& tree);
