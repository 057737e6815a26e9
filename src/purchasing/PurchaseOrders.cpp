#include "purchasing/PurchaseOrders.h"

#include "db/Database.h"
#include "toolkit/GridSources.h"
#include "toolkit/Numbers.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace purchasing {

namespace {

// A result column's value as the text a box or cell holds.
QString textAt(const QSqlQuery& q, int column)
{
    return shell::columnText(q, column);
}

// A box or cell read as a number, as every number box is read: 0 when it holds none.
double numberIn(const QString& text)
{
    return shell::numberOrZero(text);
}

// A cell bound into a numeric column: empty is NULL, a number its value, other text 0.
QVariant cellNumber(const QString& text)
{
    if (text.trimmed().isEmpty())
        return db::nullNumber();
    return numberIn(text);
}

QVariant cellId(const QString& text)
{
    if (text.trimmed().isEmpty())
        return db::nullInt();
    return static_cast<qint64>(std::llround(numberIn(text)));
}

qint64 wholeHalfEven(double value)
{
    return static_cast<qint64>(std::llround(shell::roundHalfEven(value, 0)));
}

void logChange(const QSqlDatabase& db, const QDate& today, const QString& itemId, qint64 locationId,
               bool onHand, double amount, const QString& notes, const QString& userName)
{
    const QString column = onHand ? QStringLiteral("AdjQty") : QStringLiteral("AdjOrder");
    db::exec(db,
             QStringLiteral("INSERT INTO Adjustments (EnteredDate, ItemID, LocationID, %1, Notes, EnteredBy) "
                            "VALUES (?, ?, ?, ?, ?, ?)")
                 .arg(column),
             {today, cellId(itemId), locationId, amount, notes, userName});
}

// Takes a line's contribution back from the counters of the old location (a missing row or an
// empty counter stays as it is) and logs what was taken back.
void takeBack(const QSqlDatabase& db, const SaveInput& in, const QString& itemId, qint64 oldLocation,
              double onOrder, double onHand, const QString& notes)
{
    const QVariant item = cellId(itemId);
    db::exec(db, QStringLiteral("UPDATE ItemLocation SET OnOrder = OnOrder - ? WHERE ItemID = ? AND LocationID = ?"),
             {onOrder, item, oldLocation});
    db::exec(db, QStringLiteral("UPDATE ItemLocation SET Quantity = Quantity - ? WHERE ItemID = ? AND LocationID = ?"),
             {onHand, item, oldLocation});
    if (onOrder != 0)
        logChange(db, in.today, itemId, oldLocation, false, -onOrder, notes, in.userName);
    if (onHand != 0)
        logChange(db, in.today, itemId, oldLocation, true, -onHand, notes, in.userName);
}

}  // namespace

// ---- Lists and look-ups ----

QList<shell::ListEntry> vendorList(const QSqlDatabase& db)
{
    return shell::readList(db, QStringLiteral("SELECT ID, Name FROM Vendor ORDER BY %1, ID").arg(db::nameOrder(db, QStringLiteral("Name"))));
}

QList<shell::ListEntry> locationList(const QSqlDatabase& db)
{
    return shell::readList(db, QStringLiteral("SELECT ID, Name FROM Location ORDER BY %1, ID").arg(db::nameOrder(db, QStringLiteral("Name"))));
}

QStringList stateList(const QSqlDatabase& db)
{
    return shell::readTexts(db, QStringLiteral("SELECT State FROM State ORDER BY %1").arg(db::nameOrder(db, QStringLiteral("State"))));
}

QStringList kitList(const QSqlDatabase& db)
{
    return shell::readTexts(db, QStringLiteral("SELECT KitName FROM Kit ORDER BY %1").arg(db::nameOrder(db, QStringLiteral("KitName"))));
}

