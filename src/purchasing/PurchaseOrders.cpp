#include "purchasing/PurchaseOrders.h"

#include "db/Database.h"
#include "grid/GridSources.h"
#include "text/Numbers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <optional>

namespace purchasing {

namespace {

// A result column's value as the text a box or cell holds.
QString textAt(const QSqlQuery& q, int column)
{
    return text::columnText(q, column);
}

// A cell bound into a numeric column: empty is NULL, a number its value, other text 0.
QVariant cellNumber(const QString& text)
{
    if (text.trimmed().isEmpty())
        return db::nullNumber();
    return text::numberOrZero(text);
}

QVariant cellId(const QString& text)
{
    if (text.trimmed().isEmpty())
        return db::nullInt();
    return static_cast<qint64>(std::llround(text::numberOrZero(text)));
}

qint64 wholeHalfEven(double value)
{
    return static_cast<qint64>(std::llround(text::roundHalfEven(value, 0)));
}

// A column of rows bound as one value: its name in the statement and its type on PostgreSQL
// (SQLite takes each value with the kind its JSON has: a whole number, another number, a text
// or NULL).
struct BoundColumn {
    const char* name;
    const char* type;
};

// Rows of values bound as one value: a JSON array holding each row's values as an array, which
// the database takes apart itself (SQLite's json_each, PostgreSQL's json_array_elements), as the
// report's ID filter does. A line of the order thus costs no statement of its own, which on a
// server is a round trip each, and the statement binds one value however many rows it has (the
// SQLite driver looks every bound value up among the others by name, a cost that grows with the
// square of their number). Values are whole numbers, numbers and texts; a number goes as the
// shortest text that reads back as it, the text the driver sends for a bound one.
class BoundRows {
public:
    BoundRows(const QSqlDatabase& db, QList<BoundColumn> columns) : m_db(db), m_columns(std::move(columns)) {}

