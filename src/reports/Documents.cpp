#include "reports/Documents.h"

#include "shell/toolkit/Hourglass.h"

namespace {
// The body of an operation whose document is not built yet.
void noDocument()
{
    shell::Hourglass wait;
}
}  // namespace

namespace Reports {

namespace {
DocumentInterceptor& interceptor()
{
    static DocumentInterceptor current;
    return current;
}
}  // namespace

DocumentInterceptor setDocumentInterceptor(DocumentInterceptor next)
{
    DocumentInterceptor previous = std::move(interceptor());
    interceptor() = std::move(next);
    return previous;
}

bool interceptDocument(const QString& operation, const QVariantList& args)
{
    return interceptor() && interceptor()(operation, args);
}

void PrintSalesOrder(const QString& orderId, int copies, bool preview, const QString& title)
{
    if (interceptDocument(QStringLiteral("PrintSalesOrder"), {orderId, copies, preview, title})) return;
    noDocument();
}

void PrintProductionDetail(const QString& orderId, int copies, bool preview, const QString& title)
{
    if (interceptDocument(QStringLiteral("PrintProductionDetail"), {orderId, copies, preview, title})) return;
    noDocument();
}

void PrintPickTicket(const QString& orderId, bool preview, int copies)
{
    if (interceptDocument(QStringLiteral("PrintPickTicket"), {orderId, preview, copies})) return;
    noDocument();
}

void ShowBackOrderReport(const QString& orderId)
{
    if (interceptDocument(QStringLiteral("ShowBackOrderReport"), {orderId})) return;
    noDocument();
}

void PrintOrderSearchLong(const QString& customerId, const QString& orderNumber,
                          const QString& statusList, int useDates, const QDate& fromDate,
                          const QDate& toDate, const QString& salesRepId)
{
    if (interceptDocument(QStringLiteral("PrintOrderSearchLong"),
                          {customerId, orderNumber, statusList, useDates, fromDate, toDate, salesRepId}))
        return;
    noDocument();
}

void PrintOrderSearchShort(const QString& customerId, const QString& orderNumber,
                           const QString& statusList, int useDates, const QDate& fromDate,
                           const QDate& toDate, const QString& salesRepId)
{
    if (interceptDocument(QStringLiteral("PrintOrderSearchShort"),
                          {customerId, orderNumber, statusList, useDates, fromDate, toDate, salesRepId}))
        return;
    noDocument();
}

void ShowItemOpenOrders(qint64 itemId, const QString& itemName)
{
    if (interceptDocument(QStringLiteral("ShowItemOpenOrders"), {itemId, itemName})) return;
    noDocument();
}

void PrintInvoice(const QString& invoiceNumber, bool preview, int copies)
{
    if (interceptDocument(QStringLiteral("PrintInvoice"), {invoiceNumber, preview, copies})) return;
    noDocument();
}

void PrintPackingSlip(const QString& shipmentId, bool preview, int copies)
{
    if (interceptDocument(QStringLiteral("PrintPackingSlip"), {shipmentId, preview, copies})) return;
    noDocument();
}

void PrintBillOfLading(const QString& shipmentId, bool preview, int copies)
{
    if (interceptDocument(QStringLiteral("PrintBillOfLading"), {shipmentId, preview, copies})) return;
    noDocument();
}

void PrintPurchaseOrder(const QString& poNumber, int copies, bool preview, bool hidePrices)
{
    if (interceptDocument(QStringLiteral("PrintPurchaseOrder"), {poNumber, copies, preview, hidePrices})) return;
    noDocument();
}

void PrintPurchaseOrderReceipt(const QString& poNumber, const QString& receiptDate,
                               int poDateCount, bool preview)
{
    if (interceptDocument(QStringLiteral("PrintPurchaseOrderReceipt"),
                          {poNumber, receiptDate, poDateCount, preview}))
        return;
    noDocument();
}

}  // namespace Reports

namespace BCMod {

void PrintOrderBoxLabels(const QString& orderId)
{
    if (Reports::interceptDocument(QStringLiteral("PrintOrderBoxLabels"), {orderId})) return;
    noDocument();
}

void PrintPOBoxLabels(const QString& poNumber)
{
    if (Reports::interceptDocument(QStringLiteral("PrintPOBoxLabels"), {poNumber})) return;
    noDocument();
}

}  // namespace BCMod
