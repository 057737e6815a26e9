/*
 * Reads customers, orders and stored shipments for shipment entry, and saves or deletes one
 * shipment together with its lines, its invoice and its order's status. The loaders fill their
 * structs by a running column index, so each SELECT and the assignments after it must keep the
 * same order. saveShipment and deleteShipment each do their checks and writes in one immediate
 * transaction, and any return before the commit leaves the database as it was. Both compare
 * shipmentStamp with the stamp taken at loading, to notice changes made in between. createInvoice
 * opens no transaction of its own and relies on the one saveShipment holds.
 */
#include "shipping/Shipments.h"

#include "sales/OrderStatus.h"
#include "sales/Orders.h"
#include "db/Database.h"
#include "text/Numbers.h"

#include <QHash>
#include <QSqlQuery>

namespace shipping {

namespace {

// A text as stored: never NULL.
QString stored(const QString& text)
{
    // Qt binds a null QString as SQL NULL but an empty one as an empty text, so the two must be
    // told apart here.
    return text.isNull() ? QStringLiteral("") : text;
}

// What a shipment, and the order it ships, keep of their two addresses: the name and the
// street, under ShipTo and BillTo.
const toolkit::RecordFields<parties::DocumentAddress>& shipToFields()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const toolkit::RecordFields<parties::DocumentAddress> fields =
        parties::documentNameAndStreetFields().prefixed(QStringLiteral("ShipTo"));
    return fields;
}

const toolkit::RecordFields<parties::DocumentAddress>& billToFields()
{
    // Differs from the shipping fields by its prefix alone, so both addresses carry the same parts
    // in the same order.
    static const toolkit::RecordFields<parties::DocumentAddress> fields =
        parties::documentNameAndStreetFields().prefixed(QStringLiteral("BillTo"));
    return fields;
}

// The columns of both, the shipping address's first, each after the qualifier.
QStringList addressColumns(const QString& qualifier = {})
{
    // loadOrderHeader and loadShipment read the shipping address first and the billing address
    // second; swapping the two here would exchange the addresses without any error.
    return shipToFields().columns(qualifier) + billToFields().columns(qualifier);
}

// An amount column as the text a money box holds: "0" when empty.
QString amountText(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("0") : text::plainNumber(db::toNumber(value));
}

// Two quantities closer than this are the same (REAL on SQLite; both engines keep four decimals).
constexpr double kSameQuantity = 0.00005;

// What the shipment stored of each order line before this save: nothing for a new shipment.
QHash<qint64, double> storedQuantities(const QSqlDatabase& database, qint64 shipmentId)
{
    // Keyed by the order line's Row. The quantities are summed, so two stored lines of 2 and 3 for
    // the same Row count as 5.
    QHash<qint64, double> quantities;
    if (shipmentId == 0)
        return quantities;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT Row, Qty FROM ShipmentItems WHERE ShipmentID = ?"), {shipmentId});
    while (q.next())
        quantities[db::toId(q.value(0))] += db::toNumber(q.value(1));
    return quantities;
}

// Once the order's shipped quantities follow every shipment line stored now, this one's
// included: the first line this save raised whose order line is now shipped beyond its
// quantity ordered. A line that ships no more than this shipment stored before is never
// refused, so an order line shipped beyond its quantity elsewhere leaves the others shippable.
bool findExcess(const QSqlDatabase& database, const ShipmentEntry& entry, const QHash<qint64, double>& before,
                SaveResult& result)
{
    // Read after the order's status was recalculated, so the shipped figure already holds the
    // quantities being saved. An empty quantity ordered counts as 0, which makes any raised
    // quantity on that line an excess.
    QHash<qint64, QPair<double, double>> lines;  // Row: (ordered, shipped)
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT Row, COALESCE(Quantity, 0), COALESCE(Shipped, 0) FROM OrderItems "
                                          "WHERE OrderID = ?"),
                           {entry.orderId});
    while (q.next())
        lines.insert(db::toId(q.value(0)), {db::toNumber(q.value(1)), db::toNumber(q.value(2))});
    for (const ShipmentLine& line : entry.lines) {
        // Skips a line whose order line no longer exists, and one that was not raised. With 5
        // stored before and 5 now, the line passes even if only 4 were ordered; with 6 now, it
        // goes on to the check below.
        const auto stored = lines.constFind(line.row);
        if (stored == lines.cend() || line.qty <= before.value(line.row) + kSameQuantity)
            continue;
        const auto [ordered, shipped] = *stored;
        // For example, with 10 ordered, 7 shipped by other shipments and 5 on this line, shipped
        // is 12, which is over 10; the result then reports 10 ordered and 12 - 5 = 7 shipped by
        // others.
        if (shipped > ordered + kSameQuantity) {
            result.excessRow = line.row;
            result.excessOrdered = ordered;
            result.excessOthers = shipped - line.qty;
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- Reading ----

QList<toolkit::ListEntry> activeCustomerList(const QSqlDatabase& database)
{
    // A customer whose Inactive is NULL is left out as well, since NULL <> 1 is not true in SQL.
    // The ID settles the order of equal names.
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM Customer WHERE Inactive <> 1 ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QStringList shipMethodList(const QSqlDatabase& database)
{
    return toolkit::readTexts(database,
                            QStringLiteral("SELECT Name FROM ShipMethod ORDER BY %1").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QString orderEntryText(const QString& orderNumber, const QDate& orderDate)
{
    // Without a valid date the separator stays: order 1001 then reads "1001 - ".
    return orderNumber + QStringLiteral(" - ") + (orderDate.isValid() ? text::shortDate(orderDate) : QString());
}

QList<toolkit::ListEntry> shippableOrders(const QSqlDatabase& database, qint64 customerId)
{
    // Orders in any other status are not offered. COALESCE puts orders without a number first on
    // both engines, which otherwise sort NULL at opposite ends.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT ID, OrderNumber, OrderDate FROM Orders WHERE CustomerID = ? "
                                          "AND Status IN ('Open', 'Partially Shipped') "
                                          "ORDER BY COALESCE(OrderNumber, ''), ID"),
                           {customerId});
    QList<toolkit::ListEntry> entries;
    while (q.next())
        entries.append({orderEntryText(db::toText(q.value(1)), db::toDate(q.value(2))), db::toId(q.value(0))});
    return entries;
}

std::optional<QString> customerName(const QSqlDatabase& database, qint64 customerId)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT Name FROM Customer WHERE ID = ?"), {customerId});
    // No value means that the customer does not exist; an existing customer without a name still
    // gives a text.
    if (!q.next())
        return std::nullopt;
    return db::toText(q.value(0));
}

std::optional<QString> termName(const QSqlDatabase& database, qint64 termId)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT Name FROM Term WHERE ID = ?"), {termId});
    if (!q.next())
        return std::nullopt;
    return db::toText(q.value(0));
}

std::optional<OrderHeader> loadOrderHeader(const QSqlDatabase& database, qint64 orderId)
{
    // The address columns are spliced in after the third column, and i counts through them below.
    // A column added to this list needs its read at the same place in the sequence.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT CustomerID, OrderNumber, OrderDate, %1, Tax, ShipMethod, TermsID, Freight, "
                                          "Miscellaneous, Memo FROM Orders WHERE ID = ?")
                               .arg(addressColumns().join(QStringLiteral(", "))),
                           {orderId});
    if (!q.next())
        return std::nullopt;
    OrderHeader h;
    h.id = orderId;
    int i = 0;
    h.customerId = db::toId(q.value(i++));
    h.orderNumber = db::toText(q.value(i++));
    h.orderDate = db::toDate(q.value(i++));
    // Each read starts at the column it is given and answers the index after its last one, so the
    // number of address columns is not repeated here.
    i = shipToFields().read(q, h.shipTo, i);
    i = billToFields().read(q, h.billTo, i);
    h.tax = db::toNumber(q.value(i++));
    h.shipMethod = db::toText(q.value(i++));
    h.termsId = db::toId(q.value(i++));
    h.freight = amountText(q.value(i++));
    h.miscellaneous = amountText(q.value(i++));
    h.memo = db::toText(q.value(i++));
    return h;
}