QList<shell::ListEntry> vendorItems(const QSqlDatabase& db, qint64 vendorId)
{
    return shell::readList(db,
                           QStringLiteral("SELECT ID, Name FROM Item WHERE Inactive <> 1 AND ID IN "
                                          "(SELECT ItemID FROM ItemVendor WHERE VendorID = ?) ORDER BY %1, ID")
                               .arg(db::nameOrder(db, QStringLiteral("Name"))),
                           {vendorId});
}

std::optional<ItemFill> itemFill(const QSqlDatabase& db, qint64 itemId, qint64 vendorId)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT Item.ID, Item.Cubes, Item.Weight, ItemVendor.VendorPartNumber, "
                                          "ItemVendor.Cost FROM Item LEFT JOIN ItemVendor ON ItemVendor.ItemID = Item.ID "
                                          "AND ItemVendor.VendorID = ? WHERE Item.ID = ?"),
                           {vendorId, itemId});
    if (!q.next())
        return std::nullopt;
    ItemFill fill;
    fill.cubes = textAt(q, 1);
    fill.weight = textAt(q, 2);
    fill.partNumber = textAt(q, 3);
    fill.cost = q.value(4).isNull() ? QStringLiteral("0") : shell::plainNumber(db::toNumber(q.value(4)));
    return fill;
}

QStringList kitItemNames(const QSqlDatabase& db, const QString& kitName, const QString& vendorName)
{
    return shell::readTexts(db,
                            QStringLiteral("SELECT Item.Name FROM KitItems INNER JOIN Item ON Item.ID = KitItems.ItemID "
                                           "WHERE %1 AND Item.InActive = 0 AND Item.Vendor = ? "
                                           "ORDER BY %2, Item.ID")
                                .arg(db::nameEquals(db, QStringLiteral("KitItems.KitName")), db::nameOrder(db, QStringLiteral("Item.Name"))),
                            {kitName, vendorName});
}

std::optional<LocationAddress> locationAddress(const QSqlDatabase& db, qint64 locationId)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT Address1, Address2, City, State, Zip FROM Location WHERE ID = ?"),
                           {locationId});
    if (!q.next())
        return std::nullopt;
    return LocationAddress {textAt(q, 0), textAt(q, 1), textAt(q, 2), textAt(q, 3), textAt(q, 4)};
}

std::optional<StoredHeader> readHeader(const QSqlDatabase& db, qint64 poId)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT Status, VendorID, ID, ETA, ShipToLocationID, ShipToAddress1, "
                                          "ShipToAddress2, ShipToCity, ShipToState, ShipToZip, Memo, TrackNumber, "
                                          "Freight, Misc, PODate, ShipDate FROM PurchaseOrder WHERE ID = ?"),
                           {poId});
    if (!q.next())
        return std::nullopt;
    StoredHeader h;
    QString* texts[] = {&h.status, &h.vendorId, &h.id, &h.eta, &h.locationId, &h.address1, &h.address2,
                        &h.city, &h.state, &h.zip, &h.memo, &h.trackNumber, &h.freight, &h.misc};
    for (int i = 0; i < 14; ++i)
        *texts[i] = textAt(q, i);
    h.poDate = db::toDate(q.value(14));
    h.shipDate = db::toDate(q.value(15));
    return h;
}

QList<Line> readLines(const QSqlDatabase& db, qint64 poId)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT Row, ItemName, VendorPartNumber, Quantity, Received, PriceEach, "
                                          "CubesEach, WeightEach, ItemID FROM PurchaseOrderItems WHERE POID = ? "
                                          "ORDER BY Row"),
                           {poId});
    QList<Line> lines;
    while (q.next()) {
        Line line(ColumnCount);
        line[ColRow] = textAt(q, 0);
        line[ColItem] = textAt(q, 1);
        line[ColPartNo] = textAt(q, 2);
        line[ColQty] = textAt(q, 3);
        line[ColReceived] = textAt(q, 4);
        line[ColPriceEach] = textAt(q, 5);
        line[ColCubesEach] = textAt(q, 6);
        line[ColWeightEach] = textAt(q, 7);
        line[ColItemID] = textAt(q, 8);
        recomputeExtensions(line);
        lines << line;
    }
    return lines;
}

