#pragma once
// Payments against invoices: the invoice balance, the early-payment discount of the terms
// copied into the invoice, recording one payment with the order's status recalculated, and
// deleting one payment. Plain functions over a connection; each throws db::DbError.
#include "schema/Schema.h"
#include "toolkit/EntryWindow.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace shipping {

// The invoice numbers of a customer, by number.
QStringList customerInvoices(const QSqlDatabase& database, qint64 customerId);
// Every payment method, in order.
QStringList paymentTypes(const QSqlDatabase& database);
// Every invoice number, highest first.
QStringList invoiceNumbers(const QSqlDatabase& database);

// What is still owed: the invoice's Total (0 when there is no such invoice) less every
// payment's Amount plus Adjustment, unrounded.
double invoiceBalance(const QSqlDatabase& database, qint64 invoiceId);

// The early-payment discount on a balance paid on paymentDate: balance x TermDiscount / 100
// when the payment date is no later than TermDiscountDays days after the invoice date
// (earlier than the invoice date included), rounded to cents; nothing when the invoice does
// not exist, has no discount days, or the date is later, and nothing when its TermDiscount
// is no percent from 0 to 100 (the range of Term.Discount), so that no more than the balance
// is ever proposed.
std::optional<double> proposedDiscount(const QSqlDatabase& database, qint64 invoiceId, double balance,
                                       const QDate& paymentDate);

struct Payment {
    qint64 invoiceId = 0;
    qint64 customerId = 0;
    QDate date;
    double amount = 0;
    double adjustment = 0;
    QString method;
    QString checkNumber;  // empty: stored as NULL
};

// The text columns of a payment with their values, for the width check.
QList<schema::FieldValue> textValues(const Payment& payment);

// Stores the payment and brings the status of the invoice's order up to date, in one
// transaction. Answers false, storing nothing, when the invoice no longer exists.
bool savePayment(const QSqlDatabase& database, const Payment& payment, const QString& userName);

// Deletes one payment by its ID (nothing when it is gone already).
void deletePayment(const QSqlDatabase& database, qint64 paymentId);

}  // namespace shipping