BilledCharges billedCharges(const QSqlDatabase& database, qint64 orderId, qint64 exceptShipmentId)
{
    // Adds up what the order's other shipments charge, leaving out the shipment being edited. With
    // freight of 20 and 15 on two shipments, excepting the second gives 20. The sums always come
    // as one row, holding NULLs when there is no other shipment.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT SUM(COALESCE(Freight, 0)), SUM(COALESCE(Miscellaneous, 0)) FROM Shipment "
                                          "WHERE OrderID = ? AND ID <> ?"),
                           {orderId, exceptShipmentId});
    BilledCharges b;
    if (q.next()) {
        b.freight = db::toNumber(q.value(0));
        b.miscellaneous = db::toNumber(q.value(1));
    }
    return b;
}

QList<QStringList> orderLines(const QSqlDatabase& database, qint64 orderId)
{
    // The texts keep the order of these columns, so a caller that picks cells by position depends
    // on this list.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT Row, ItemName, ItemDescription, Quantity, Shipped, PriceEach, Status, "
                                          "PONumber, JobNumber FROM OrderItems WHERE OrderID = ? ORDER BY Row"),
                           {orderId});
    QList<QStringList> rows;
    while (q.next())
        rows.append(text::rowTexts(q));
    return rows;
}

QList<QPair<double, double>> shipmentQuantities(const QSqlDatabase& database, qint64 shipmentId)
{
    // No order is asked for, so the pairs may come in any sequence. Two lines with the same Row
    // stay two entries here, whereas storedQuantities adds them up.
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT Row, Qty FROM ShipmentItems WHERE ShipmentID = ?"), {shipmentId});
    QList<QPair<double, double>> quantities;
    while (q.next())
        quantities.append({db::toNumber(q.value(0)), db::toNumber(q.value(1))});
    return quantities;
}

