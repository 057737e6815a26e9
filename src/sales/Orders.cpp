/*
 * Stores, reads and deletes sales orders with SQL on the caller's connection, and supplies the
 * pick lists and item values that go with them. A save collects column names and values side by
 * side, takes the writer lock, checks stamp, customer and shipped lines, and only then writes
 * header and lines; the status recalculation and the rebilling of repriced shipments follow before
 * the commit. The stamp taken when an order was loaded comes back with a save or delete, which
 * compares it under the lock with the rows stored now.
 */
#include "sales/Orders.h"

#include "sales/OrderStatus.h"
#include "db/Database.h"
#include "text/Numbers.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <stdexcept>

namespace sales {

namespace {

const QString kVoid = QStringLiteral("Void");

// A text as stored: never NULL.
QString stored(const QString& text)
{
    // Qt binds a null QString as SQL NULL and an empty one as '', so a text that was never set is
    // turned into an empty one here.
    return text.isNull() ? QStringLiteral("") : text;
}

// Zero and negative IDs both become NULL, typed as an integer, so "none" never reaches a reference
// column as 0.
QVariant idOrNull(qint64 id)
{
    return id > 0 ? QVariant(id) : db::nullInt();
}

// An absent number becomes NULL, while a 0 that was entered stays 0: a line with an empty price
// and a line priced 0 remain different in the table.
QVariant numberOrNull(const std::optional<double>& value)
{
    return value ? QVariant(*value) : db::nullNumber();
}

// The header's text columns in the order of the save, with their values.
QList<schema::FieldValue> headerTexts(const OrderHeader& h)
{
    // Both the width check (headerTextValues) and the save (headerColumns) take their texts from
    // this list, so a column added here is checked and written without further changes.
    QList<schema::FieldValue> values;
    values.append({QStringLiteral("OrderNumber"), h.orderNumber});
    values.append({QStringLiteral("ShipMethod"), h.shipMethod});
    values.append({QStringLiteral("Status"), h.status});
    values << parties::documentAddressFields().prefixed(QStringLiteral("BillTo")).texts(h.billTo)
           << parties::documentAddressFields().prefixed(QStringLiteral("ShipTo")).texts(h.shipTo);
    values.append({QStringLiteral("Memo"), h.memo});
    return values;
}

// Every column a save writes from the window, in order, with its value.
void headerColumns(const OrderHeader& h, QStringList& columns, QVariantList& values)
{
    // Columns and values are matched by position alone: whatever is appended to one list must be
    // appended to the other at the same place. saveOrder has already put the edit stamp in both,
    // so these come after it.
    columns << QStringLiteral("OrderDate") << QStringLiteral("RequestedShipDate") << QStringLiteral("CustomerID")
            << QStringLiteral("TermsID") << QStringLiteral("SalesRepID");
    // An invalid date is bound as a null value of the date type, which stores NULL and still tells
    // the driver the column's type.
    values << (h.orderDate.isValid() ? QVariant(h.orderDate) : QVariant(QMetaType(QMetaType::QDate)))
           << (h.requestedShipDate.isValid() ? QVariant(h.requestedShipDate) : QVariant(QMetaType(QMetaType::QDate)))
           << idOrNull(h.customerId) << idOrNull(h.termsId) << idOrNull(h.salesRepId);
    for (const schema::FieldValue& text : headerTexts(h)) {
        columns << text.column;
        values << stored(text.value);
    }
    columns << QStringLiteral("Taxable") << QStringLiteral("Freight") << QStringLiteral("Miscellaneous")
            << QStringLiteral("Tax") << QStringLiteral("SubTotal") << QStringLiteral("Total");
    // Freight, miscellaneous and tax are written as they stand; only the two sums are rounded to
    // two decimals here.
    values << (h.taxable ? 1 : 0) << h.freight << h.miscellaneous << h.tax << text::roundHalfEven(h.subTotal, 2)
           << text::roundHalfEven(h.total, 2);
}

// The order here is the order of lineValues in saveOrder. These are 18 columns, which the insert
// there meets with one "?" and 17 repeats; a new column needs a change in all three places.
const QString kLineColumns = QStringLiteral(
    "OrderID, Row, ItemName, ItemDescription, Quantity, Shipped, PriceEach, PriceExt, Status, PONumber, JobNumber, "
    "ItemID, CostEach, CostExt, WeightEach, WeightExt, CubesEach, CubesExt");

// Two quantities closer than this are the same (REAL on SQLite; both engines keep four decimals).
constexpr double kSameQuantity = 0.00005;

// Would the lines saved remove, renumber, give another item to, or order less than it has
// shipped, a stored line that has shipped something? Shipment lines point at an order line by
// its number, and name its item, so such a line stays under its number as the line it was
// loaded as, with its item, and is never lowered below what its shipment lines hold of it as
// stored now (a line stored below that already may keep its quantity or be raised). Shipment
// lines of quantity 0 (every shipment stores one per line) bind nothing. The lines that shipment
// lines hold, of quantity 0 too, whose price the save gives another value are added to
// `repriced` with the price stored before: once the lines are written, their shipments are billed
// again (rebillShipments) where the price stored differs.
SaveResult checkShippedLines(const QSqlDatabase& database, qint64 orderId, const QList<OrderLine>& lines,
                             ShippedLine* refused, QHash<int, double>& repriced)
{
    // Only lines still under the number they were loaded with count as kept. A line loaded as 3
    // and now numbered 2 is missing here, as is a new line put in the place of a deleted one,
    // since its storedRow is 0. The pointers refer into `lines`, which outlives the map.
    QHash<int, const OrderLine*> kept;
    for (const OrderLine& line : lines)
        if (line.storedRow > 0 && line.row == line.storedRow)
            kept.insert(line.row, &line);
    // Each line that shipment lines hold, with its shipped sum, how many of them ship some of it,
    // and the item and price it is stored with.
    QSqlQuery shipped = db::exec(
        database,
        QStringLiteral("SELECT si.Row, SUM(si.Qty), SUM(CASE WHEN si.Qty <> 0 THEN 1 ELSE 0 END), MIN(oi.ItemID), "
                       "MIN(oi.ItemName), MIN(COALESCE(oi.Quantity, 0)), MIN(oi.PriceEach) "
                       "FROM ShipmentItems si "
                       "LEFT JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.Row = si.Row "
                       "WHERE si.OrderID = ? GROUP BY si.Row ORDER BY si.Row"),
        {orderId});
    // Rows come in ascending order, so with several offending lines the lowest number decides the
    // result and is the one reported.
    while (shipped.next()) {
        const int row = int(db::toId(shipped.value(0)));
        const OrderLine* line = kept.value(row);
        // An empty price bills as 0, as the shipment window reads it.
        const double priceBefore = db::toNumber(shipped.value(6));
        // The count, not the sum, tells whether anything was shipped: shipment lines of 5 and -5
        // add up to 0 but count as 2, so that line still may not be removed or renumbered.
        if (db::toId(shipped.value(2)) == 0) {
            // Held by shipment lines of quantity 0 only: bound to nothing but its price.
            if (line && line->priceEach.value_or(0) != priceBefore)
                repriced.insert(row, priceBefore);
            // Such a line may be removed, renumbered or given another item, so the checks below
            // are passed over.
            continue;
        }
        // This result leaves `refused` untouched; only the item and quantity refusals below fill
        // it.
        if (!line)
            return SaveResult::ShippedLineMoved;
        const double sum = db::toNumber(shipped.value(1));
        // Another name, or another item of the same name (an ID where both lines have one).
        const qint64 storedItem = db::toId(shipped.value(3));
        // The IDs are compared only when both are known. A stored line without an item ID is
        // therefore judged by its name alone.
        const qint64 lineItem = db::toId(line->itemId);
        const bool otherItem = line->itemName != db::toText(shipped.value(4)) ||
                               (storedItem != 0 && lineItem != 0 && lineItem != storedItem);
        // The item is tested before the quantity, so a line that fails both is reported as
        // ShippedItemChanged. With a shipped sum of practically 0 the item may change.
        SaveResult result = SaveResult::Updated;
        if (otherItem && std::abs(sum) >= kSameQuantity)
            result = SaveResult::ShippedItemChanged;
        else if (const double quantity = line->quantity.value_or(0);
                 quantity < sum - kSameQuantity && quantity < db::toNumber(shipped.value(5)) - kSameQuantity)
            result = SaveResult::ShippedQuantityBelow;  // lowered below it; one stored below it may stay
        if (result != SaveResult::Updated) {
            if (refused)
                *refused = {row, sum};
            return result;
        }
        // The price is compared exactly, without a tolerance, and an empty price equals a stored 0
        // or NULL. The old price is kept because the stored line is about to be deleted and
        // rebillShipments needs it.
        if (line->priceEach.value_or(0) != priceBefore)
            repriced.insert(row, priceBefore);
    }
    return SaveResult::Updated;
}

}  // namespace

Address StoredOrder::address(const QString& prefix) const
{
    Address address;
    // The prefix turns the shared address fields into this block's column names; the callback goes
    // through value(), which lowers the name to match the keys loadOrder stores.
    parties::documentAddressFields().prefixed(prefix).read(address, [this](const QString& column) { return value(column); });
    return address;
}

QList<schema::FieldValue> headerTextValues(const OrderHeader& header)
{
    return headerTexts(header);
}

// These are the text columns among kLineColumns. A text column added there has to be added here
// too, or its width goes unchecked.
QList<schema::FieldValue> lineTextValues(const OrderLine& line)
{
    return {{QStringLiteral("ItemName"), line.itemName},   {QStringLiteral("ItemDescription"), line.description},
            {QStringLiteral("Status"), line.status},       {QStringLiteral("PONumber"), line.poNumber},
            {QStringLiteral("JobNumber"), line.jobNumber}};
}

// The sums are given as the header holds them, before the rounding that headerColumns applies.
QList<schema::NumberValue> headerNumberValues(const OrderHeader& header)
{
    return {{QStringLiteral("Freight"), header.freight}, {QStringLiteral("Miscellaneous"), header.miscellaneous},
            {QStringLiteral("Tax"), header.tax},         {QStringLiteral("SubTotal"), header.subTotal},
            {QStringLiteral("Total"), header.total}};
}

// Pointers to the optionals let one loop skip the empty ones; a value of 0 is present and is
// therefore included.
QList<schema::NumberValue> lineNumberValues(const OrderLine& line)
{
    QList<schema::NumberValue> values;
    const QPair<const char*, const std::optional<double>*> numbers[] = {
        {"Quantity", &line.quantity}, {"Shipped", &line.shipped}, {"PriceEach", &line.priceEach}, {"PriceExt", &line.priceExt}};
    for (const auto& [column, value] : numbers)
        if (*value)
            values.append({QLatin1String(column), **value});
    return values;
}

// The checks all come before the first write, so a refusal has nothing to undo. After that a
// failure leaves by exception, before the commit and before header.id is set.
SaveResult saveOrder(const QSqlDatabase& database, OrderHeader& header, const QList<OrderLine>& lines,
                     const QString& userName, const SaveOptions& options, SaveReport* report)
{
    QStringList columns;
    QVariantList values;
    // The edit stamp comes first in both lists, and an insert adds its entry stamp at the end, so
    // the two branches below share everything between.
    columns << QStringLiteral("EditedBy") << QStringLiteral("EditedDate");
    values << stored(userName) << options.now;
    headerColumns(header, columns, values);

    // The lock is taken before the stamp is read. Otherwise another workstation could save between
    // the comparison and the writes, and its changes would be overwritten unnoticed.
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    qint64 id = header.id;
    if (id != 0) {
        // This local hides the function stored() until the end of the block.
        const toolkit::DocumentStamp stored = orderStamp(database, id);
        if (!stored.found())
            return SaveResult::Missing;
        if (header.loaded.isTaken() && stored != header.loaded)
            return SaveResult::Changed;
    }
    // An ID of 0 or less is saved as NULL, so there is no customer row to look for.
    if (header.customerId > 0 &&
        !db::exists(database, QStringLiteral("SELECT 1 FROM Customer WHERE ID = ?"), {header.customerId}))
        return SaveResult::CustomerMissing;
    QHash<int, double> repriced;
    // A new order has no ID that shipment lines could refer to, so only a stored one is checked.
    // The call also fills `repriced`, which is used after the lines are written.
    if (id != 0) {
        const SaveResult shipped = checkShippedLines(database, id, lines, report ? &report->refused : nullptr, repriced);
        if (shipped != SaveResult::Updated)
            return shipped;
    }

    SaveResult result = SaveResult::Updated;
    if (id == 0) {
        columns << QStringLiteral("EnteredBy") << QStringLiteral("EnteredDate") << QStringLiteral("LocationID");
        values << stored(userName) << options.now << idOrNull(options.defaultLocationId);
        // The first "?" stands in the pattern and the rest are repeated: three columns give "?"
        // and two times ", ?", thus "?, ?, ?".
        const QString sql = QStringLiteral("INSERT INTO Orders (%1) VALUES (?%2)")
                                .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size() - 1));
        id = db::insertReturningId(database, sql, values);
        result = SaveResult::Inserted;
    } else {
        // The ID is appended last because its "?" stands in the WHERE clause, after those of the
        // columns. Joining by " = ?, " leaves the last column bare, and the pattern supplies its "
        // = ?".
        values << id;
        db::exec(database,
                 QStringLiteral("UPDATE Orders SET %1 = ? WHERE ID = ?").arg(columns.join(QStringLiteral(" = ?, "))), values);
    }

    // Lines are replaced as a whole rather than matched one by one. That is possible because
    // shipment lines refer to OrderID and Row, and checkShippedLines has made sure that the lines
    // with shipped goods return under the same numbers.
    db::exec(database, QStringLiteral("DELETE FROM OrderItems WHERE OrderID = ?"), {id});
    const QString insertLine = QStringLiteral("INSERT INTO OrderItems (%1) VALUES (?%2)")
                                   .arg(kLineColumns, QStringLiteral(", ?").repeated(17));
    // The statement is prepared once and executed for each line with new values.
    QSqlQuery insert(database);
    insert.prepare(insertLine);
    for (const OrderLine& line : lines) {
        const QVariantList lineValues = {id,
                                         line.row,
                                         stored(line.itemName),
                                         stored(line.description),
                                         numberOrNull(line.quantity),
                                         numberOrNull(line.shipped),
                                         numberOrNull(line.priceEach),
                                         numberOrNull(line.priceExt),
                                         stored(line.status),
                                         stored(line.poNumber),
                                         stored(line.jobNumber),
                                         line.itemId.isNull() ? db::nullInt() : line.itemId,
                                         line.costEach.isNull() ? db::nullNumber() : line.costEach,
                                         line.costExt.isNull() ? db::nullNumber() : line.costExt,
                                         line.weightEach.isNull() ? db::nullNumber() : line.weightEach,
                                         line.weightExt.isNull() ? db::nullNumber() : line.weightExt,
                                         line.cubesEach.isNull() ? db::nullNumber() : line.cubesEach,
                                         line.cubesExt.isNull() ? db::nullNumber() : line.cubesExt};
        db::checkValues(lineValues);
        for (int i = 0; i < lineValues.size(); ++i)
            insert.bindValue(i, lineValues.at(i));
        // The plain exec only returns false on failure; running the same statement through
        // db::exec turns the failure into the exception callers expect, which also ends the save
        // before the commit.
        if (!insert.exec())
            db::exec(database, insertLine, lineValues);  // raises the failure as DbError
    }

    // The recalculation overwrites the Status and Shipped values just written from the window. For
    // a "Void" order it is skipped, so both stay as the caller gave them. The connection is passed
    // on explicitly, because the default is the shared one and the work must join this
    // transaction.
    if (header.status != kVoid)
        UpdateOrderStatus(id, 0, database);
    QList<RebilledInvoice> rebilled;
    if (!repriced.isEmpty()) {
        // The missing rate is noticed only when a price did change, after the lines are written;
        // the exception leaves before the commit.
        if (!options.taxRate)
            throw std::logic_error("an order save that may bill shipments again needs the company's tax rate");
        rebilled = rebillShipments(database, {id, repriced, header.taxable, *options.taxRate, stored(userName), options.now});
    }
    transaction.commit();
    // The ID is handed over only after the commit, so a failed save of a new order leaves 0 and
    // can be tried again as an insert. header.loaded is not renewed here: another save with the
    // same header is still compared with the old stamp.
    header.id = id;
    if (report)
        report->rebilled = rebilled;
    return result;
}