    // One row, its values in the columns' order. A text holding a NUL is refused (DbError), as
    // every bound value is.
    void add(const QVariantList& values)
    {
        db::checkValues(values);
        QJsonArray row;
        for (const QVariant& v : values) {
            if (v.isNull()) {
                row << QJsonValue(QJsonValue::Null);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong: row << QJsonValue(v.toLongLong()); break;
            case QMetaType::Double: row << QJsonValue(v.toDouble()); break;
            default: row << QJsonValue(v.toString()); break;
            }
        }
        m_rows << row;
    }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // A query giving one row for each row added, with the named columns and RowOrder (the
    // order they were added in), to read as a table; its one mark takes value().
    QString table() const
    {
        const bool pg = db::engineOf(m_db) == db::Engine::PostgreSQL;
        QStringList columns;
        for (int i = 0; i < m_columns.size(); ++i)
            columns << (pg ? QStringLiteral("CAST(BoundRow.value ->> %1 AS %2) AS %3")
                                 .arg(QString::number(i), QLatin1String(m_columns[i].type), QLatin1String(m_columns[i].name))
                           : QStringLiteral("json_extract(BoundRow.value, '$[%1]') AS %2")
                                 .arg(QString::number(i), QLatin1String(m_columns[i].name)));
        return pg ? QStringLiteral("SELECT %1, BoundRow.RowOrder FROM json_array_elements(CAST(? AS json)) "
                                   "WITH ORDINALITY AS BoundRow(value, RowOrder)")
                        .arg(columns.join(QStringLiteral(", ")))
                  : QStringLiteral("SELECT %1, BoundRow.key AS RowOrder FROM json_each(?) AS BoundRow")
                        .arg(columns.join(QStringLiteral(", ")));
    }
    QVariant value() const { return QString::fromUtf8(QJsonDocument(m_rows).toJson(QJsonDocument::Compact)); }

private:
    QSqlDatabase m_db;
    QList<BoundColumn> m_columns;
    QJsonArray m_rows;
};

// Runs a statement over the rows unless there are none: its "%1" becomes the rows' table,
// whose mark comes after `before` and before `after`.
void execForRows(const QSqlDatabase& db, const QString& sql, const BoundRows& rows, const QVariantList& before,
                 const QVariantList& after)
{
    if (rows.isEmpty())
        return;
    db::exec(db, sql.arg(rows.table()), before + QVariantList {rows.value()} + after);
}

// Two amounts summed per item, the items in the order they first come; an empty item cell is
// an item of its own (NULL), which names no stored row.
class SumsPerItem {
public:
    void add(const QVariant& item, double first, double second)
    {
        const QString key = item.isNull() ? QString() : QString::number(item.toLongLong());
        auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            found = m_index.insert(key, int(m_rows.size()));
            m_rows << QVariantList {item, 0.0, 0.0};
        }
        QVariantList& row = m_rows[*found];
        row[1] = row[1].toDouble() + first;
        row[2] = row[2].toDouble() + second;
    }
    // Item, first sum, second sum: one row per item, named as given.
    BoundRows rows(const QSqlDatabase& db, const char* first, const char* second) const
    {
        BoundRows rows(db, {{"LineItem", "BIGINT"}, {first, "NUMERIC"}, {second, "NUMERIC"}});
        for (const QVariantList& row : m_rows)
            rows.add(row);
        return rows;
    }
    // The items alone.
    BoundRows items(const QSqlDatabase& db) const
    {
        BoundRows items(db, {{"LineItem", "BIGINT"}});
        for (const QVariantList& row : m_rows)
            items.add({row.at(0)});
        return items;
    }

private:
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
};

// The stored lines whose number changes with this save: OldRow, the number as stored, and
// NewRow, the number now.
BoundRows renumberedLines(const QSqlDatabase& db, const QList<Line>& asStored, const QList<Line>& asSaved)
{
    BoundRows moves(db, {{"OldRow", "BIGINT"}, {"NewRow", "BIGINT"}});
    for (int i = 0; i < asStored.size() && i < asSaved.size(); ++i) {
        const QVariant stored = cellId(asStored[i].value(ColRow));
        const QVariant now = cellId(asSaved[i].value(ColRow));
        if (!stored.isNull() && !now.isNull() && stored != now)
            moves.add({stored, now});
    }
    return moves;
}

// Moves the receipt history of the stored lines whose number changed to their new numbers.
// A history row is keyed by its line's number, and the database checks the key row by row as
// it updates, so the rows first go out of the way under the negative of their old number.
void renumberHistory(const QSqlDatabase& db, qint64 poId, const BoundRows& moves)
{
    execForRows(db,
                QStringLiteral("WITH Moved AS (%1) "
                               "UPDATE PurchaseOrderReceiptHistory SET Row = -Moved.OldRow FROM Moved "
                               "WHERE PurchaseOrderReceiptHistory.POID = ? AND PurchaseOrderReceiptHistory.Row = Moved.OldRow"),
                moves, {}, {poId});
    execForRows(db,
                QStringLiteral("WITH Moved AS (%1) "
                               "UPDATE PurchaseOrderReceiptHistory SET Row = Moved.NewRow FROM Moved "
                               "WHERE PurchaseOrderReceiptHistory.POID = ? AND PurchaseOrderReceiptHistory.Row = -Moved.OldRow"),
                moves, {}, {poId});
}

// Moves the scans of the stored lines whose number changed to their new numbers (the table has
// no key: each row moves once, by the number it had).
void renumberScans(const QSqlDatabase& db, qint64 poId, const BoundRows& moves)
{
    execForRows(db,
                QStringLiteral("WITH Moved AS (%1) "
                               "UPDATE PurchaseOrderItemsBC SET ItemNumber = Moved.NewRow FROM Moved "
                               "WHERE PurchaseOrderItemsBC.POID = ? AND PurchaseOrderItemsBC.ItemNumber = Moved.OldRow"),
                moves, {}, {poId});
}

}  // namespace

// ---- Lists and look-ups ----

QList<toolkit::ListEntry> vendorList(const QSqlDatabase& db)
{
    return toolkit::readList(db, QStringLiteral("SELECT ID, Name FROM Vendor ORDER BY %1, ID").arg(db::nameOrder(db, QStringLiteral("Name"))));
}