std::optional<StoredShipment> loadShipment(const QSqlDatabase& database, qint64 shipmentId)
{
    // The outer joins keep a shipment readable when its order or customer is gone; the joined
    // columns are then NULL. The addresses need the "s." qualifier because Orders has columns of
    // the same names.
    QSqlQuery q = db::exec(
        database,
        QStringLiteral("SELECT s.CustomerID, c.Name, s.OrderID, o.OrderNumber, o.OrderDate, o.TermsID, s.ShipDate, s.Tax, "
                       "s.Revision, s.TrackNumber, o.Freight, o.Miscellaneous, s.Freight, s.Miscellaneous, s.ShipMethod, "
                       "%1, s.Memo FROM Shipment s LEFT JOIN Orders o ON o.ID = s.OrderID "
                       "LEFT JOIN Customer c ON c.ID = s.CustomerID WHERE s.ID = ?")
            .arg(addressColumns(QStringLiteral("s.")).join(QStringLiteral(", "))),
        {shipmentId});
    if (!q.next())
        return std::nullopt;
    StoredShipment s;
    s.id = shipmentId;
    int i = 0;
    s.customerId = db::toId(q.value(i++));
    s.customerName = db::toText(q.value(i++));
    s.orderId = db::toId(q.value(i++));
    s.orderNumber = db::toText(q.value(i++));
    s.orderDate = db::toDate(q.value(i++));
    s.orderTermsId = db::toId(q.value(i++));
    s.shipDate = db::toDate(q.value(i++));
    s.tax = db::toNumber(q.value(i++));
    // An empty revision is kept apart from "0", because saving turns the first into 0 and the
    // second into 1.
    const QVariant revision = q.value(i++);
    s.revision = revision.isNull() ? QString() : text::plainNumber(db::toNumber(revision));
    s.trackNumber = db::toText(q.value(i++));
    // The order's own charges come first, then the shipment's; all four are texts, with "0" for an
    // empty column.
    s.orderFreight = amountText(q.value(i++));
    s.orderMiscellaneous = amountText(q.value(i++));
    s.freight = amountText(q.value(i++));
    s.miscellaneous = amountText(q.value(i++));
    s.shipMethod = db::toText(q.value(i++));
    i = shipToFields().read(q, s.shipTo, i);
    i = billToFields().read(q, s.billTo, i);
    s.memo = db::toText(q.value(i++));
    return s;
}

// ---- Saving ----

QList<schema::FieldValue> textValues(const ShipmentEntry& e)
{
    // saveShipment also builds its statement from this list, so each entry must name a column of
    // Shipment, and a text added here is stored as well.
    QList<schema::FieldValue> values = {{QStringLiteral("ShipMethod"), e.shipMethod}};
    values << shipToFields().texts(e.shipTo) << billToFields().texts(e.billTo);
    values.append({QStringLiteral("TrackNumber"), e.trackNumber});
    values.append({QStringLiteral("Memo"), e.memo});
    return values;
}