std::optional<StoredOrder> loadOrder(const QSqlDatabase& database, qint64 id)
{
    QSqlQuery row = db::exec(database, QStringLiteral("SELECT * FROM Orders WHERE ID = ?"), {id});
    if (!row.next())
        return std::nullopt;
    StoredOrder order;
    order.id = id;
    const QSqlRecord record = row.record();
    // PostgreSQL reports unquoted column names in lower case and SQLite as they were declared, so
    // the keys are lowered and StoredOrder::value lowers the name it looks up.
    for (int i = 0; i < record.count(); ++i)
        order.values.insert(record.fieldName(i).toLower(), row.value(i));
    return order;
}

QList<QStringList> orderLineTexts(const QSqlDatabase& database, qint64 orderId)
{
    // The grid takes the texts by position, so the order of this select is part of the contract; a
    // column moved here lands in another cell.
    QSqlQuery rows = db::exec(database,
                              QStringLiteral("SELECT Row, ItemName, ItemDescription, Quantity, Shipped, PriceEach, PriceExt, "
                                             "Status, PONumber, JobNumber, ItemID, CostEach, CostExt, WeightEach, "
                                             "WeightExt, CubesEach, CubesExt FROM OrderItems WHERE OrderID = ? ORDER BY Row"),
                              {orderId});
    QList<QStringList> lines;
    while (rows.next())
        lines << text::rowTexts(rows);
    return lines;
}

