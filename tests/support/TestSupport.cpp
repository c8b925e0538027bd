/*
 * Opens the database with SQLite, prepares the SQL and steps once, joining the first row's columns
 * with "|" and showing NULL as "<NULL>"; a row of 1, NULL, 'x' reads "1|<NULL>|x". A failed open
 * or prepare gives SQLite's message instead, and a step that yields no row leaves the string
 * empty.
 */
#include "TestSupport.h"

#include <QFile>
#include <QStringList>
#include <sqlite3.h>

namespace orv::test {

QString queryRow(const QString &dbPath, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *query = nullptr;
    QString row;
    if (sqlite3_open(QFile::encodeName(dbPath).constData(), &db) != SQLITE_OK
        || sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &query, nullptr) != SQLITE_OK) {
        row = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (sqlite3_step(query) == SQLITE_ROW) {
        QStringList values;
        for (int column = 0; column < sqlite3_column_count(query); ++column)
            values << (sqlite3_column_type(query, column) == SQLITE_NULL
                           ? QStringLiteral("<NULL>")
                           : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, column))));
        row = values.join(QLatin1Char('|'));
    }
    // These run on every path; SQLite accepts a null statement or handle here.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return row;
}

} // namespace orv::test
