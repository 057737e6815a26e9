#include "sales/Billing.h"

#include "db/Database.h"
#include "text/Numbers.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace sales {

namespace {

// A number as its box holds it and reads it back.
double asBoxHoldsIt(double value)
{
    return text::numberOrZero(text::plainNumber(value));
}

}  // namespace

ShipmentAmounts shipmentAmounts(const QList<BilledLine>& lines, double freight, double miscellaneous, bool taxable,
                                double taxRate)
{
    ShipmentAmounts a;
    a.extensions.reserve(lines.size());
    for (const BilledLine& line : lines) {
        const double extension = line.priceEach * line.quantity;
        a.extensions.append(extension);
        a.subtotal = asBoxHoldsIt(a.subtotal + extension);
    }
    a.tax = taxable ? asBoxHoldsIt(text::roundHalfEven(a.subtotal * taxRate, 2)) : 0;
    a.total = asBoxHoldsIt(a.tax + freight + miscellaneous + a.subtotal);
    a.shownSubtotal = text::numberOrZero(text::formatNumber(a.subtotal, text::formats::Amount));
    return a;
}

QList<RebilledInvoice> rebillShipments(const QSqlDatabase& database, qint64 orderId, const QList<int>& rows,
                                       double taxRate)
{
    QList<RebilledInvoice> rebilled;
    if (rows.isEmpty())
        return rebilled;
    QStringList marks;
    QVariantList params = {orderId};
    for (const int row : rows) {
        marks << QStringLiteral("?");
        params << row;
    }
    // The shipments that hold a changed line, with what they bill besides their lines.
    struct Shipment {
        qint64 id;
        double freight, miscellaneous;
        bool taxable;
    };
    QList<Shipment> shipments;
    {
        QSqlQuery q = db::exec(database,
                               QStringLiteral("SELECT s.ID, s.Freight, s.Miscellaneous, s.Tax FROM Shipment s WHERE s.OrderID = ? "
                                              "AND EXISTS (SELECT 1 FROM ShipmentItems si WHERE si.ShipmentID = s.ID "
                                              "AND si.Row IN (%1)) ORDER BY s.ID")
                                   .arg(marks.join(QStringLiteral(", "))),
                               params);
        while (q.next())
            shipments.append({db::toId(q.value(0)), db::toNumber(q.value(1)), db::toNumber(q.value(2)),
                              db::toNumber(q.value(3)) != 0});
    }
    if (shipments.isEmpty())
        return rebilled;

    // The shipment window lists the order's lines as stored, each with what the shipment ships of it.
    QList<QPair<qint64, double>> prices;  // Row, PriceEach
    {
        QSqlQuery q = db::exec(database, QStringLiteral("SELECT Row, PriceEach FROM OrderItems WHERE OrderID = ? ORDER BY Row"),
                               {orderId});
        while (q.next())
            prices.append({db::toId(q.value(0)), db::toNumber(q.value(1))});
    }
    for (const Shipment& shipment : std::as_const(shipments)) {
        QHash<qint64, double> shipped;
        {
            QSqlQuery q = db::exec(database, QStringLiteral("SELECT Row, Qty FROM ShipmentItems WHERE ShipmentID = ?"),
                                   {shipment.id});
            while (q.next())
                shipped.insert(db::toId(q.value(0)), db::toNumber(q.value(1)));
        }
        QList<BilledLine> lines;
        lines.reserve(prices.size());
        for (const auto& [row, price] : std::as_const(prices))
            lines.append({price, shipped.value(row)});
        const ShipmentAmounts a =
            shipmentAmounts(lines, shipment.freight, shipment.miscellaneous, shipment.taxable, taxRate);
        db::exec(database, QStringLiteral("UPDATE Shipment SET Tax = ?, SubTotal = ?, Total = ? WHERE ID = ?"),
                 {a.tax, a.shownSubtotal, a.total, shipment.id});
        // A shipment has one invoice; the save writes the first one it finds.
        QSqlQuery invoice = db::exec(database, QStringLiteral("SELECT ID, QBID FROM Invoice WHERE ShipmentID = ? ORDER BY ID"),
                                     {shipment.id});
        if (!invoice.next())
            continue;
        const RebilledInvoice written {db::toId(invoice.value(0)), !db::toText(invoice.value(1)).isEmpty()};
        invoice.finish();
        db::exec(database,
                 QStringLiteral("UPDATE Invoice SET Tax = ?, Subtotal = ?, Total = ?, NeedsUpdated = ? WHERE ID = ?"),
                 {a.tax, text::roundToCents(a.shownSubtotal), text::roundToCents(a.total), QStringLiteral("YES"), written.id});
        rebilled.append(written);
    }
    std::sort(rebilled.begin(), rebilled.end(),
              [](const RebilledInvoice& a, const RebilledInvoice& b) { return a.id < b.id; });
    return rebilled;
}

}  // namespace sales