UnitMeasures unitMeasures(const QSqlDatabase& database, qint64 itemId, qint64 orderId)
{
    // The values are bound in the order their placeholders appear: the two sales types in the
    // CASE, the order in the join, the item in the WHERE. The left join keeps the item's row when
    // no such order exists; SalesType is then NULL, no branch matches, and the cost is NULL while
    // weight and cubes are still returned.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT i.Weight, i.Cubes, CASE WHEN %1 THEN i.FactoryCost WHEN %2 THEN i.LandedCost END "
                                          "FROM Item i LEFT JOIN Orders o ON o.ID = ? WHERE i.ID = ?")
                               .arg(db::nameEquals(database, QStringLiteral("o.SalesType")), db::nameEquals(database, QStringLiteral("o.SalesType"))),
                           {QStringLiteral("Container"), QStringLiteral("Regular"), orderId, itemId});
    UnitMeasures measures;
    if (q.next()) {
        measures.weight = q.value(0);
        measures.cubes = q.value(1);
        measures.cost = q.value(2);
    }
    return measures;
}

// Reads the Shipped column as last stored, unlike checkShippedLines, which sums the shipment lines
// themselves. A negative quantity counts as shipped.
bool anyLineShipped(const QSqlDatabase& database, qint64 orderId)
{
    return db::exists(database,
                      QStringLiteral("SELECT 1 FROM OrderItems WHERE OrderID = ? AND COALESCE(Shipped, 0) <> 0"), {orderId});
}

