#pragma once
// Orders, shipments, invoices and payments written straight into the tables, for the tests of
// the sales analyses by customer and by sales rep, and the bound rows read back by column.
#include "DocumentFixture.h"

#include "db/Database.h"

namespace reporttest {

class CustomerSalesTest : public DocumentTest {
protected:
    qint64 customer(const char* name, const QVariant& repId = QVariant())
    {
        return insertRow(QStringLiteral("Customer"), {{"Name", name}, {"Inactive", 0}, {"SalesRepID", repId}});
    }

    qint64 rep(const char* name)
    {
        return insertRow(QStringLiteral("User"), {{"Name", name}, {"Username", name}, {"SalesRep", 1}, {"Inactive", 0}});
    }

    qint64 order(qint64 customer, const QVariant& repId = QVariant())
    {
        return insertRow(QStringLiteral("Orders"), {{"CustomerID", customer}, {"SalesRepID", repId},
                                                    {"OrderDate", QDate(2026, 2, 1)}, {"Status", "Open"}});
    }

    void line(qint64 order, int row, const char* item, double qty, double price)
    {
        insertKeyless(QStringLiteral("OrderItems"),
                      {{"OrderID", order}, {"Row", row}, {"ItemName", item}, {"ItemDescription", QStringLiteral("%1 desc").arg(item)},
                       {"Quantity", qty}, {"PriceEach", price}, {"PriceExt", qty * price},
                       {"PONumber", QStringLiteral("PO-%1").arg(row)}, {"JobNumber", QStringLiteral("JOB-%1").arg(row)}});
    }

    qint64 shipment(qint64 order, const QVariant& locationId = QVariant())
    {
        return insertRow(QStringLiteral("Shipment"),
                         {{"OrderID", order}, {"ShipDate", QDate(2026, 3, 1)}, {"LocationID", locationId}});
    }

    void shipped(qint64 shipment, qint64 order, int row, double qty)
    {
        insertKeyless(QStringLiteral("ShipmentItems"),
                      {{"ShipmentID", shipment}, {"OrderID", order}, {"Row", row}, {"Qty", qty}});
    }

    // An invoice of the total (freight 5, tax 1, the rest subtotal), dated as given (a date,
    // or a date and time as other programs may store it).
    qint64 invoice(qint64 customer, const QVariant& date, double total, qint64 order = 0, qint64 shipment = 0,
                   const QVariant& cost = QVariant())
    {
        return insertRow(QStringLiteral("Invoice"),
                         {{"CustomerID", customer}, {"OrderID", order}, {"ShipmentID", shipment}, {"InvoiceDate", date},
                          {"Subtotal", total - 6}, {"Freight", 5.0}, {"Miscellaneous", 0.0}, {"Tax", 1.0},
                          {"Total", total}, {"TotalCost", cost}});
    }

    // A payment entered on a date (or a date and time, as other programs may store it).
    void payment(qint64 invoice, const QVariant& date, double amount, const QVariant& adjustment = QVariant())
    {
        insertRow(QStringLiteral("Payments"), {{"InvoiceID", invoice}, {"EnteredDate", date}, {"Amount", amount},
                                               {"Adjustment", adjustment}, {"Method", "Check"}});
    }

    // The shown report's values of one column, as texts (numbers to four decimals, without
    // trailing zeros).
    static QStringList column(int index)
    {
        QStringList out;
        for (const auto& row : shownReport()->rows()) {
            const QVariant& v = row.at(index);
            out << (v.isNull() ? QStringLiteral("-")
                    : v.typeId() == QMetaType::QString ? v.toString()
                                                        : QString::number(double(qRound64(db::toNumber(v) * 10000)) / 10000));
        }
        return out;
    }

    static QStringList ids(std::initializer_list<qint64> list)
    {
        QStringList out;
        for (qint64 id : list)
            out << QString::number(id);
        return out;
    }

    static QString firstPageText(const QString& object)
    {
        return shownReport()->pages()[0].textsOf(object).join(QLatin1Char('|'));
    }
};

}  // namespace reporttest
