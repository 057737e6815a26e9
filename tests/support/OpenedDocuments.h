#pragma once
// A stored document as its window gathers it for the save once it has been opened at a
// workstation: the stamp taken first, then the stored values, nothing changed yet. Tests
// change what a user would and save, as another workstation does.
#include "purchasing/PurchaseOrders.h"
#include "sales/Orders.h"
#include "shipping/Shipments.h"

#include <QMap>
#include <QSqlDatabase>

#include <optional>

namespace testsupport {

// The totals of a purchase order save as the window's boxes show them for its lines and
// charges.
void fillTotals(purchasing::SaveInput& in);

// The purchase order window: header, lines as loaded (the lines to save equal them).
purchasing::SaveInput purchaseOrderAsOpened(const QSqlDatabase& workstation, qint64 po,
                                            const QString& userName = QStringLiteral("other"));

// The shipment window on a new shipment of the order: the order's header and terms, every
// line with the quantity given for its number (what is left of it, as Ship All, when no
// quantity is given at all), the subtotal and total of those lines.
shipping::ShipmentEntry newShipmentAsOpened(const QSqlDatabase& workstation, qint64 order,
                                            const QMap<int, double>& quantities = {});

// The shipment window on a stored shipment: its header, charges and tax as stored, every line
// of its order with the quantity the shipment stored of it (0 for the others), the subtotal
// and total. Nothing when the shipment is not stored.
std::optional<shipping::ShipmentEntry> shipmentAsOpened(const QSqlDatabase& workstation, qint64 shipment);

// The order window: the header and every line under the number it is stored with.
struct OpenedOrder {
    sales::OrderHeader header;
    QList<sales::OrderLine> lines;
};
OpenedOrder orderAsOpened(const QSqlDatabase& workstation, qint64 order);

}  // namespace testsupport
