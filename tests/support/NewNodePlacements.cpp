/*
 * Adds the columns and named rows of a QTest data table for placing a new node.
 */
#include "support/NewNodePlacements.h"

#include <QTest>

void AddNewNodePlacementRows(const QStringList& collection) {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("child");
    QTest::addColumn<QString>("shape");
    // With current node 1 and child set, the new node 7 becomes 1's first child, ahead of 4 and 3.
    QTest::newRow("child goes first") << collection << 1 << true << "1(7 4(6) 3) 2 5";
    QTest::newRow("sibling of top-level goes last")
        << collection << 2 << false << "1(4(6) 3) 2 5 7";
    QTest::newRow("sibling of a child") << collection << 4 << false << "1(7 4(6) 3) 2 5";
    QTest::newRow("no current node, child") << collection << 0 << true << "1(4(6) 3) 2 5 7";
    QTest::newRow("empty collection") << QStringList() << 0 << false << "1";
}
