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
// index gives in its order keeps every page quick however far the reading has come. A page
// after the first reads the rest of the rows that share the last row's first key term, then
// those with a later first term: two statements whose conditions the planners estimate well.
#include "db/Database.h"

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

    // The connection the pages are read on, and how its results are taken (a reader on a
    // connection of its own streams them).
    const QSqlDatabase& database() const { return m_database; }
    void readOn(const QSqlDatabase& database, Fetch fetch)
    {
        m_database = database;
        m_fetch = fetch;
    }

    // The rows not read yet as pages of their own, one for each part left: the first goes on
    // from where these pages are, the others start at their part's beginning. Read one after
    // another they give the rows these pages would.
    QList<KeyedPages> eachPartLeft() const;
    // Such pages read one after another as one (on the first's connection); only the first
    // may be under way.
    static KeyedPages oneAfterAnother(const QList<KeyedPages>& pages);

    // The statement of a whole part, with its values (for measuring the bare statement).
    static QString wholeStatement(const KeyedPart& part);

    // The page cache, in KiB, of a connection of its own that reads these pages on SQLite (0:
    // the engine's default), for statements that seek each row's partners all over other
    // indexes: in the default cache their pages would be read from the file again and again.
    int readerCacheKiB() const { return m_readerCacheKiB; }
    void setReaderCacheKiB(int kib) { m_readerCacheKiB = kib; }

private:
    QSqlDatabase m_database;
    Fetch m_fetch = Fetch::Whole;
    int m_readerCacheKiB = 0;
    QList<KeyedPart> m_parts;
    qsizetype m_part = 0;
    QVariantList m_last;  // the key of the last row read in the current part; empty at its start
};

// The rows of `table` (written `alias` in the statement, keyed by its ID) whose `reference`
// column names no row of `party` by its ID, or a row of it that `partyCondition` (on the
// party's columns; empty: none) picks: an empty reference, one below the party's lowest ID,
// above its highest or in a gap that deleted rows left, and the IDs picked, each found through
// an index of the reference without a look at the other rows. Very many gaps are stepped
// through instead, one seek each. Adds its values to `params`.
QString missingReference(const QSqlDatabase& database, const QString& table, const QString& alias,
                         const QString& reference, const QString& party, QVariantList& params,
                         const QString& partyCondition = {});

// The key of rows joined to their party (written `alias`) in the order of the party's name as
// nameOrder gives it: the name, then the party's ID while no two parties share a name, so that
// an index of the name and ID gives the order and each party's rows come together; rows of
// parties sharing a name are ordered together by the rest of the key.
QStringList partyNameKey(const QSqlDatabase& database, const QString& party, const QString& alias);

// A part keyed by partyNameKey (its rows all with a named party) cut into at most `pieces`
// parts by ranges of the name, each holding about as many of the parties, in the key's order:
// rows of one name stay in one piece. Read one after another they give the part's rows; each
// may be read on a connection of its own, at the same time as the others.
QList<KeyedPart> byPartyNameRanges(const QSqlDatabase& database, const KeyedPart& part, const QString& party, int pieces);

}  // namespace db