QList<toolkit::StampPart> orderStampParts(const char* order)
{
    // Every column of the order's shipments and invoices but the invoices' accounting state,
    // which the synchronisation writes and no order or shipment window relies on (a delete reads
    // the reference under the lock and queues it).
    return {{"Orders", "ID", order},
            {"OrderItems", "OrderID", order, "Row"},
            {"Shipment", "OrderID", order, "ID"},
            {"Invoice", "OrderID", order, "ID", nullptr, "QBID, NeedsUpdated"}};
}

toolkit::DocumentStamp orderStamp(const QSqlDatabase& database, qint64 orderId)
{
    // The reader is built on the first call and reused. Each of the four parts contains one "?",
    // so the order ID is bound four times; another part in orderStampParts needs another value in
    // the call below.
    static const toolkit::StampReader reader(orderStampParts("?"));
    return reader.read(database, {orderId, orderId, orderId, orderId});
}

// Dependent rows go before the rows they are found through, and the order itself goes last.
DeleteResult deleteOrder(const QSqlDatabase& database, qint64 orderId, const toolkit::DocumentStamp& loaded)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    const toolkit::DocumentStamp stored = orderStamp(database, orderId);
    if (!stored.found())
        return DeleteResult::Missing;
    if (loaded.isTaken() && stored != loaded)
        return DeleteResult::Changed;
    // This has to run while the invoices still exist, as it copies their references. Of three
    // invoices with QBID NULL, '' and 'A1', only the third is queued.
    db::exec(database,
             QStringLiteral("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) SELECT ID, QBID FROM Invoice "
                            "WHERE OrderID = ? AND QBID IS NOT NULL AND QBID <> ''"),
             {orderId});
    db::exec(database, QStringLiteral("DELETE FROM Invoice WHERE OrderID = ?"), {orderId});
    // The shipment lines are found through their shipments, so they must be deleted before the
    // Shipment rows.
    db::exec(database,
             QStringLiteral("DELETE FROM ShipmentItems WHERE ShipmentID IN (SELECT ID FROM Shipment WHERE OrderID = ?)"),
             {orderId});
    db::exec(database, QStringLiteral("DELETE FROM Shipment WHERE OrderID = ?"), {orderId});
    db::exec(database, QStringLiteral("DELETE FROM OrderItems WHERE OrderID = ?"), {orderId});
    db::exec(database, QStringLiteral("DELETE FROM Orders WHERE ID = ?"), {orderId});
    transaction.commit();
    return DeleteResult::Deleted;
}