// ---- Numbers ----

void recomputeExtensions(Line& line)
{
    while (line.size() < ColumnCount)
        line << QString();
    const double qty = numberIn(line[ColQty]);
    line[ColPriceExt] = shell::plainNumber(qty * numberIn(line[ColPriceEach]));
    line[ColCubesExt] = shell::plainNumber(qty * numberIn(line[ColCubesEach]));
    line[ColWeightExt] = shell::plainNumber(qty * numberIn(line[ColWeightEach]));
}

Totals computeTotals(const QList<Line>& lines, const QString& freight, const QString& misc)
{
    double cubes = 0, weight = 0, subTotal = 0;
    for (const Line& line : lines) {
        cubes += numberIn(line.value(ColCubesExt));
        weight += numberIn(line.value(ColWeightExt));
        subTotal += numberIn(line.value(ColPriceExt));
    }
    Totals t;
    t.cubes = shell::plainNumber(cubes);
    t.weight = shell::plainNumber(weight);
    t.subTotal = shell::plainNumber(subTotal);
    t.total = shell::plainNumber(numberIn(freight) + numberIn(misc) + numberIn(t.subTotal));
    return t;
}

double costPerCube(const QString& freight, const QString& misc, const QString& totalCubes)
{
    const double cubes = numberIn(totalCubes);
    return cubes > 0 ? (numberIn(freight) + numberIn(misc)) / cubes : 0.0;
}

QString landedCostQuestion(double costPerCube)
{
    return QStringLiteral("The cost per cube for this order is: ") +
           shell::formatNumber(costPerCube, shell::formats::Amount) +
           QStringLiteral(". Click yes to update the \nlanded cost for each of the items listed on this Purchase Order. "
                          "\nClick No to NOT update the landed cost.");
}

// ---- The save ----

qint64 writeReceipt(const QSqlDatabase& db, qint64 poId, const QList<Line>& lines, const QList<Line>& copy,
                    const QDate& today)
{
    QList<qint64> changes;
    bool any = false;
    for (int i = 0; i < lines.size(); ++i) {
        const double loaded = i < copy.size() ? numberIn(copy[i].value(ColReceived)) : 0.0;
        const qint64 change = wholeHalfEven(numberIn(lines[i].value(ColReceived)) - loaded);
        changes << change;
        any = any || change != 0;
    }
    if (!any)
        return 0;
    const qint64 number =
        db::toId(db::scalar(db,
                            QStringLiteral("SELECT MAX(PODateCount) FROM PurchaseOrderReceiptHistory "
                                           "WHERE POID = ? AND ReceiptDate = ?"),
                            {poId, today})) +
        1;
    for (int i = 0; i < lines.size(); ++i) {
        if (changes[i] == 0)
            continue;
        const Line& l = lines[i];
        const double change = static_cast<double>(changes[i]);
        db::exec(db,
                 QStringLiteral("INSERT INTO PurchaseOrderReceiptHistory (POID, ReceiptDate, PODateCount, Row, ItemName, "
                                "VendorPartNumber, Received, PriceEach, PriceExt, CubesEach, CubesExt, WeightEach, "
                                "WeightExt, ItemID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {poId, today, number, cellId(l.value(ColRow)), l.value(ColItem), l.value(ColPartNo), changes[i],
                  cellNumber(l.value(ColPriceEach)), numberIn(l.value(ColPriceEach)) * change,
                  cellNumber(l.value(ColCubesEach)), change * numberIn(l.value(ColCubesEach)),
                  cellNumber(l.value(ColWeightEach)), change * numberIn(l.value(ColWeightEach)),
                  cellId(l.value(ColItemID))});
    }
    return number;
}

