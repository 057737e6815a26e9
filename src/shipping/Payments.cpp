/*
 * Reads invoices and payments for payment entry, works out what an invoice still owes and which
 * early-payment discount to propose, and stores or deletes payments. Each function takes the
 * connection and keeps no state between calls. The balance is summed from the payment rows each
 * time, so a saved or deleted payment shows in the next call. proposedDiscount takes the balance
 * from its caller and writes nothing; its result counts only once it is saved as a payment's
 * adjustment.
 */
#include "shipping/Payments.h"

#include "sales/OrderStatus.h"
#include "db/Database.h"
#include "schema/Schema.h"
#include "text/Numbers.h"

#include <QSqlQuery>

namespace shipping {

QStringList customerInvoices(const QSqlDatabase& database, qint64 customerId)
{
    return toolkit::readTexts(database, QStringLiteral("SELECT ID FROM Invoice WHERE CustomerID = ? ORDER BY ID"), {customerId});
}

QStringList paymentTypes(const QSqlDatabase& database)
{
    return toolkit::readTexts(database, QStringLiteral("SELECT PaymentType FROM PaymentType ORDER BY %1")
                                          .arg(db::nameOrder(database, QStringLiteral("PaymentType"))));
}

QStringList invoiceNumbers(const QSqlDatabase& database)
{
    return toolkit::readTexts(database, QStringLiteral("SELECT ID FROM Invoice ORDER BY ID DESC"));
}

// Adjustments settle the invoice just as amounts do: a total of 100 with one payment of 60 and an
// adjustment of 2 leaves 38. The result is not rounded, and overpayment makes it negative.
double invoiceBalance(const QSqlDatabase& database, qint64 invoiceId)
{
    const double total = db::toNumber(db::scalar(database, QStringLiteral("SELECT Total FROM Invoice WHERE ID = ?"), {invoiceId}));
    double paid = 0;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT Amount, Adjustment FROM Payments WHERE InvoiceID = ? ORDER BY ID"),
                           {invoiceId});
    while (q.next())
        paid = paid + db::toNumber(q.value(0)) + db::toNumber(q.value(1));
    return total - paid;
}

std::optional<double> proposedDiscount(const QSqlDatabase& database, qint64 invoiceId, double balance,
                                       const QDate& paymentDate)
{
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT InvoiceDate, TermDiscountDays, TermDiscount FROM Invoice WHERE ID = ?"),
                           {invoiceId});
    // An invoice that does not exist or has no discount days proposes nothing, which differs from
    // a proposal of 0.
    if (!q.next() || q.value(1).isNull())
        return std::nullopt;
    const QDate invoiceDate = db::toDate(q.value(0));
    // The last day counts: with 10 discount days, an invoice of March 1 still qualifies on March
    // 11. A payment dated before the invoice gives a negative count and qualifies too.
    if (!invoiceDate.isValid() || invoiceDate.daysTo(paymentDate) > db::toId(q.value(1)))
        return std::nullopt;
    // A percent the terms window would refuse (stored before it refused them, or by another
    // program) proposes nothing: the adjustment would write off more than the invoice owes.
    const double percent = db::toNumber(q.value(2));
    // The limits come from the schema's Term.Discount column, so this check follows any change
    // made there.
    const schema::Column* allowed = schema::findTable(QStringLiteral("Term"))->column(QStringLiteral("Discount"));
    if (!schema::holdsNumber(*allowed, percent))
        return std::nullopt;
    // A balance of 250 at 2 percent proposes 5.00.
    const double discount = balance * percent / 100.0;
    return text::roundToCents(discount);
}

QList<schema::FieldValue> textValues(const Payment& payment)
{
    return {{QStringLiteral("Method"), payment.method}, {QStringLiteral("CheckNum"), payment.checkNumber}};
}

bool savePayment(const QSqlDatabase& database, const Payment& p, const QString& userName)
{
    // The lock is taken before the invoice is looked up, so the check, the insert and the status
    // update form one unit.
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (!db::exists(database, QStringLiteral("SELECT 1 FROM Invoice WHERE ID = ?"), {p.invoiceId}))
        return false;
    // A null method or user name is stored as empty text, while an empty check number is stored as
    // NULL.
    db::exec(database,
             QStringLiteral("INSERT INTO Payments (InvoiceID, CustomerID, EnteredDate, Amount, Adjustment, Method, CheckNum, "
                            "EnteredBy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {p.invoiceId, p.customerId, p.date, p.amount, p.adjustment, p.method.isNull() ? QStringLiteral("") : p.method,
              p.checkNumber.isEmpty() ? db::nullText() : QVariant(p.checkNumber),
              userName.isNull() ? QStringLiteral("") : userName});
    // Runs after the insert, so that the status can take the new payment into account, and before
    // the commit, so that both are stored together.
    sales::UpdateOrderStatus(0, p.invoiceId, database);
    transaction.commit();
    return true;
}

void deletePayment(const QSqlDatabase& database, qint64 paymentId)
{
    // An ID that matches no payment deletes nothing, and the caller is not told.
    db::exec(database, QStringLiteral("DELETE FROM Payments WHERE ID = ?"), {paymentId});
}

}  // namespace shipping