QList<toolkit::ListEntry> activeCustomers(const QSqlDatabase& database)
{
    // The ID after the name gives entries of the same name a fixed order, so the list does not
    // change between two readings.
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM Customer WHERE Inactive <> 1 ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QList<toolkit::ListEntry> activeItems(const QSqlDatabase& database)
{
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM Item WHERE Inactive <> 1 ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QStringList lineStatuses(const QSqlDatabase& database)
{
    return toolkit::readTexts(database,
                            QStringLiteral("SELECT Name FROM ItemStatus ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QStringList states(const QSqlDatabase& database)
{
    // Only the text itself is selected, so there is no ID to settle ties as in the other lists.
    return toolkit::readTexts(database, QStringLiteral("SELECT State FROM State ORDER BY %1").arg(db::nameOrder(database, QStringLiteral("State"))));
}

QStringList shipMethods(const QSqlDatabase& database)
{
    return toolkit::readTexts(database,
                            QStringLiteral("SELECT Name FROM ShipMethod ORDER BY %1").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QList<toolkit::ListEntry> terms(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Term ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QList<toolkit::ListEntry> activeSalesReps(const QSqlDatabase& database)
{
    // User is a reserved word in PostgreSQL, so the table name has to stay in double quotes.
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM \"User\" WHERE SalesRep = 1 AND Inactive <> 1 ORDER BY %1, ID")
                               .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace sales
