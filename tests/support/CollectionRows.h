#pragma once

#include <QString>
#include <QStringList>

// Every row of tables Node and Access as text, in ID order, with blobs by their digest: two
// collections hold the same data exactly when these lists are equal.
QStringList CollectionRows(const QString& dataFile);