bool checkOrderClosed(const QSqlDatabase& db, qint64 poId, const QString& status, const QList<Line>& lines)
{
    if (status == StatusVoid)
        return false;
    for (const Line& line : lines)
        if (line.value(ColQty) != line.value(ColReceived))
            return false;
    db::exec(db, QStringLiteral("UPDATE PurchaseOrder SET Status = ? WHERE ID = ?"), {StatusClosed, poId});
    return true;
}

void updateLandedCost(const QSqlDatabase& db, const QList<Line>& lines, double costPerCube)
{
    for (const Line& line : lines)
        db::exec(db,
                 QStringLiteral("UPDATE Item SET LandedCostPrev = LandedCost, LandedCost = Cubes * ? + ? WHERE ID = ?"),
                 {costPerCube, numberIn(line.value(ColPriceEach)), cellId(line.value(ColItemID))});
}

void updateInventory(const QSqlDatabase& db, const SaveInput& in, qint64 poId)
{
    const bool opened = !in.orgPO.isEmpty() && in.poNumber == in.orgPO;
    const QString number = QStringLiteral("Purchase Order ") + QString::number(poId);
    const QString edit = number + QStringLiteral(" Edit");
    const QString oldLocationText = in.originalLocationId.trimmed();
    if (opened && !oldLocationText.isEmpty()) {
        const qint64 oldLocation = std::llround(numberIn(oldLocationText));
        for (const Line& line : in.copy) {
            const double q = numberIn(line.value(ColQty));
            const double r = numberIn(line.value(ColReceived));
            takeBack(db, in, line.value(ColItemID), oldLocation, q - r, r, edit);
        }
        for (const Line& line : in.deleted)
            takeBack(db, in, line.value(ColItemID), oldLocation, numberIn(line.value(ColQty)),
                     numberIn(line.value(ColReceived)), edit);
    }
    if (in.status == StatusVoid)
        return;
    const QString notes = number + (opened ? QStringLiteral(" Edit") : QStringLiteral(" Entry"));
    for (const Line& line : in.lines) {
        const QVariant item = cellId(line.value(ColItemID));
        const double r = numberIn(line.value(ColReceived));
        const double q = numberIn(line.value(ColQty));
        db::exec(db,
                 QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, Quantity, OnOrder) SELECT ?, ?, 0, 0 "
                                "WHERE NOT EXISTS (SELECT 1 FROM ItemLocation WHERE ItemID = ? AND LocationID = ?)"),
                 {item, in.locationId, item, in.locationId});
        db::exec(db,
                 QStringLiteral("UPDATE ItemLocation SET Quantity = COALESCE(Quantity, 0) + ?, "
                                "OnOrder = COALESCE(OnOrder, 0) + ? WHERE ItemID = ? AND LocationID = ?"),
                 {r, q - r, item, in.locationId});
        if (r != 0)
            logChange(db, in.today, line.value(ColItemID), in.locationId, true, r, notes, in.userName);
        if (q - r != 0)
            logChange(db, in.today, line.value(ColItemID), in.locationId, false, q - r, notes, in.userName);
    }
}

