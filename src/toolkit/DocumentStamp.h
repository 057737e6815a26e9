#pragma once
// Two workstations, one document. A window that shows a stored order, shipment or purchase
// order keeps a stamp of the stored rows it was filled from: a digest of every value of those
// rows, read in one indexed statement. The document's save reads the same stamp again under
// the writer lock, before it writes anything, and writes nothing when the two differ: another
// save came in between (at this workstation or another, by this program or another writer)
// and the window's copy would undo or repeat it. The window takes its stamp before it reads
// the rows it shows, so a save that lands in between makes its stamp older than what it
// shows, never newer: at worst one save too many is refused, none is let through.
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace toolkit {

class DocumentStamp {
public:
    // No stamp: nothing was loaded (a new document), and a save checks nothing against it.
    DocumentStamp() = default;

    // An order: its Orders row and its OrderItems (status, shipped quantities, line statuses
    // and every other column included), and the number of the order's shipments with what they
    // billed (freight, miscellaneous): a shipment saved elsewhere changes the stamp even where
    // it changes no shipped quantity, so a delete of the order never takes it along unseen.
    static DocumentStamp ofOrder(const QSqlDatabase& database, qint64 orderId);
    // A shipment of an order: the order's Orders row and OrderItems, the number of the order's
    // shipments with what they billed (freight, miscellaneous), and the shipment's own Shipment
    // row and ShipmentItems. A new shipment has shipmentId 0. With orderId 0 the order is the
    // stored shipment's own.
    static DocumentStamp ofShipment(const QSqlDatabase& database, qint64 orderId, qint64 shipmentId);
    // A purchase order: its PurchaseOrder row and its PurchaseOrderItems.
    static DocumentStamp ofPurchaseOrder(const QSqlDatabase& database, qint64 purchaseOrderId);

    // False for the empty stamp of a new document.
    bool isTaken() const { return !m_digest.isEmpty(); }
    // The document's first row (the order, or the purchase order) was stored when read.
    bool found() const { return m_found; }

    friend bool operator==(const DocumentStamp& a, const DocumentStamp& b) { return a.m_digest == b.m_digest; }
    friend bool operator!=(const DocumentStamp& a, const DocumentStamp& b) { return !(a == b); }

private:
    QByteArray m_digest;
    bool m_found = false;
    friend struct StampReader;
};

// The refusal of a save or delete whose document changed since its window was filled, for a document
// named as the user knows it ("order", "shipment", "purchase order"); the window shows it
// titled with its caption.
QString changedElsewhereText(const QString& document);

}  // namespace toolkit