QList<schema::NumberValue> numberValues(const ShipmentEntry& entry)
{
    return {{QStringLiteral("Freight"), entry.freight}, {QStringLiteral("Miscellaneous"), entry.miscellaneous},
            {QStringLiteral("Tax"), entry.tax},         {QStringLiteral("SubTotal"), entry.subtotal},
            {QStringLiteral("Total"), entry.total}};
}

QDate dueDate(const QDate& shipDate, qint64 dueDays)
{
    // Calendar days: 30 January plus 30 days is 1 March in a year without a leap day, and 0 days
    // makes the invoice due on the ship date.
    return shipDate.addDays(dueDays);
}

qint64 createInvoice(const QSqlDatabase& database, const ShipmentEntry& entry, qint64 shipmentId, const QDate& today)
{
    QSqlQuery term = db::exec(database, QStringLiteral("SELECT Name, DueDays, DiscountDays, Discount FROM Term WHERE ID = ?"),
                              {entry.termsId});
    // Without the terms nothing is written and the shipment is not marked as invoiced.
    // saveShipment checks the terms earlier in the same transaction, so it does not get this 0.
    if (!term.next())
        return 0;
    const QString termName = db::toText(term.value(0));
    const qint64 dueDays = db::toId(term.value(1));  // an empty count reads as 0
    const qint64 discountDays = db::toId(term.value(2));
    const double discount = db::toNumber(term.value(3));

    // An empty revision gives 0 and "3" gives 4. saveShipment works out the same number from the
    // same entry, so shipment and invoice carry equal revisions.
    const qint64 revision = entry.revision.isEmpty() ? 0 : qint64(text::readLeadingNumber(entry.revision)) + 1;
    // Bound by position: the sixteen values must follow the sixteen names in columns below. The
    // terms are copied in, so a later change to Term leaves the invoice as it is. Subtotal and
    // total are rounded to cents here, while the shipment keeps them as entered.
    const QVariantList values = {entry.shipDate,
                                 dueDate(entry.shipDate, dueDays),
                                 entry.freight,
                                 entry.miscellaneous,
                                 entry.tax,
                                 text::roundToCents(entry.subtotal),
                                 text::roundToCents(entry.total),
                                 shipmentId,
                                 entry.customerId,
                                 stored(termName),
                                 dueDays,
                                 discountDays,
                                 discount,
                                 entry.orderId,
                                 stored(entry.memo),
                                 revision};
    // The UPDATE below splits this text at each comma followed by one space, so the names must
    // stay separated in exactly that way.
    const QString columns = QStringLiteral("InvoiceDate, DueDate, Freight, Miscellaneous, Tax, Subtotal, Total, ShipmentID, "
                                           "CustomerID, TermsName, TermDueDays, TermDiscountDays, TermDiscount, OrderID, "
                                           "MemoField, Revision");

    // A shipment saved again keeps its invoice and the invoice's ID, by which payments refer to
    // it. Should several invoices belong to the shipment, the one with the lowest ID is meant.
    qint64 invoiceId = db::toId(db::scalar(database, QStringLiteral("SELECT ID FROM Invoice WHERE ShipmentID = ? ORDER BY ID"), {shipmentId}));
    if (invoiceId != 0) {
        // The two extra values follow the sixteen shared ones, matching NeedsUpdated and the ID at
        // the end of the statement. NeedsUpdated is set on this path alone; a new invoice gets the
        // column's default.
        QVariantList params = values;
        params << QStringLiteral("YES") << invoiceId;
        db::exec(database,
                 QStringLiteral("UPDATE Invoice SET %1 = ?, NeedsUpdated = ? WHERE ID = ?")
                     .arg(columns.split(QStringLiteral(", ")).join(QStringLiteral(" = ?, "))),
                 params);
    } else {
        // The first placeholder is written out and the other fifteen are repeated, one for each
        // remaining value.
        invoiceId = db::insertReturningId(database,
                                          QStringLiteral("INSERT INTO Invoice (%1) VALUES (?%2)")
                                              .arg(columns, QStringLiteral(", ?").repeated(values.size() - 1)),
                                          values);
    }
    // The shipment's InvoiceDate is the day of saving, whereas the invoice's own InvoiceDate is
    // the ship date.
    db::exec(database, QStringLiteral("UPDATE Shipment SET Invoiced = 1, InvoiceDate = ? WHERE ID = ?"), {today, shipmentId});
    return invoiceId;
}