namespace {

// On the server, the rows of the order's items are locked first, in ID order, so that two
// saves touching the same items run their counter changes and missing-row inserts one after
// the other and never wait on each other in a cycle.
void lockItems(const QSqlDatabase& db, const SaveInput& in)
{
    if (db::engineOf(db) != db::Engine::PostgreSQL)
        return;
    QSet<qint64> ids;
    for (const QList<Line>* lines : {&in.lines, &in.copy, &in.deleted})
        for (const Line& l : *lines)
            ids.insert(std::llround(numberIn(l.value(ColItemID))));
    if (ids.isEmpty())
        return;
    QVariantList params;
    for (qint64 id : std::as_const(ids))
        params << id;
    db::exec(db,
             QStringLiteral("SELECT ID FROM Item WHERE ID IN (%1) ORDER BY ID FOR UPDATE")
                 .arg(QStringList(params.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             params);
}

}  // namespace

QList<schema::NumberValue> numberValues(const SaveInput& in)
{
    return {{QStringLiteral("Freight"), numberIn(in.freight)},       {QStringLiteral("Misc"), numberIn(in.misc)},
            {QStringLiteral("SubTotal"), numberIn(in.subTotal)},     {QStringLiteral("Total"), numberIn(in.total)},
            {QStringLiteral("TotalCubes"), numberIn(in.totalCubes)}, {QStringLiteral("TotalWeight"), numberIn(in.totalWeight)}};
}

QList<schema::NumberValue> lineNumberValues(const Line& line)
{
    return {{QStringLiteral("Quantity"), numberIn(line.value(ColQty))},
            {QStringLiteral("Received"), numberIn(line.value(ColReceived))},
            {QStringLiteral("PriceEach"), numberIn(line.value(ColPriceEach))},
            {QStringLiteral("PriceExt"), numberIn(line.value(ColPriceExt))},
            {QStringLiteral("CubesEach"), numberIn(line.value(ColCubesEach))},
            {QStringLiteral("CubesExt"), numberIn(line.value(ColCubesExt))},
            {QStringLiteral("WeightEach"), numberIn(line.value(ColWeightEach))},
            {QStringLiteral("WeightExt"), numberIn(line.value(ColWeightExt))}};
}

SaveResult savePurchaseOrder(const QSqlDatabase& db, const SaveInput& in)
{
    db::Transaction tx(db, db::Transaction::Lock::Immediate);
    lockItems(db, in);
    SaveResult result;
    const bool isNew = in.poNumber.trimmed().isEmpty();
    const QString status = isNew ? StatusOpen : in.status;

    // The columns written on every save; the ship-to boxes and the memo only when filled.
    QStringList columns = {QStringLiteral("Status"), QStringLiteral("TrackNumber"), QStringLiteral("VendorID"),
                           QStringLiteral("PODate"), QStringLiteral("ShipDate"), QStringLiteral("ShipToLocationID")};
    const auto textOrEmpty = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    QVariantList values = {status, textOrEmpty(in.trackNumber), in.vendorId, in.poDate, in.shipDate, in.locationId};
    const QList<QPair<QString, QString>> optional = {
        {QStringLiteral("ShipToAddress1"), in.address1}, {QStringLiteral("ShipToAddress2"), in.address2},
        {QStringLiteral("ShipToCity"), in.city},         {QStringLiteral("ShipToState"), in.state},
        {QStringLiteral("ShipToZip"), in.zip}};
    for (const auto& [column, text] : optional)
        if (!text.isEmpty()) {
            columns << column;
            values << text;
        }
    const auto money2 = [](const QString& text) {
        return shell::readRegionalNumber(shell::formatNumber(numberIn(text), shell::formats::Amount)).value_or(0.0);
    };
    columns << QStringLiteral("Freight") << QStringLiteral("Misc") << QStringLiteral("SubTotal")
            << QStringLiteral("Total") << QStringLiteral("ETA") << QStringLiteral("TotalCubes")
            << QStringLiteral("TotalWeight");
    values << numberIn(in.freight) << numberIn(in.misc) << money2(in.subTotal) << money2(in.total) << textOrEmpty(in.eta)
           << numberIn(in.totalCubes) << numberIn(in.totalWeight);
    if (!in.memo.isEmpty()) {
        columns << QStringLiteral("Memo");
        values << in.memo;
    }

    if (isNew) {
        columns << QStringLiteral("EnteredDate") << QStringLiteral("EnteredBy");
        values << in.today << in.userName;
        result.poId = db::insertReturningId(db,
                                            QStringLiteral("INSERT INTO PurchaseOrder (%1) VALUES (%2)")
                                                .arg(columns.join(QStringLiteral(", ")),
                                                     QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                            values);
    } else {
        result.poId = std::llround(numberIn(in.poNumber));
        const shell::DocumentStamp stored = shell::DocumentStamp::ofPurchaseOrder(db, result.poId);
        if (!stored.found())
            throw db::DbError(QStringLiteral("Purchase Order %1 no longer exists; it may have been deleted at another "
                                             "workstation. Nothing was saved.")
                                  .arg(result.poId)
                                  .toStdString());
        if (in.loaded.isTaken() && stored != in.loaded) {
            result.changed = true;
            return result;
        }
        QStringList sets;
        for (const QString& column : std::as_const(columns))
            sets << column + QStringLiteral(" = ?");
        values << result.poId;
        db::exec(db, QStringLiteral("UPDATE PurchaseOrder SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), values);
    }

    db::exec(db, QStringLiteral("DELETE FROM PurchaseOrderItems WHERE POID = ?"), {result.poId});
    for (const Line& l : in.lines)
        db::exec(db,
                 QStringLiteral("INSERT INTO PurchaseOrderItems (POID, Row, ItemName, VendorPartNumber, Quantity, Received, "
                                "PriceEach, PriceExt, CubesEach, CubesExt, WeightEach, WeightExt, ItemID) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {result.poId, cellId(l.value(ColRow)), l.value(ColItem), l.value(ColPartNo), cellNumber(l.value(ColQty)),
                  cellNumber(l.value(ColReceived)), cellNumber(l.value(ColPriceEach)), cellNumber(l.value(ColPriceExt)),
                  cellNumber(l.value(ColCubesEach)), cellNumber(l.value(ColCubesExt)),
                  cellNumber(l.value(ColWeightEach)), cellNumber(l.value(ColWeightExt)), cellId(l.value(ColItemID))});

    result.receiptNumber = writeReceipt(db, result.poId, in.lines, in.copy, in.today);
    result.closed = checkOrderClosed(db, result.poId, status, in.lines);
    if (in.updateLandedCost)
        updateLandedCost(db, in.lines, costPerCube(in.freight, in.misc, in.totalCubes));
    SaveInput posted = in;
    posted.status = status;
    if (isNew)
        posted.poNumber = QString::number(result.poId);
    updateInventory(db, posted, result.poId);
    if (in.scansLoaded)
        deleteScans(db, in.scans);
    tx.commit();
    return result;
}

// ---- Barcode scans ----

QList<Scan> readScans(const QSqlDatabase& db, qint64 poId)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT POID, ItemNumber, Item, Received FROM PurchaseOrderItemsBC WHERE POID = ?"),
                           {poId});
    QList<Scan> scans;
    while (q.next())
        scans << Scan {q.value(0), q.value(1), q.value(2), q.value(3)};
    return scans;
}

void deleteScans(const QSqlDatabase& db, const QList<Scan>& scans)
{
    // The table has no key: each scan read deletes one row holding the same values.
    const bool pg = db::engineOf(db) == db::Engine::PostgreSQL;
    const QString same = pg ? QStringLiteral(" IS NOT DISTINCT FROM ") : QStringLiteral(" IS ");
    const QString rowId = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
    const QString match = QStringLiteral("POID = CAST(? AS BIGINT) AND ItemNumber%1CAST(? AS BIGINT) AND Item%1CAST(? AS BIGINT) "
                                         "AND Received%1CAST(? AS NUMERIC)")
                              .arg(same);
    const QString sql = QStringLiteral("DELETE FROM PurchaseOrderItemsBC WHERE %1 = (SELECT %1 FROM PurchaseOrderItemsBC "
                                       "WHERE %2 LIMIT 1)")
                            .arg(rowId, match);
    const auto bound = [](const QVariant& v, bool whole) -> QVariant {
        if (v.isNull())
            return whole ? db::nullInt() : db::nullNumber();
        return whole ? QVariant(static_cast<qint64>(std::llround(db::toNumber(v)))) : QVariant(db::toNumber(v));
    };
    for (const Scan& s : scans)
        db::exec(db, sql, {bound(s.poId, true), bound(s.itemNumber, true), bound(s.item, true), bound(s.received, false)});
}

// ---- The navigator ----

QList<db::KeyedPart> searchParts(const QSqlDatabase& db, const SearchCriteria& c)
{
    QStringList where;
    QVariantList params;
    if (c.vendorId) {
        where << QStringLiteral("PurchaseOrder.VendorID = ?");
        params << *c.vendorId;
    }
    if (!c.status.isEmpty()) {
        where << QStringLiteral("PurchaseOrder.Status = ?");
        params << c.status;
    }
    if (c.useDates) {
        where << QStringLiteral("PurchaseOrder.PODate >= ? AND PurchaseOrder.PODate < ?");
        params << c.startDate << c.endDate.addDays(1);
    }
    if (!c.poNumber.isEmpty()) {
        static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d{1,18}\\s*$"));
        if (whole.match(c.poNumber).hasMatch()) {
            where << QStringLiteral("PurchaseOrder.ID = ?");
            params << c.poNumber.trimmed().toLongLong();
        } else {
            where << QStringLiteral("1 = 0");
        }
    }
    const QString columns = QStringLiteral("PurchaseOrder.ID, Vendor.Name, PurchaseOrder.PODate, PurchaseOrder.ShipDate, "
                                           "PurchaseOrder.ETA, PurchaseOrder.TrackNumber, PurchaseOrder.Status, "
                                           "PurchaseOrder.Total, Location.Name, PurchaseOrder.TotalCubes, "
                                           "PurchaseOrder.TotalWeight");
    const QString location = QStringLiteral(" LEFT JOIN Location ON PurchaseOrder.ShipToLocationID = Location.ID");
    const QStringList ownKey = {QStringLiteral("PurchaseOrder.ID")};
    // By vendor name, orders without one (their vendor missing or unnamed) as the engine sorts
    // a missing name: first on SQLite, last on PostgreSQL; then by number.
    QVariantList unnamedParams = params;
    const QString unnamedVendor =
        db::missingReference(db, QStringLiteral("PurchaseOrder"), QStringLiteral("PurchaseOrder"), QStringLiteral("VendorID"),
                             QStringLiteral("Vendor"), unnamedParams, QStringLiteral("Name IS NULL"));
    const db::KeyedPart unnamed {columns,
                                 QStringLiteral("PurchaseOrder LEFT JOIN Vendor ON PurchaseOrder.VendorID = Vendor.ID") + location,
                                 where + QStringList {unnamedVendor}, unnamedParams, ownKey};
    const db::KeyedPart named {columns, QStringLiteral("Vendor JOIN PurchaseOrder ON PurchaseOrder.VendorID = Vendor.ID") + location,
                               where + QStringList {QStringLiteral("Vendor.Name IS NOT NULL")}, params,
                               db::partyNameKey(db, QStringLiteral("Vendor"), QStringLiteral("Vendor")) + ownKey};
    if (db::engineOf(db) == db::Engine::SQLite)
        return {unnamed, named};
    return {named, unnamed};
}

std::unique_ptr<shell::GridRowSource> searchPurchaseOrders(const QSqlDatabase& db, const SearchCriteria& criteria)
{
    return std::make_unique<shell::PagedRows>(db::KeyedPages(db, searchParts(db, criteria)), 11);
}

QList<QStringList> storedLineRows(const QSqlDatabase& db, qint64 poId)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT Row, ItemName, VendorPartNumber, Quantity, Received, PriceEach, PriceExt, "
                                          "CubesEach, CubesExt, WeightEach, WeightExt FROM PurchaseOrderItems "
                                          "WHERE POID = ? ORDER BY Row"),
                           {poId});
    QList<QStringList> rows;
    while (q.next())
        rows << shell::rowTexts(q);
    return rows;
}

}  // namespace purchasing
