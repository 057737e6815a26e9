/*
 * Builds the save input of a purchase order, shipment or order from what the database holds, by
 * way of the modules' own read functions. Each builder takes the stamp first, then the header,
 * then the lines, and works out or copies the totals last or with the header. A purchase order or
 * order that cannot be read fails the running test and comes back with little more than its stamp,
 * while a missing stored shipment is reported to the caller as nothing.
 */
#include "support/OpenedDocuments.h"

#include "db/Database.h"

#include <gtest/gtest.h>

namespace testsupport {

// Reads only the lines, freight and misc, so these must be set first. A test that changes any of
// them afterwards has to call this again, or the totals stay at the old values.
void fillTotals(purchasing::SaveInput& in)
{
    const purchasing::Totals t = purchasing::computeTotals(in.lines, in.freight, in.misc);
    in.subTotal = t.subTotal;
    in.total = t.total;
    in.totalCubes = t.cubes;
    in.totalWeight = t.weight;
}

purchasing::SaveInput purchaseOrderAsOpened(const QSqlDatabase& workstation, qint64 po, const QString& userName)
{
    purchasing::SaveInput in;
    // The stamp is read before the values: if another connection saves in between, the input pairs
    // an older stamp with newer values, never a newer stamp with older values.
    in.loaded = purchasing::purchaseOrderStamp(workstation, po);
    const std::optional<purchasing::StoredHeader> h = purchasing::readHeader(workstation, po);
    // EXPECT_TRUE marks the test failed but lets it run on, so the return below is what keeps the
    // empty header from being dereferenced.
    EXPECT_TRUE(h) << "purchase order " << po;
    if (!h)
        return in;
    in.poNumber = in.orgPO = h->id;
    in.status = h->status;
    // An id that is empty in the store becomes 0 here, whereas originalLocationId keeps the
    // location as it was read.
    in.vendorId = h->vendorId.toLongLong();
    in.locationId = h->locationId.toLongLong();
    in.originalLocationId = h->locationId;
    in.poDate = h->poDate;
    in.shipDate = h->shipDate;
    in.eta = h->eta;
    in.trackNumber = h->trackNumber;
    in.freight = h->freight;
    in.misc = h->misc;
    // Both lists start out equal; editing lines leaves copy as the record of what was loaded.
    in.lines = in.copy = purchasing::readLines(workstation, po);
    fillTotals(in);
    in.userName = userName;
    in.today = QDate::currentDate();
    return in;
}

shipping::ShipmentEntry newShipmentAsOpened(const QSqlDatabase& workstation, qint64 order,
                                            const QMap<int, double>& quantities)
{
    shipping::ShipmentEntry e;
    // A new shipment has no id yet, so the stamp is asked for by order with 0 as the shipment;
    // shipmentAsOpened does the reverse.
    e.loaded = shipping::shipmentStamp(workstation, order, 0);
    const std::optional<shipping::OrderHeader> h = shipping::loadOrderHeader(workstation, order);
    EXPECT_TRUE(h) << "order " << order;
    if (!h)
        return e;
    e.orderId = order;
    e.customerId = h->customerId;
    e.termsId = h->termsId;
    e.shipDate = QDate::currentDate();
    e.shipMethod = h->shipMethod;
    e.shipTo.name = h->shipTo.name;
    e.billTo.name = h->billTo.name;
    e.memo = h->memo;
    // Row, ItemName, ItemDescription, Quantity, Shipped, PriceEach, Status, PONumber, JobNumber
    for (const QStringList& l : shipping::orderLines(workstation, order)) {
        const int row = l.at(0).toInt();
        // With no quantities at all, a line of 10 with 4 shipped gets 6. With quantities {2: 5},
        // row 2 gets 5 and every other row gets 0, yet still becomes a line.
        const double qty = quantities.isEmpty() ? l.at(3).toDouble() - l.at(4).toDouble() : quantities.value(row);
        e.lines.append({row, qty, l.at(1), l.at(2), l.at(7), l.at(8)});
        e.subtotal += qty * l.at(5).toDouble();
    }
    // No tax, freight or miscellaneous charge is set on a new shipment here, so the total is the
    // subtotal alone.
    e.total = e.subtotal;
    return e;
}

std::optional<shipping::ShipmentEntry> shipmentAsOpened(const QSqlDatabase& workstation, qint64 shipment)
{
    shipping::ShipmentEntry e;
    e.loaded = shipping::shipmentStamp(workstation, 0, shipment);
    const std::optional<shipping::StoredShipment> s = shipping::loadShipment(workstation, shipment);
    if (!s)
        return std::nullopt;
    e.id = shipment;
    e.orderId = s->orderId;
    e.revision = s->revision;
    e.customerId = s->customerId;
    e.termsId = s->orderTermsId;
    e.shipDate = s->shipDate;
    e.shipMethod = s->shipMethod;
    e.shipTo = s->shipTo;
    e.billTo = s->billTo;
    e.trackNumber = s->trackNumber;
    e.memo = s->memo;
    e.freight = s->freight.toDouble();
    e.miscellaneous = s->miscellaneous.toDouble();
    e.tax = s->tax;
    QMap<qint64, double> quantities;
    // Entries that share a row are added up: 2 and 5 for row 3 give 7.
    for (const auto& [row, qty] : shipping::shipmentQuantities(workstation, shipment))
        quantities[qint64(row)] += qty;
    // Row, ItemName, ItemDescription, Quantity, Shipped, PriceEach, Status, PONumber, JobNumber
    for (const QStringList& l : shipping::orderLines(workstation, s->orderId)) {
        const qint64 row = l.at(0).toLongLong();
        // The lines come from the order, so a row this shipment does not hold yields 0 and adds
        // nothing to the subtotal.
        const double qty = quantities.value(row);
        e.lines.append({row, qty, l.at(1), l.at(2), l.at(7), l.at(8)});
        e.subtotal += qty * l.at(5).toDouble();
    }
    // For example, a subtotal of 100 with tax 8, freight 5 and miscellaneous 2 gives 115.
    e.total = e.subtotal + e.tax + e.freight + e.miscellaneous;
    return e;
}

OpenedOrder orderAsOpened(const QSqlDatabase& workstation, qint64 order)
{
    OpenedOrder opened;
    sales::OrderHeader& h = opened.header;
    h.loaded = sales::orderStamp(workstation, order);
    const std::optional<sales::StoredOrder> stored = sales::loadOrder(workstation, order);
    EXPECT_TRUE(stored) << "order " << order;
    if (!stored)
        return opened;
    const auto text = [&stored](const char* column) { return db::toText(stored->value(QLatin1String(column))); };
    const auto number = [&stored](const char* column) { return db::toNumber(stored->value(QLatin1String(column))); };
    const auto id = [&stored](const char* column) { return db::toId(stored->value(QLatin1String(column))); };
    // Joins the prefix to each suffix to name a column, as BillTo and City give BillToCity. The
    // values fill Address by position, so the suffixes must stay in the order of its fields.
    const auto address = [&text](const QString& prefix) {
        QStringList v;
        for (const char* suffix : {"", "Address1", "Address2", "City", "State", "Zip", "Contact", "Phone1", "Phone2",
                                   "Cell", "Fax", "Email"})
            v << text((prefix + QLatin1String(suffix)).toLatin1().constData());
        return sales::Address {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
    };
    h.id = order;
    h.orderNumber = text("OrderNumber");
    h.orderDate = db::toDate(stored->value(QStringLiteral("OrderDate")));
    h.requestedShipDate = db::toDate(stored->value(QStringLiteral("RequestedShipDate")));
    h.customerId = id("CustomerID");
    h.termsId = id("TermsID");
    h.salesRepId = id("SalesRepID");
    h.shipMethod = text("ShipMethod");
    h.status = text("Status");
    h.billTo = address(QStringLiteral("BillTo"));
    h.shipTo = address(QStringLiteral("ShipTo"));
    h.taxable = id("Taxable") != 0;
    h.freight = number("Freight");
    h.miscellaneous = number("Miscellaneous");
    h.tax = number("Tax");
    // Subtotal and total are taken as stored, not worked out again from the lines as the other
    // builders do.
    h.subTotal = number("SubTotal");
    h.total = number("Total");
    h.memo = text("Memo");
    // The grid's texts: the ten shown columns, then ItemID and the cost, weight and cubes.
    const auto numberOf = [](const QString& cell) {
        // An empty cell stays without a value, while "0" becomes 0, so the two remain distinct in
        // the line.
        return cell.isEmpty() ? std::optional<double>() : std::optional<double>(cell.toDouble());
    };
    // Same rule as numberOf, but for fields that take a QVariant: an empty cell gives a null one.
    const auto valueOf = [](const QString& cell) { return cell.isEmpty() ? QVariant() : QVariant(cell.toDouble()); };
    for (const QStringList& cells : sales::orderLineTexts(workstation, order)) {
        sales::OrderLine l;
        // Both numbers start equal, so a test that renumbers row still has the stored number in
        // storedRow.
        l.row = l.storedRow = cells.at(0).toInt();
        l.itemName = cells.at(1);
        l.description = cells.at(2);
        l.quantity = numberOf(cells.at(3));
        l.shipped = numberOf(cells.at(4));
        l.priceEach = numberOf(cells.at(5));
        l.priceExt = numberOf(cells.at(6));
        l.status = cells.at(7);
        l.poNumber = cells.at(8);
        l.jobNumber = cells.at(9);
        // Converted as a whole number, not through valueOf, so that a large id does not pass
        // through a double.
        l.itemId = cells.at(10).isEmpty() ? QVariant() : QVariant(cells.at(10).toLongLong());
        l.costEach = valueOf(cells.at(11));
        l.costExt = valueOf(cells.at(12));
        l.weightEach = valueOf(cells.at(13));
        l.weightExt = valueOf(cells.at(14));
        l.cubesEach = valueOf(cells.at(15));
        l.cubesExt = valueOf(cells.at(16));
        opened.lines << l;
    }
    return opened;
}

}  // namespace testsupport
