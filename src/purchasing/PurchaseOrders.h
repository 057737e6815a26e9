#pragma once
// Purchase orders as stored: the lists and look-ups of the purchase order window, the save of
// an order with its lines, receipt, closing check, landed cost and stock posting, the barcode
// scans, and the navigator's search. Plain functions over a connection; the windows call them.
//
// A line is the twelve cell texts of the line grid, in its column order:
//   0 line number, 1 item name, 2 vendor part number, 3 ordered, 4 received, 5 price each,
//   6 price ext., 7 cubes each, 8 cubes ext., 9 weight each, 10 weight ext., 11 item ID.
#include "db/KeyedPages.h"
#include "parties/Address.h"
#include "toolkit/DocumentStamp.h"
#include "toolkit/EntryWindow.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace grid {
class GridRowSource;
}

namespace purchasing {

using Line = QStringList;

enum Column {
    ColRow = 0, ColItem, ColPartNo, ColQty, ColReceived, ColPriceEach, ColPriceExt,
    ColCubesEach, ColCubesExt, ColWeightEach, ColWeightExt, ColItemID, ColumnCount
};

inline const QString StatusOpen = QStringLiteral("Open");
inline const QString StatusClosed = QStringLiteral("Closed");
inline const QString StatusVoid = QStringLiteral("Void");

// ---- Lists and look-ups of the window ----

QList<toolkit::ListEntry> vendorList(const QSqlDatabase& db);
QList<toolkit::ListEntry> locationList(const QSqlDatabase& db);
QStringList stateList(const QSqlDatabase& db);
QStringList kitList(const QSqlDatabase& db);
// The vendor's items whose Inactive is not 1 (a NULL flag leaves the item out too), by name.
QList<toolkit::ListEntry> vendorItems(const QSqlDatabase& db, qint64 vendorId);

// What a new line takes from the item and the vendor's record of it.
struct ItemFill {
    QString cubes, weight, partNumber, cost;
};
std::optional<ItemFill> itemFill(const QSqlDatabase& db, qint64 itemId, qint64 vendorId);

// The names of the kit's active items whose Item.Vendor is the vendor's name, by name.
QStringList kitItemNames(const QSqlDatabase& db, const QString& kitName, const QString& vendorName);

// The stored header as the window opens it: each value as text ("" for NULL).
struct StoredHeader {
    QString status, vendorId, id, eta, locationId;
    parties::Address shipTo;  // ShipToAddress1 ... ShipToZip
    QString memo, trackNumber, freight, misc;
    QDate poDate, shipDate;
};
std::optional<StoredHeader> readHeader(const QSqlDatabase& db, qint64 poId);

// The stamp of the stored order (toolkit/DocumentStamp.h): its PurchaseOrder row and its
// PurchaseOrderItems. found() when its row is stored.
toolkit::DocumentStamp purchaseOrderStamp(const QSqlDatabase& db, qint64 poId);

// The stored lines in Row order, extensions computed as quantity x each.
QList<Line> readLines(const QSqlDatabase& db, qint64 poId);

// ---- Numbers of the window ----

// Every cell and box is read as a number box is (text::numberOrZero): text that is no
// number counts as 0.

// Quantity x each of a line (columns 3 and 5, 7, 9).
void recomputeExtensions(Line& line);

struct Totals {
    QString cubes, weight, subTotal, total;
};
Totals computeTotals(const QList<Line>& lines, const QString& freight, const QString& misc);

// (freight + misc) / total cubes when the total cubes is above 0, else 0.
double costPerCube(const QString& freight, const QString& misc, const QString& totalCubes);
// The landed cost question for that cost per cube.
QString landedCostQuestion(double costPerCube);

// ---- The save ----

struct Scan {
    QVariant poId, itemNumber, item, received;  // as read, to delete exactly the rows read
};

// The stored lines of an opened order are known by their numbers: receipt history rows and
// barcode scans name the line they were recorded for by its number. `copy` holds each stored
// line as loaded, under the number it is stored with; `lines` starts with those same lines in
// the same order, under the numbers they are saved with (a removal earlier in the order moves
// the later ones up), then the lines added since; `deleted` holds the removed stored lines
// under their stored numbers.
struct SaveInput {
    QString poNumber;            // empty for a new order or a copy
    QString orgPO;               // the number as opened; empty for a new order or a copy
    QString status;              // "Open", "Closed" or "Void"; a new order saves "Open"
    qint64 vendorId = 0;
    qint64 locationId = 0;
    QString originalLocationId;  // the location the order had when opened
    QDate poDate, shipDate;
    QString eta, trackNumber;
    parties::Address shipTo;     // ShipToAddress1 ... ShipToZip, each written only when filled
    QString memo;
    QString freight, misc, subTotal, total, totalCubes, totalWeight;
    QList<Line> lines;           // as saved
    QList<Line> copy;            // as loaded (stored lines still on the order), stored numbers
    QList<Line> deleted;         // stored lines removed since opening, stored numbers
    bool updateLandedCost = false;
    bool scansLoaded = false;
    QList<Scan> scans;           // the scans merged into the lines
    QString userName;
    QDate today;
    // The stored order as the window was filled from it; none for a new order or a copy.
    toolkit::DocumentStamp loaded;
};

struct SaveResult {
    qint64 poId = 0;
    qint64 receiptNumber = 0;  // 0: no receipt recorded
    bool closed = false;       // the closing check stored "Closed"
    bool changed = false;      // the stored order is no longer as loaded; nothing was written
    // The stored number of a removed line that has receipts or scans recorded under it now;
    // nothing was written. 0 otherwise.
    qint64 removedLineWithReceipts = 0;
};

// Stores the order in one transaction: header, lines, receipt, closing check, landed cost
// (when asked), stock posting and the merged scans deleted, each table written with one
// statement for all the lines. All or nothing; throws DbError.
// An opened order whose row is gone is refused (DbError) and nothing is written. So is one
// that is no longer as in.loaded says the window was filled (SaveResult::changed): the lines
// taken back and the receipt are computed from what the window loaded, and another save in
// between would be undone or counted twice. Without a stamp this is not checked. A removed
// line that has receipt history or scans under its number is refused too
// (SaveResult::removedLineWithReceipts): they would be left naming no line, or the line that
// takes its number. The receipt history and the scans of the stored lines whose number changed
// move to their new numbers.
SaveResult savePurchaseOrder(const QSqlDatabase& db, const SaveInput& in);

// The numbers of a save with their values, for the range check (schema::firstOutOfRange):
// the order's charges and totals, and a line's quantities, prices and extensions.
QList<schema::NumberValue> numberValues(const SaveInput& in);
QList<schema::NumberValue> lineNumberValues(const Line& line);

// The pieces of the save, each run inside the save's transaction.
qint64 writeReceipt(const QSqlDatabase& db, qint64 poId, const QList<Line>& lines, const QList<Line>& copy,
                    const QDate& today);
bool checkOrderClosed(const QSqlDatabase& db, qint64 poId, const QString& status, const QList<Line>& lines);
// Each line's item costs its price each plus its cubes (none recorded: 0) times the cost per
// cube; what it cost before moves to LandedCostPrev. An item on several lines ends as its last
// line leaves it, as if the lines were applied one after another.
void updateLandedCost(const QSqlDatabase& db, const QList<Line>& lines, double costPerCube);
void updateInventory(const QSqlDatabase& db, const SaveInput& in, qint64 poId);

// The first of the order's line numbers given under which receipt history or barcode scans are
// recorded; 0 when there are none.
qint64 firstLineWithReceipts(const QSqlDatabase& db, qint64 poId, const QList<qint64>& rows);

// ---- Barcode scans ----

QList<Scan> readScans(const QSqlDatabase& db, qint64 poId);
// Deletes one stored row for each scan given (scans written since stay), in one statement.
void deleteScans(const QSqlDatabase& db, const QList<Scan>& scans);

// ---- The navigator ----

struct SearchCriteria {
    std::optional<qint64> vendorId;
    QString status;                  // empty: any
    bool useDates = false;
    QDate startDate, endDate;
    QString poNumber;                // empty: any; not a whole number finds nothing
};
// PO Number, Vendor, PO Date, Ship Date, ETA, Track #, Status, Total, Location, Cubes, Weight
// of the orders that meet the criteria, by vendor name, then number, read as the grid fills.
std::unique_ptr<grid::GridRowSource> searchPurchaseOrders(const QSqlDatabase& db, const SearchCriteria& criteria);
// That search as the parts it is read in (for measuring the bare statements).
QList<db::KeyedPart> searchParts(const QSqlDatabase& db, const SearchCriteria& criteria);
QList<QStringList> storedLineRows(const QSqlDatabase& db, qint64 poId);

}  // namespace purchasing