QList<toolkit::ListEntry> locationList(const QSqlDatabase& db)
{
    return toolkit::readList(db, QStringLiteral("SELECT ID, Name FROM Location ORDER BY %1, ID").arg(db::nameOrder(db, QStringLiteral("Name"))));
}

QStringList stateList(const QSqlDatabase& db)
{
    return toolkit::readTexts(db, QStringLiteral("SELECT State FROM State ORDER BY %1").arg(db::nameOrder(db, QStringLiteral("State"))));
}

QStringList kitList(const QSqlDatabase& db)
{
    return toolkit::readTexts(db, QStringLiteral("SELECT KitName FROM Kit ORDER BY %1").arg(db::nameOrder(db, QStringLiteral("KitName"))));
}

QList<toolkit::ListEntry> vendorItems(const QSqlDatabase& db, qint64 vendorId)
{
    return toolkit::readList(db,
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
    fill.cost = q.value(4).isNull() ? QStringLiteral("0") : text::plainNumber(db::toNumber(q.value(4)));
    return fill;
}

QStringList kitItemNames(const QSqlDatabase& db, const QString& kitName, const QString& vendorName)
{
    return toolkit::readTexts(db,
                            QStringLiteral("SELECT Item.Name FROM KitItems INNER JOIN Item ON Item.ID = KitItems.ItemID "
                                           "WHERE %1 AND Item.InActive = 0 AND Item.Vendor = ? "
                                           "ORDER BY %2, Item.ID")
                                .arg(db::nameEquals(db, QStringLiteral("KitItems.KitName")), db::nameOrder(db, QStringLiteral("Item.Name"))),
                            {kitName, vendorName});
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
    QString* texts[] = {&h.status,           &h.vendorId,          &h.id,          &h.eta,
                        &h.locationId,       &h.shipTo.address1,   &h.shipTo.address2, &h.shipTo.city,
                        &h.shipTo.state,     &h.shipTo.zip,        &h.memo,        &h.trackNumber,
                        &h.freight,          &h.misc};
    for (int i = 0; i < 14; ++i)
        *texts[i] = textAt(q, i);
    h.poDate = db::toDate(q.value(14));
    h.shipDate = db::toDate(q.value(15));
    return h;
}

toolkit::DocumentStamp purchaseOrderStamp(const QSqlDatabase& db, qint64 poId)
{
    static const toolkit::StampReader reader({{"PurchaseOrder", "ID"}, {"PurchaseOrderItems", "POID", "?", "Row"}});
    return reader.read(db, {poId, poId});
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
    const double qty = text::numberOrZero(line[ColQty]);
    line[ColPriceExt] = text::plainNumber(qty * text::numberOrZero(line[ColPriceEach]));
    line[ColCubesExt] = text::plainNumber(qty * text::numberOrZero(line[ColCubesEach]));
    line[ColWeightExt] = text::plainNumber(qty * text::numberOrZero(line[ColWeightEach]));
}

Totals computeTotals(const QList<Line>& lines, const QString& freight, const QString& misc)
{
    double cubes = 0, weight = 0, subTotal = 0;
    for (const Line& line : lines) {
        cubes += text::numberOrZero(line.value(ColCubesExt));
        weight += text::numberOrZero(line.value(ColWeightExt));
        subTotal += text::numberOrZero(line.value(ColPriceExt));
    }
    Totals t;
    t.cubes = text::plainNumber(cubes);
    t.weight = text::plainNumber(weight);
    t.subTotal = text::plainNumber(subTotal);
    t.total =
        text::plainNumber(text::numberOrZero(freight) + text::numberOrZero(misc) + text::numberOrZero(t.subTotal));
    return t;
}

double costPerCube(const QString& freight, const QString& misc, const QString& totalCubes)
{
    const double cubes = text::numberOrZero(totalCubes);
    return cubes > 0 ? (text::numberOrZero(freight) + text::numberOrZero(misc)) / cubes : 0.0;
}

QString landedCostQuestion(double costPerCube)
{
    return QStringLiteral("The cost per cube for this order is: ") +
           text::formatNumber(costPerCube, text::formats::Amount) +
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
        const double loaded = i < copy.size() ? text::numberOrZero(copy[i].value(ColReceived)) : 0.0;
        const qint64 change = wholeHalfEven(text::numberOrZero(lines[i].value(ColReceived)) - loaded);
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
    BoundRows rows(db, {{"LineRow", "BIGINT"},
                        {"ItemName", "TEXT"},
                        {"VendorPartNumber", "TEXT"},
                        {"Received", "NUMERIC"},
                        {"PriceEach", "NUMERIC"},
                        {"PriceExt", "NUMERIC"},
                        {"CubesEach", "DOUBLE PRECISION"},
                        {"CubesExt", "DOUBLE PRECISION"},
                        {"WeightEach", "DOUBLE PRECISION"},
                        {"WeightExt", "DOUBLE PRECISION"},
                        {"ItemID", "BIGINT"}});
    for (int i = 0; i < lines.size(); ++i) {
        if (changes[i] == 0)
            continue;
        const Line& l = lines[i];
        const double change = static_cast<double>(changes[i]);
        rows.add({cellId(l.value(ColRow)), l.value(ColItem), l.value(ColPartNo), changes[i],
                  cellNumber(l.value(ColPriceEach)), text::numberOrZero(l.value(ColPriceEach)) * change,
                  cellNumber(l.value(ColCubesEach)), change * text::numberOrZero(l.value(ColCubesEach)),
                  cellNumber(l.value(ColWeightEach)), change * text::numberOrZero(l.value(ColWeightEach)),
                  cellId(l.value(ColItemID))});
    }
    execForRows(db,
                QStringLiteral("INSERT INTO PurchaseOrderReceiptHistory (POID, ReceiptDate, PODateCount, Row, ItemName, "
                               "VendorPartNumber, Received, PriceEach, PriceExt, CubesEach, CubesExt, WeightEach, "
                               "WeightExt, ItemID) SELECT ?, ?, ?, Receipt.LineRow, Receipt.ItemName, Receipt.VendorPartNumber, "
                               "Receipt.Received, Receipt.PriceEach, Receipt.PriceExt, Receipt.CubesEach, Receipt.CubesExt, "
                               "Receipt.WeightEach, Receipt.WeightExt, Receipt.ItemID FROM (%1) AS Receipt "
                               "ORDER BY Receipt.RowOrder"),
                rows, {poId, today, number}, {});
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
    // Per item, the price of its last line, and of the line before that when there is one: the
    // cost the earlier lines left, which moves to LandedCostPrev in place of the stored one.
    QList<QVariant> items;
    QHash<qint64, QPair<double, std::optional<double>>> prices;
    for (const Line& line : lines) {
        const QVariant item = cellId(line.value(ColItemID));
        if (item.isNull())
            continue;  // names no item
        const double price = text::numberOrZero(line.value(ColPriceEach));
        auto found = prices.find(item.toLongLong());
        if (found == prices.end()) {
            items << item;
            prices.insert(item.toLongLong(), {price, std::nullopt});
        } else {
            *found = qMakePair(price, std::optional<double>(found->first));
        }
    }
    BoundRows rows(db, {{"LineItem", "BIGINT"}, {"LastPrice", "NUMERIC"}, {"EarlierPrice", "NUMERIC"}});
    for (const QVariant& item : std::as_const(items)) {
        const auto& [price, before] = prices.value(item.toLongLong());
        rows.add({item, price, before ? QVariant(*before) : db::nullNumber()});
    }
    // An item without cubes recorded takes no share of the charges.
    execForRows(db,
                QStringLiteral("WITH Priced AS (%1) "
                               "UPDATE Item SET LandedCostPrev = CASE WHEN Priced.EarlierPrice IS NULL THEN Item.LandedCost "
                               "ELSE COALESCE(Item.Cubes, 0) * ? + Priced.EarlierPrice END, "
                               "LandedCost = COALESCE(Item.Cubes, 0) * ? + Priced.LastPrice "
                               "FROM Priced WHERE Item.ID = Priced.LineItem"),
                rows, {}, {costPerCube, costPerCube});
}

void updateInventory(const QSqlDatabase& db, const SaveInput& in, qint64 poId)
{
    const bool opened = !in.orgPO.isEmpty() && in.poNumber == in.orgPO;
    const QString number = QStringLiteral("Purchase Order ") + QString::number(poId);
    const QString edit = number + QStringLiteral(" Edit");
    const QString oldLocationText = in.originalLocationId.trimmed();
    // The log rows, in the order the changes are made line by line.
    BoundRows log(db, {{"LineItem", "BIGINT"},
                       {"LocationID", "BIGINT"},
                       {"AdjQty", "NUMERIC"},
                       {"AdjOrder", "NUMERIC"},
                       {"Notes", "TEXT"}});
    const auto logChange = [&](const QString& itemId, qint64 locationId, bool onHand, double amount, const QString& notes) {
        log.add({cellId(itemId), locationId, onHand ? QVariant(amount) : db::nullNumber(),
                 onHand ? db::nullNumber() : QVariant(amount), notes});
    };
    if (opened && !oldLocationText.isEmpty()) {
        // Each line's contribution is taken back from the counters of the old location, the
        // removed lines' too; a missing row or an empty counter stays as it is.
        const qint64 oldLocation = std::llround(text::numberOrZero(oldLocationText));
        SumsPerItem taken;  // on order, on hand
        const auto takeBack = [&](const Line& line, double onOrder, double onHand) {
            taken.add(cellId(line.value(ColItemID)), onOrder, onHand);
            if (onOrder != 0)
                logChange(line.value(ColItemID), oldLocation, false, -onOrder, edit);
            if (onHand != 0)
                logChange(line.value(ColItemID), oldLocation, true, -onHand, edit);
        };
        for (const Line& line : in.copy) {
            const double q = text::numberOrZero(line.value(ColQty));
            const double r = text::numberOrZero(line.value(ColReceived));
            takeBack(line, q - r, r);
        }
        for (const Line& line : in.deleted)
            takeBack(line, text::numberOrZero(line.value(ColQty)), text::numberOrZero(line.value(ColReceived)));
        execForRows(db,
                    QStringLiteral("WITH Taken AS (%1) "
                                   "UPDATE ItemLocation SET OnOrder = ItemLocation.OnOrder - Taken.OnOrderTaken, "
                                   "Quantity = ItemLocation.Quantity - Taken.OnHandTaken FROM Taken "
                                   "WHERE ItemLocation.ItemID = Taken.LineItem AND ItemLocation.LocationID = ?"),
                    taken.rows(db, "OnOrderTaken", "OnHandTaken"), {}, {oldLocation});
    }
    if (in.status != StatusVoid) {
        // Posted at the order's location: received on hand, the rest on order; an item without a
        // row there gets one first, and an empty counter counts as 0.
        const QString notes = number + (opened ? QStringLiteral(" Edit") : QStringLiteral(" Entry"));
        SumsPerItem posted;  // on hand, on order
        for (const Line& line : in.lines) {
            const double r = text::numberOrZero(line.value(ColReceived));
            const double q = text::numberOrZero(line.value(ColQty));
            posted.add(cellId(line.value(ColItemID)), r, q - r);
            if (r != 0)
                logChange(line.value(ColItemID), in.locationId, true, r, notes);
            if (q - r != 0)
                logChange(line.value(ColItemID), in.locationId, false, q - r, notes);
        }
        execForRows(db,
                    QStringLiteral("WITH Posted AS (%1) "
                                   "INSERT INTO ItemLocation (ItemID, LocationID, Quantity, OnOrder) "
                                   "SELECT Posted.LineItem, ?, 0, 0 FROM Posted WHERE NOT EXISTS (SELECT 1 FROM ItemLocation "
                                   "WHERE ItemLocation.ItemID = Posted.LineItem AND ItemLocation.LocationID = ?)"),
                    posted.items(db), {}, {in.locationId, in.locationId});
        execForRows(db,
                    QStringLiteral("WITH Posted AS (%1) "
                                   "UPDATE ItemLocation SET Quantity = COALESCE(ItemLocation.Quantity, 0) + Posted.OnHandAdded, "
                                   "OnOrder = COALESCE(ItemLocation.OnOrder, 0) + Posted.OnOrderAdded FROM Posted "
                                   "WHERE ItemLocation.ItemID = Posted.LineItem AND ItemLocation.LocationID = ?"),
                    posted.rows(db, "OnHandAdded", "OnOrderAdded"), {}, {in.locationId});
    }
    execForRows(db,
                QStringLiteral("INSERT INTO Adjustments (EnteredDate, ItemID, LocationID, AdjQty, AdjOrder, Notes, EnteredBy) "
                               "SELECT ?, Change.LineItem, Change.LocationID, Change.AdjQty, Change.AdjOrder, Change.Notes, ? "
                               "FROM (%1) AS Change ORDER BY Change.RowOrder"),
                log, {in.today, in.userName}, {});
}

qint64 firstLineWithReceipts(const QSqlDatabase& db, qint64 poId, const QList<qint64>& rows)
{
    BoundRows lines(db, {{"LineRow", "BIGINT"}});
    for (qint64 row : rows)
        lines.add({row});
    if (lines.isEmpty())
        return 0;
    return db::toId(db::scalar(db,
                               QStringLiteral("WITH Asked AS (%1) SELECT MIN(Recorded.LineRow) FROM ("
                                              "SELECT Row AS LineRow FROM PurchaseOrderReceiptHistory WHERE POID = ? AND "
                                              "Row IN (SELECT LineRow FROM Asked) UNION ALL SELECT ItemNumber FROM "
                                              "PurchaseOrderItemsBC WHERE POID = ? AND ItemNumber IN (SELECT LineRow FROM Asked)) "
                                              "AS Recorded")
                                   .arg(lines.table()),
                               {lines.value(), poId, poId}));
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
            ids.insert(std::llround(text::numberOrZero(l.value(ColItemID))));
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
    return {{QStringLiteral("Freight"), text::numberOrZero(in.freight)},
            {QStringLiteral("Misc"), text::numberOrZero(in.misc)},
            {QStringLiteral("SubTotal"), text::numberOrZero(in.subTotal)},
            {QStringLiteral("Total"), text::numberOrZero(in.total)},
            {QStringLiteral("TotalCubes"), text::numberOrZero(in.totalCubes)},
            {QStringLiteral("TotalWeight"), text::numberOrZero(in.totalWeight)}};
}

QList<schema::NumberValue> lineNumberValues(const Line& line)
{
    return {{QStringLiteral("Quantity"), text::numberOrZero(line.value(ColQty))},
            {QStringLiteral("Received"), text::numberOrZero(line.value(ColReceived))},
            {QStringLiteral("PriceEach"), text::numberOrZero(line.value(ColPriceEach))},
            {QStringLiteral("PriceExt"), text::numberOrZero(line.value(ColPriceExt))},
            {QStringLiteral("CubesEach"), text::numberOrZero(line.value(ColCubesEach))},
            {QStringLiteral("CubesExt"), text::numberOrZero(line.value(ColCubesExt))},
            {QStringLiteral("WeightEach"), text::numberOrZero(line.value(ColWeightEach))},
            {QStringLiteral("WeightExt"), text::numberOrZero(line.value(ColWeightExt))}};
}

SaveResult savePurchaseOrder(const QSqlDatabase& db, const SaveInput& in)
{
    db::Transaction tx(db, db::Transaction::Lock::Immediate);
    lockItems(db, in);
    SaveResult result;
    const bool isNew = in.poNumber.trimmed().isEmpty();
    const QString status = isNew ? StatusOpen : in.status;

    // The columns written on every save, the subtotal and the total rounded to cents; the ship-to
    // boxes and the memo only when filled.
    QStringList columns = {QStringLiteral("Status"), QStringLiteral("TrackNumber"), QStringLiteral("VendorID"),
                           QStringLiteral("PODate"), QStringLiteral("ShipDate"), QStringLiteral("ShipToLocationID")};
    const auto textOrEmpty = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    QVariantList values = {status, textOrEmpty(in.trackNumber), in.vendorId, in.poDate, in.shipDate, in.locationId};
    // The street columns under ShipTo; a purchase order keeps no name line.
    for (const toolkit::ColumnValue& street :
         parties::addressFields().savedWhenGiven().prefixed(QStringLiteral("ShipTo")).values(in.shipTo)) {
        columns << street.column;
        values << street.value;
    }
    columns << QStringLiteral("Freight") << QStringLiteral("Misc") << QStringLiteral("SubTotal")
            << QStringLiteral("Total") << QStringLiteral("ETA") << QStringLiteral("TotalCubes")
            << QStringLiteral("TotalWeight");
    values << text::numberOrZero(in.freight) << text::numberOrZero(in.misc)
           << text::roundToCents(text::numberOrZero(in.subTotal)) << text::roundToCents(text::numberOrZero(in.total))
           << textOrEmpty(in.eta) << text::numberOrZero(in.totalCubes) << text::numberOrZero(in.totalWeight);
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
        result.poId = std::llround(text::numberOrZero(in.poNumber));
        const toolkit::DocumentStamp stored = purchaseOrderStamp(db, result.poId);
        if (!stored.found())
            throw db::DbError(QStringLiteral("Purchase Order %1 no longer exists; it may have been deleted at another "
                                             "workstation. Nothing was saved.")
                                  .arg(result.poId)
                                  .toStdString());
        if (in.loaded.isTaken() && stored != in.loaded) {
            result.changed = true;
            return result;
        }
        // A removed line keeps the receipts and scans recorded under its number: another
        // workstation may have recorded them since the window refused or allowed the removal.
        QList<qint64> removed;
        for (const Line& l : in.deleted)
            if (const QVariant row = cellId(l.value(ColRow)); !row.isNull())
                removed << row.toLongLong();
        result.removedLineWithReceipts = firstLineWithReceipts(db, result.poId, removed);
        if (result.removedLineWithReceipts != 0)
            return result;
        QStringList sets;
        for (const QString& column : std::as_const(columns))
            sets << column + QStringLiteral(" = ?");
        values << result.poId;
        db::exec(db, QStringLiteral("UPDATE PurchaseOrder SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), values);
    }

    db::exec(db, QStringLiteral("DELETE FROM PurchaseOrderItems WHERE POID = ?"), {result.poId});
    BoundRows lineRows(db, {{"LineRow", "BIGINT"},
                            {"ItemName", "TEXT"},
                            {"VendorPartNumber", "TEXT"},
                            {"Quantity", "NUMERIC"},
                            {"Received", "NUMERIC"},
                            {"PriceEach", "NUMERIC"},
                            {"PriceExt", "NUMERIC"},
                            {"CubesEach", "DOUBLE PRECISION"},
                            {"CubesExt", "DOUBLE PRECISION"},
                            {"WeightEach", "DOUBLE PRECISION"},
                            {"WeightExt", "DOUBLE PRECISION"},
                            {"ItemID", "BIGINT"}});
    for (const Line& l : in.lines)
        lineRows.add({cellId(l.value(ColRow)), l.value(ColItem), l.value(ColPartNo), cellNumber(l.value(ColQty)),
                      cellNumber(l.value(ColReceived)), cellNumber(l.value(ColPriceEach)), cellNumber(l.value(ColPriceExt)),
                      cellNumber(l.value(ColCubesEach)), cellNumber(l.value(ColCubesExt)),
                      cellNumber(l.value(ColWeightEach)), cellNumber(l.value(ColWeightExt)), cellId(l.value(ColItemID))});
    execForRows(db,
                QStringLiteral("INSERT INTO PurchaseOrderItems (POID, Row, ItemName, VendorPartNumber, Quantity, Received, "
                               "PriceEach, PriceExt, CubesEach, CubesExt, WeightEach, WeightExt, ItemID) "
                               "SELECT ?, Line.LineRow, Line.ItemName, Line.VendorPartNumber, Line.Quantity, Line.Received, "
                               "Line.PriceEach, Line.PriceExt, Line.CubesEach, Line.CubesExt, Line.WeightEach, Line.WeightExt, "
                               "Line.ItemID FROM (%1) AS Line ORDER BY Line.RowOrder"),
                lineRows, {result.poId}, {});

    // The history of the stored lines that moved goes with them, before this receipt adds rows
    // under the new numbers.
    const BoundRows moves = renumberedLines(db, isNew ? QList<Line>() : in.copy, in.lines);
    renumberHistory(db, result.poId, moves);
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
    // The scans still waiting go with their lines; the merged ones were deleted as read.
    renumberScans(db, result.poId, moves);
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
    // The table has no key: each scan read deletes one row holding the same values. Scans of
    // the same values are counted, and that many of the rows holding them go.
    const bool pg = db::engineOf(db) == db::Engine::PostgreSQL;
    const auto bound = [](const QVariant& v, bool whole) -> QVariant {
        if (v.isNull())
            return whole ? db::nullInt() : db::nullNumber();
        return whole ? QVariant(static_cast<qint64>(std::llround(db::toNumber(v)))) : QVariant(db::toNumber(v));
    };
    BoundRows groups(db, {{"ScanPO", "BIGINT"},
                          {"ScanLine", "BIGINT"},
                          {"ScanItem", "BIGINT"},
                          {"ScanReceived", "NUMERIC"},
                          {"Wanted", "BIGINT"},
                          {"ScanGroup", "BIGINT"}});
    QList<QVariantList> counted;  // the four values, how many
    QHash<QString, int> index;
    for (const Scan& s : scans) {
        const QVariantList values = {bound(s.poId, true), bound(s.itemNumber, true), bound(s.item, true),
                                     bound(s.received, false)};
        QString key;
        for (const QVariant& v : values)
            key += v.isNull() ? QStringLiteral("-|") : v.toString() + QLatin1Char('|');
        const auto found = index.constFind(key);
        if (found != index.constEnd()) {
            QVariant& wanted = counted[*found][4];
            wanted = wanted.toLongLong() + 1;
            continue;
        }
        index.insert(key, int(counted.size()));
        counted << values + QVariantList {qint64(1)};
    }
    for (int g = 0; g < counted.size(); ++g)
        groups.add(counted[g] + QVariantList {qint64(g)});
    const QString same = pg ? QStringLiteral(" IS NOT DISTINCT FROM ") : QStringLiteral(" IS ");
    const QString rowId = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
    execForRows(db,
                QStringLiteral("WITH Scanned AS (%1) "
                               "DELETE FROM PurchaseOrderItemsBC WHERE %2 IN (SELECT Numbered.Found FROM (SELECT "
                               "Stored.%2 AS Found, Scanned.Wanted, ROW_NUMBER() OVER (PARTITION BY Scanned.ScanGroup) AS Nth "
                               "FROM PurchaseOrderItemsBC Stored JOIN Scanned ON Stored.POID = Scanned.ScanPO "
                               "AND Stored.ItemNumber%3Scanned.ScanLine AND Stored.Item%3Scanned.ScanItem "
                               "AND Stored.Received%3Scanned.ScanReceived) AS Numbered WHERE Numbered.Nth <= Numbered.Wanted)")
                    .arg(QStringLiteral("%1"), rowId, same),
                groups, {}, {});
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

std::unique_ptr<grid::GridRowSource> searchPurchaseOrders(const QSqlDatabase& db, const SearchCriteria& criteria)
{
    return std::make_unique<grid::PagedRows>(db::KeyedPages(db, searchParts(db, criteria)), 11);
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
        rows << text::rowTexts(q);
    return rows;
}

}  // namespace purchasing
