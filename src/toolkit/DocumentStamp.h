#pragma once
// Two workstations, one document. A window that shows a stored document (an order, a shipment,
// a purchase order) keeps a stamp of the stored rows it was filled from: a digest of every value
// of those rows. The document's save reads the same stamp again under the writer lock, before it
// writes anything, and writes nothing when the two differ: another save came in between (at this
// workstation or another, by this program or another writer) and the window's copy would undo
// or repeat it. The window takes its stamp before it reads the rows it shows, so a save that
// lands in between makes its stamp older than what it shows, never newer: at worst one save too
// many is refused, none is let through.
//
// The stamp and its reader are here; each area names the rows of its own documents
// (sales::orderStamp, shipping::shipmentStamp, purchasing::purchaseOrderStamp). A stamp is only
// ever compared with one taken by the same program.
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace toolkit {

class DocumentStamp {
public:
    // No stamp: nothing was loaded (a new document), and a save checks nothing against it.
    DocumentStamp() = default;

    // False for the empty stamp of a new document.
    bool isTaken() const { return !m_digest.isEmpty(); }
    // The document's first row (the order, or the purchase order) was stored when read.
    bool found() const { return m_found; }

    friend bool operator==(const DocumentStamp& a, const DocumentStamp& b) { return a.m_digest == b.m_digest; }
    friend bool operator!=(const DocumentStamp& a, const DocumentStamp& b) { return !(a == b); }

private:
    QByteArray m_digest;
    bool m_found = false;
    friend class StampReader;
};

// One group of the stored rows a stamp covers: the rows of `table` whose `key` column equals
// `match` ("?", or a subquery with one "?"), every column of them but those of `except` ("A, B"),
// in the order of `order` (the columns after `key` of an index that starts with it, so that the
// rows come in the index's order without a sort; none for a table of one row per key); or,
// with `summary`, the one row of those aggregates over them.
struct StampPart {
    const char* table;
    const char* key;
    const char* match = "?";
    const char* order = nullptr;
    const char* summary = nullptr;
    const char* except = nullptr;
};

// The reading of one kind of stamp, its statements made once from its parts. The first part is
// the document's own row (found()).
class StampReader {
public:
    explicit StampReader(const QList<StampPart>& parts);

    // The stamp of the rows stored now; `keys` holds the value of each part's "?", part by part.
    // Throws db::DbError.
    DocumentStamp read(const QSqlDatabase& database, const QVariantList& keys) const;

private:
    QStringList m_sqlite;  // one statement a part
    QString m_postgres;    // one statement, one row a part
};

// The refusal of a save or delete whose document changed since its window was filled, for a
// document named as the user knows it ("order", "shipment", "purchase order"); the window shows
// it titled with its caption.
QString changedElsewhereText(const QString& document);

}  // namespace toolkit
