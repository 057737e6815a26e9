#include "sales/Billing.h"

#include "db/Database.h"
#include "text/Numbers.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>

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

QList<RebilledInvoice> rebillShipments(const QSqlDatabase& database, const Rebilling& r)
{
    QList<RebilledInvoice> written;
    if (r.pricesBefore.isEmpty())
        return written;

    // The order's lines as stored now; those whose price differs from what was stored before.
    QList<QPair<qint64, double>> prices;  // Row, PriceEach
    QStringList marks;
    QVariantList params = {r.orderId};
    {
        QSqlQuery q = db::exec(database, QStringLiteral("SELECT Row, PriceEach FROM OrderItems WHERE OrderID = ? ORDER BY Row"),
                               {r.orderId});
        while (q.next()) {
            const qint64 row = db::toId(q.value(0));
            const double price = db::toNumber(q.value(1));
            prices.append({row, price});
            const auto before = r.pricesBefore.constFind(int(row));
            if (before != r.pricesBefore.cend() && *before != price) {
                marks << QStringLiteral("?");
                params << row;
            }
        }
    }
    if (marks.isEmpty())
        return written;

    // The shipments holding a repriced line, whether they ship some of one, and what they billed.
    struct Shipment {
        qint64 id;
        bool ships;
        double freight, miscellaneous, tax, subtotal;
    };
    QList<Shipment> shipments;
    {
        QSqlQuery q = db::exec(
            database,
            QStringLiteral("SELECT s.ID, MAX(CASE WHEN si.Qty <> 0 THEN 1 ELSE 0 END), MIN(s.Freight), MIN(s.Miscellaneous), "
                           "MIN(s.Tax), MIN(s.SubTotal) FROM Shipment s "
                           "INNER JOIN ShipmentItems si ON si.ShipmentID = s.ID AND si.Row IN (%1) "
                           "WHERE s.OrderID = ? GROUP BY s.ID ORDER BY s.ID")
                .arg(marks.join(QStringLiteral(", "))),
            params.mid(1) << r.orderId);
        while (q.next())
            shipments.append({db::toId(q.value(0)), db::toId(q.value(1)) != 0, db::toNumber(q.value(2)),
                              db::toNumber(q.value(3)), db::toNumber(q.value(4)), db::toNumber(q.value(5))});
    }

    for (const Shipment& shipment : std::as_const(shipments)) {
        // A shipment has one invoice; a save writes the first one it finds.
        QSqlQuery invoice = db::exec(database, QStringLiteral("SELECT ID, QBID FROM Invoice WHERE ShipmentID = ? ORDER BY ID"),
                                     {shipment.id});
        const bool invoiced = invoice.next();
        const RebilledInvoice found {invoiced ? db::toId(invoice.value(0)) : 0, shipment.ships,
                                     invoiced && !db::toText(invoice.value(1)).isEmpty()};
        invoice.finish();

        if (!shipment.ships) {
            // Its amounts stay; only the package's copy lists the line at its old price.
            if (found.sent) {
                db::exec(database, QStringLiteral("UPDATE Invoice SET NeedsUpdated = ? WHERE ID = ?"),
                         {QStringLiteral("YES"), found.id});
                written.append(found);
            }
            continue;
        }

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
        // The shipment window takes a stored shipment as taxed when its tax is not 0. One whose
        // subtotal was too small to carry tax (lines shipped before their price was known) tells
        // nothing that way: it is taxed as its order is.
        const bool taxToldByAmount = std::abs(text::roundHalfEven(shipment.subtotal * r.taxRate, 2)) > 0;
        const bool taxable = shipment.tax != 0 || (!taxToldByAmount && r.orderTaxable);
        const ShipmentAmounts a = shipmentAmounts(lines, shipment.freight, shipment.miscellaneous, taxable, r.taxRate);
        db::exec(database,
                 QStringLiteral("UPDATE Shipment SET Tax = ?, SubTotal = ?, Total = ?, EditedBy = ?, EditedDate = ?, "
                                "Revision = COALESCE(Revision, -1) + 1 WHERE ID = ?"),
                 {a.tax, a.shownSubtotal, a.total, r.userName, r.now, shipment.id});
        if (!invoiced)
            continue;
        db::exec(database,
                 QStringLiteral("UPDATE Invoice SET Tax = ?, Subtotal = ?, Total = ?, NeedsUpdated = ?, "
                                "Revision = (SELECT Revision FROM Shipment WHERE ID = ?) WHERE ID = ?"),
                 {a.tax, text::roundToCents(a.shownSubtotal), text::roundToCents(a.total), QStringLiteral("YES"), shipment.id,
                  found.id});
        written.append(found);
    }
    std::sort(written.begin(), written.end(),
              [](const RebilledInvoice& a, const RebilledInvoice& b) { return a.id < b.id; });
    return written;
}

}  // namespace sales
