#pragma once
// The repair and upkeep commands of the database maintenance window, as plain functions over
// a connection: order line costs from the item costs, line item names from the items, the
// spoken-for and on-order counters rebuilt from the open lines, the invoice and packing slip
// numberings advanced by one, the fixed order status repair, and the database backup.
//
// Every command that writes runs in one transaction (all or nothing) and is set-based: a fixed
// number of statements whatever the amount of data. They throw db::DbError, having changed
// nothing.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

namespace app {

// Order lines of orders dated from start through end (both days included) get the cost of
// their item: orders of the sales type "Container" its FactoryCost, "Regular" its LandedCost;
// CostExt = that cost times the line's Quantity. Lines of other sales types, and lines whose
// item is missing, are left alone.
void ApplyOrderItemCosts(const QSqlDatabase& database, const QDate& start, const QDate& end);

// Every order and shipment line whose item exists gets the item's current name.
void FixItemNames(const QSqlDatabase& database);

// SpokenFor of every ItemLocation row = the sum of Quantity less Shipped over the lines of
// orders whose status is set and not "Void", per the order's location and the line's item
// (no date limit; Shipped as stored); 0 where the pair has none. A line with an empty
// Quantity or Shipped adds nothing; lines without item or location are left out. A pair with a
// sum other than 0 and no ItemLocation row gets one holding its item, location and SpokenFor.
void RebuildSpokenFor(const QSqlDatabase& database);
// The same for OnOrder, over the lines of purchase orders whose status is set and not "Void",
// per the purchase order's ship-to location and the line's item, summing Quantity less
// Received.
void RebuildOnOrder(const QSqlDatabase& database);

// Makes the next invoice (packing slip) number one higher: a row is added and deleted again in
// one transaction, so the identity advances and no row is left. Returns the number used up.
qint64 AdvanceInvoiceNumber(const QSqlDatabase& database);
qint64 AdvancePackingSlipNumber(const QSqlDatabase& database);

// The fixed repair of order statuses: recalculates the order recalculatedOrderId (when it
// exists and is not "Void"), then sets "Void" on every order of voidedOrderIds, in one
// transaction.
void RepairOrderStatuses(const QSqlDatabase& database, qint64 recalculatedOrderId, const QList<qint64>& voidedOrderIds);

// ---- Backup ----

// A backup that could not be written; the message says why (never holding a password).
class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString message() const { return QString::fromUtf8(what()); }
};

// The backup target of settings.ini ([Backup] Target), a path relative to the program folder
// or absolute; empty when none is set.
QString BackupTarget();

// The file a backup made at that moment is written to: the target's name with the date and
// time before its suffix ("backups/OrderData.bak" gives "backups/OrderData_20240105_153000.bak"),
// and a number after them when that file exists already. Earlier backups stay.
QString BackupFileName(const QString& target, const QDateTime& when);

// A consistent copy of a SQLite database, written by the engine into file, which must not
// exist or be empty: rows of transactions still open at other connections are not in it.
// The backup and the upload both copy this way. Throws db::DbError.
void CopySQLiteDatabase(const QSqlDatabase& database, const QString& file);

// Creates a new, empty file that only its owner can read and write, for a copy of the database
// to be written into (the copies hold password hashes and all business data). An earlier file
// of that name is replaced. Returns the reason when it cannot, an empty text otherwise.
QString CreateOwnerOnlyFile(const QString& file);

// Backs up the whole database into a new file named after the target (BackupFileName),
// readable by its owner only, and returns its path. SQLite: a copy of the database file made
// by the engine. PostgreSQL: a pg_dump archive (custom format) of the connection's schema, run
// without a shell; the password reaches it only through its environment. A failure removes the
// partial file and throws BackupError.
QString BackupDatabase(const QSqlDatabase& database, const QString& target,
                       const QDateTime& when = QDateTime::currentDateTime());

}  // namespace app
