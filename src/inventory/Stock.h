#pragma once
// Stock per item and location: the item navigator's stock rows and the open sales and
// purchase lines of one item; the adjustment window's rows, its save, and the barcode counts
// it loads. Each throws db::DbError when the database fails.
#include "db/KeyedPages.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace grid {
class GridRowSource;
}

namespace inventory {

// ---- Item navigator ----

struct StockCriteria {
    std::optional<qint64> locationId;
    std::optional<qint64> itemId;
    QString nameContains;  // empty: any; "%" and "_" keep their LIKE meaning
};
// The stock grid's twelve columns per item and location: Item, Description, Location,
// Qty On Hand, Spoken For, On Order, Avail, Landed Cost, Distributor, Wholesale and Retail
// Price, ID. Rows whose three counters are all 0 (NULL as 0) are left out, and so are items
// without stock rows. Inactive items are listed. Ordered by item name, item ID, location name.
const QStringList& stockHeaders();
// Read as the grid fills.
std::unique_ptr<grid::GridRowSource> navigatorStockRows(const QSqlDatabase& database, const StockCriteria& criteria);
// That search as the parts it is read in (for measuring the bare statements).
QList<db::KeyedPart> navigatorStockParts(const QSqlDatabase& database, const StockCriteria& criteria);

// The item's open sales lines: ID, Order, Customer, Phone, Order Date, Ship Date, Qty Open,
// Status, Sales Type, Sales Rep, Memo; lines through OrderItems.ItemID whose open quantity is
// not 0, of orders that are not "Void".
const QStringList& salesLineHeaders();
QList<QStringList> openSalesLines(const QSqlDatabase& database, qint64 itemId);

// The item's lines on "Open" purchase orders, fully received ones included: PO, Vendor,
// Qty Open, Order Date, Ship Date, ETA, Status, Ship Location.
const QStringList& purchaseLineHeaders();
QList<QStringList> openPurchaseLines(const QSqlDatabase& database, qint64 itemId);

// ---- Inventory adjustments ----

// The adjustment grid's rows of a location: every active item (Inactive <> 1) by name, as
// Item, Qty On Hand (0 without a stock row), "0", "0", ID, Description, Category.
const QStringList& adjustmentHeaders();
QList<QStringList> adjustmentRows(const QSqlDatabase& database, qint64 locationId);

struct Adjustment {
    qint64 itemId = 0;
    double quantity = 0;  // the change of the on-hand quantity
};

struct CountedItem {
    qint64 itemId = 0;
    QString itemName;
    double quantity = 0;  // all scan rows of the item summed
    friend bool operator==(const CountedItem&, const CountedItem&) = default;
};

// A barcode count as a window applied it: its date and its items as read then.
struct LoadedCount {
    QDate date;
    QList<CountedItem> items;
};

// Saves an adjustment in one transaction: for each change that is not 0, adds it to the
// on-hand quantity stored now at the location (adding the stock row when there is none) and
// logs it in Adjustments (date, notes, enteredBy). With no location (0) no counter or log is
// written. When a count is given, deletes that count's scan rows; but first, under the writer
// lock, reads the count's items again, and when they are no longer those the window applied
// (scans added or changed since, or the count saved at another workstation meanwhile) writes
// nothing and answers false: the scans would go unapplied, or be applied twice.
bool saveAdjustments(const QSqlDatabase& database, qint64 locationId, const QList<Adjustment>& adjustments, const QDate& date,
                     const QString& notes, const QString& enteredBy, const std::optional<LoadedCount>& count);

// ---- Barcode counts ----

// Every count date of the scan table, in order.
QList<QDate> countDates(const QSqlDatabase& database);

// The count's items, by name, each item once.
QList<CountedItem> countedItems(const QSqlDatabase& database, const QDate& countDate);

}  // namespace inventory