SaveResult saveShipment(const QSqlDatabase& database, const ShipmentEntry& entry, const QString& userName,
                        const QDateTime& now)
{
    SaveResult result;
    // Takes the write lock before the checks, so that no other writer can change what they found
    // before the rows are written.
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);

    QSqlQuery order = db::exec(database, QStringLiteral("SELECT LocationID FROM Orders WHERE ID = ?"), {entry.orderId});
    if (!order.next()) {
        result.outcome = SaveOutcome::OrderMissing;
        return result;
    }
    // The shipment takes its location from the order, not from the entry. The query is then
    // finished so that no open read remains during the writes.
    const QVariant location = order.value(0);
    order.finish();
    if (!db::exists(database, QStringLiteral("SELECT 1 FROM Term WHERE ID = ?"), {entry.termsId})) {
        result.outcome = SaveOutcome::TermsMissing;
        return result;
    }
    if (entry.id != 0 && !db::exists(database, QStringLiteral("SELECT 1 FROM Shipment WHERE ID = ?"), {entry.id})) {
        result.outcome = SaveOutcome::ShipmentMissing;
        return result;
    }
    // Must come before the first write, as this save's own changes would alter the stamp. An entry
    // without a stamp taken is saved without this comparison.
    if (entry.loaded.isTaken() && shipmentStamp(database, entry.orderId, entry.id) != entry.loaded) {
        result.outcome = SaveOutcome::Changed;
        return result;
    }

    const qint64 revision = entry.revision.isEmpty() ? 0 : qint64(text::readLeadingNumber(entry.revision)) + 1;
    // Names and values are built side by side, and every addition below must extend both lists in
    // the same order.
    QStringList columns = {QStringLiteral("EditedBy"), QStringLiteral("EditedDate"), QStringLiteral("CustomerID"),
                           QStringLiteral("ShipDate"), QStringLiteral("Freight"),    QStringLiteral("Miscellaneous")};
    QVariantList values = {stored(userName), now, entry.customerId, entry.shipDate, entry.freight, entry.miscellaneous};
    for (const schema::FieldValue& text : textValues(entry)) {
        columns << text.column;
        values << stored(text.value);
    }
    columns << QStringLiteral("Tax") << QStringLiteral("SubTotal") << QStringLiteral("Total") << QStringLiteral("Revision")
            << QStringLiteral("LocationID");
    // A missing location is bound as an integer NULL, so the column stays empty instead of
    // becoming 0.
    values << entry.tax << entry.subtotal << entry.total << revision << (location.isNull() ? db::nullInt() : QVariant(db::toId(location)));

    qint64 shipmentId = entry.id;
    if (shipmentId == 0) {
        // Set on insertion only: a later save keeps the shipment's order, who entered it and when.
        columns << QStringLiteral("OrderID") << QStringLiteral("EnteredBy") << QStringLiteral("EnteredDate");
        values << entry.orderId << stored(userName) << now;
        shipmentId = db::insertReturningId(database,
                                           QStringLiteral("INSERT INTO Shipment (%1) VALUES (?%2)")
                                               .arg(columns.join(QStringLiteral(", ")),
                                                    QStringLiteral(", ?").repeated(values.size() - 1)),
                                           values);
    } else {
        values << shipmentId;
        db::exec(database,
                 QStringLiteral("UPDATE Shipment SET %1 = ? WHERE ID = ?").arg(columns.join(QStringLiteral(" = ?, "))),
                 values);
    }

    // The old quantities must be read before the lines are deleted, or every line would count as
    // raised. It asks by entry.id, which is 0 for a new shipment and so gives none.
    const QHash<qint64, double> before = storedQuantities(database, entry.id);
    db::exec(database, QStringLiteral("DELETE FROM ShipmentItems WHERE ShipmentID = ?"), {shipmentId});
    // All lines are written anew. The item's ID comes from the order line as it is now, through
    // the last two parameters, and is NULL when that order line is gone.
    const QString insertLine =
        QStringLiteral("INSERT INTO ShipmentItems (ShipmentID, OrderID, Row, Qty, ItemName, ItemDescription, PONumber, "
                       "JobNumber, ItemID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                       "(SELECT ItemID FROM OrderItems WHERE OrderID = ? AND Row = ?))");
    for (const ShipmentLine& line : entry.lines)
        db::exec(database, insertLine,
                 {shipmentId, entry.orderId, line.row, line.qty, stored(line.itemName), stored(line.itemDescription),
                  stored(line.poNumber), stored(line.jobNumber), entry.orderId, line.row});

    // The order's shipped quantities and status follow the lines stored; no order line may
    // now be shipped beyond its quantity by this save (the transaction then rolls back).
    sales::UpdateOrderStatus(entry.orderId, 0, database);
    // Possible only after the recalculation, as it compares the order's new shipped quantities.
    // Returning here drops the shipment, its lines and the new status together, and the result
    // still tells which line was refused.
    if (findExcess(database, entry, before, result)) {
        result.outcome = SaveOutcome::ExcessQuantity;
        return result;
    }
    const qint64 invoiceId = createInvoice(database, entry, shipmentId, now.date());
    transaction.commit();

    // The IDs are handed out only after the commit, so a result never names rows that were not
    // stored.
    result.shipmentId = shipmentId;
    result.invoiceId = invoiceId;
    return result;
}

