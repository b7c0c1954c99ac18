/*
 * Reports whether a secret's bytes can be found in a collection file. It looks first in the raw
 * file bytes, and then at every column of every row of every table, taken as stored and as zlib
 * data inflated at offset 4 or 0. A file that cannot be opened also counts as holding the secret.
 * The search stops at the first hit.
 */
#include "support/SecretSearch.h"

#include <zlib.h>
#include <QFile>
#include <QStringList>

#include "store/SqliteDb.h"
#include "store/Statement.h"

namespace {

// As much of the zlib stream at offset as inflates; empty when none does.
QByteArray inflateFrom(const QByteArray& blob, qsizetype offset) {
    // An offset at or past the end leaves nothing to inflate.
    if (blob.size() <= offset)
        return QByteArray();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blob.constData() + offset));
    stream.avail_in = uInt(blob.size() - offset);
    QByteArray out;
    char buffer[65536];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        // Output is kept even when inflate stops with an error, so a damaged or cut stream still
        // yields the bytes decoded before the fault.
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    } while (rc == Z_OK && stream.avail_out == 0);
    inflateEnd(&stream);
    return out;
}

QStringList tablesOf(SqliteDb& db) {
    // The table names are read from sqlite_master, the file's own catalogue.
    Statement st = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
    QStringList names;
    while (st.step()) names << st.columnText(0);
    return names;
}

bool anyBlobHolds(SqliteDb& db, const QString& table, const QByteArray& secret) {
    // Table names come from the file's own catalogue, quoted.
    const QByteArray sql = "SELECT * FROM \"" + table.toUtf8().replace('"', "\"\"") + '"';
    Statement count = db.prepare("SELECT count(*) FROM pragma_table_info(?1)");
    count.bind(1, table);
    const int columns = count.step() ? count.columnInt(0) : 0;
    Statement st = db.prepare(sql.constData());
    while (st.step()) {
        for (int column = 0; column < columns; ++column) {
            const QByteArray value = st.columnBlob(column);
            // Offset 4 skips a stored body's length prefix, and offset 0 covers a bare zlib
            // stream; a value that does not inflate adds nothing.
            if (value.contains(secret) || inflateFrom(value, 4).contains(secret) ||
                inflateFrom(value, 0).contains(secret))
                return true;
        }
    }
    return false;
}

}  // namespace

bool CollectionFileHolds(const QString& dataFile, const QByteArray& secret) {
    QFile file(dataFile);
    // A file that fails to open returns true here, before any database is opened.
    if (!file.open(QIODevice::ReadOnly) || file.readAll().contains(secret))
        return true;
    SqliteDb db(dataFile, SqliteDb::Mode::ReadOnly);
    for (const QString& table : tablesOf(db))
        if (anyBlobHolds(db, table, secret))
            return true;
    return false;
}
