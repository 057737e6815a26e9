#pragma once
// The document and label operations that windows of every area call: the documents of one
// order, shipment, invoice or purchase order, the order search printouts, the open lines of an
// item, and the barcode box labels. Each operation runs through one replaceable interceptor
// first (tests install a recorder that notes the call and stops it), then its document. An
// operation whose document is not built yet shows the hourglass and produces nothing.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

namespace reports {

// Called with the operation's name ("PrintPackingSlip") and its arguments in their order.
// Answer true to stop the call there (a recording double), false to let it run.
using DocumentInterceptor = std::function<bool(const QString& operation, const QVariantList& args)>;
// Installs the interceptor; an empty function removes it. Returns the one it replaced.
DocumentInterceptor setDocumentInterceptor(DocumentInterceptor interceptor);
// Runs the interceptor for one call; true when it stopped the call.
bool interceptDocument(const QString& operation, const QVariantList& args);

// ---- Documents of one sales order (copies and title of the first two are not used) ----
void PrintSalesOrder(const QString& orderId, int copies, bool preview, const QString& title);
void PrintProductionDetail(const QString& orderId, int copies, bool preview, const QString& title);
void PrintPickTicket(const QString& orderId, bool preview, int copies);
void ShowBackOrderReport(const QString& orderId);

// ---- The order navigator's printouts ----
// statusList: each status in single quotes, separated by commas; useDates 1 to use the dates.
void PrintOrderSearchLong(const QString& customerId, const QString& orderNumber,
                          const QString& statusList, int useDates, const QDate& fromDate,
                          const QDate& toDate, const QString& salesRepId);
void PrintOrderSearchShort(const QString& customerId, const QString& orderNumber,
                           const QString& statusList, int useDates, const QDate& fromDate,
                           const QDate& toDate, const QString& salesRepId);

// ---- The open sales-order lines of one item ----
void ShowItemOpenOrders(qint64 itemId, const QString& itemName);

// ---- Documents of one shipment and its invoice ----
void PrintInvoice(const QString& invoiceNumber, bool preview, int copies);
void PrintPackingSlip(const QString& shipmentId, bool preview, int copies);
void PrintBillOfLading(const QString& shipmentId, bool preview, int copies);

// ---- Documents of one purchase order (both ask "Purchase Order Report") ----
void PrintPurchaseOrder(const QString& poNumber, int copies, bool preview, bool hidePrices);
void PrintPurchaseOrderReceipt(const QString& poNumber, const QString& receiptDate,
                               int poDateCount, bool preview);

}  // namespace reports

namespace BCMod {

// One box label for every unit of the order still to ship, shown in the viewer.
void PrintOrderBoxLabels(const QString& orderId);
// One box label for every unit of the purchase order still to receive, shown in the viewer.
void PrintPOBoxLabels(const QString& poNumber);
// The given number of box labels for each listed item (comma-separated IDs), in the
// shipment label format or in the purchase order label format, shown in the viewer.
void PrintItemLabelsShipFormat(const QString& itemIds, const QString& labelsPerItem);
void PrintItemLabelsPOFormat(const QString& itemIds, const QString& labelsPerItem);
// One tag for each listed kit (comma-separated kit IDs), by kit name, shown in the viewer.
void PrintKitTags(const QString& kitIds);

}  // namespace BCMod