toolkit::DocumentStamp shipmentStamp(const QSqlDatabase& database, qint64 orderId, qint64 shipmentId)
{
    // The argument is the SQL text that stands for the order's ID: a plain placeholder, or a
    // look-up through the shipment. The order's parts come first and the shipment's two after
    // them, which fixes the order of the bound values below.
    const auto parts = [](const char* order) {
        return sales::orderStampParts(order) + QList<toolkit::StampPart> {{"Shipment", "ID"},
                                                                          {"ShipmentItems", "ShipmentID", "?", "OrderID, Row"}};
    };
    // With no order given, the order is found through the shipment, so every placeholder takes the
    // shipment's ID. The four values for the order's parts must match the placeholders in
    // sales::orderStampParts, in both branches.
    if (orderId == 0) {
        static const toolkit::StampReader stored(parts("(SELECT s.OrderID FROM Shipment s WHERE s.ID = ?)"));
        return stored.read(database, {shipmentId, shipmentId, shipmentId, shipmentId, shipmentId, shipmentId});
    }
    // Each reader is built once, since its text depends only on the branch; the IDs are bound at
    // each read. For a new shipment the ID 0 leaves the order's rows to make up the stamp.
    static const toolkit::StampReader ofOrder(parts("?"));
    return ofOrder.read(database, {orderId, orderId, orderId, orderId, shipmentId, shipmentId});
}

DeleteOutcome deleteShipment(const QSqlDatabase& database, qint64 shipmentId, const toolkit::DocumentStamp& loaded)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    QSqlQuery stored = db::exec(database, QStringLiteral("SELECT OrderID FROM Shipment WHERE ID = ?"), {shipmentId});
    // Nothing has been written yet, so leaving here or at the next check simply ends the
    // transaction without a change.
    if (!stored.next())
        return DeleteOutcome::Missing;
    const qint64 orderId = db::toId(stored.value(0));
    stored.finish();
    if (loaded.isTaken() && shipmentStamp(database, orderId, shipmentId) != loaded)
        return DeleteOutcome::Changed;
    // Must run before the invoices are deleted, as it copies their IDs from Invoice. Invoices with
    // a NULL or empty QBID are deleted without an entry here.
    db::exec(database,
             QStringLiteral("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) SELECT ID, QBID FROM Invoice "
                            "WHERE ShipmentID = ? AND QBID IS NOT NULL AND QBID <> ''"),
             {shipmentId});
    // The invoices and lines that refer to the shipment go first, and the shipment itself last.
    db::exec(database, QStringLiteral("DELETE FROM Invoice WHERE ShipmentID = ?"), {shipmentId});
    db::exec(database, QStringLiteral("DELETE FROM ShipmentItems WHERE ShipmentID = ?"), {shipmentId});
    db::exec(database, QStringLiteral("DELETE FROM Shipment WHERE ID = ?"), {shipmentId});
    // Runs after the deletions so that the order is recalculated without this shipment's lines,
    // and before the commit so that both take effect together. A shipment without an order has no
    // status to update.
    if (orderId != 0)
        sales::UpdateOrderStatus(orderId, 0, database);
    transaction.commit();
    return DeleteOutcome::Deleted;
}

}  // namespace shipping
