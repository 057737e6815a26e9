#pragma once
// A long result read a page at a time, in a fixed order. Each page is a statement of its own
// that starts after the last row of the page before it (by the values of its ordering key), so
// nothing stays open on the connection between pages: other windows read and save in between
// on both engines, no snapshot is held and no writer waits for the reader. A row that a save
// changes before its page is read shows as saved.
//
// The result may be made of parts read one after another (rows of one kind first, then the
// rest), each with its own key. A key is a list of expressions, ascending, the last one unique
// within its part; an expression that may be NULL is written with " NULLS FIRST" after it (its
// NULLs come first on both engines). The database plans each page for itself, so a key that an
// index gives in its order keeps every page quick however far the reading has come.
#include "shell/db/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace db {

struct KeyedPart {
    QString columns;        // the columns read, as after SELECT
    QString from;           // the tables and joins, as after FROM
    QStringList where;      // conditions, joined by AND
    QVariantList params;    // the values of the conditions, in order
    QStringList key;        // the ordering key
};

class KeyedPages {
public:
    KeyedPages(const QSqlDatabase& database, QList<KeyedPart> parts);

    // Runs the next page of at most `limit` rows (0: every row left) and calls `row` with each;
    // its first columns are those of the part, then come the key's. Throws DbError. False once
    // every row has been read.
    bool next(int limit, const std::function<void(const RowView&)>& row);
    bool atEnd() const { return m_part >= m_parts.size(); }

    // The statement of a whole part, with its values (for measuring the bare statement).
    static QString wholeStatement(const KeyedPart& part);

private:
    QSqlDatabase m_database;
    QList<KeyedPart> m_parts;
    qsizetype m_part = 0;
    QVariantList m_last;  // the key of the last row read in the current part; empty at its start
};

}  // namespace db
