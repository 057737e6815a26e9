// The receivables reports: customer statements, built in work tables of the connection, and
// the open invoices as of a day.
#include "reports/Reports.h"
#include "reports/Receivables.h"

#include "reports/ReportFrame.h"
#include "schema/Schema.h"
#include "session/MainMod.h"
#include "reports/WorkTables.h"
#include "db/Database.h"
#include "text/Numbers.h"

namespace reports {

namespace {

// A short date text read back as a date; an invalid text is refused, naming it.
std::optional<QDate> readDay(const QString& text)
{
    // No result and a result with an invalid date are treated alike. A time of day in the text is
    // dropped on return, so callers work with whole days.
    const std::optional<QDateTime> read = text::readDateTime(text);
    if (!read || !read->date().isValid()) {
        reports::refuseInput(QStringLiteral("\"%1\" is not a date.").arg(text));
        return std::nullopt;
    }
    return read->date();
}

// The customer columns every statement line carries, with the two opening sums.
const QString kStatementCustomer = QStringLiteral(
    "tmpCustomerInvoices.Invoiced, tmpCustomerPayments.Payments, Customer.Name, Customer.Address1, Customer.Address2, "
    "Customer.City, Customer.State, Customer.Zip, Customer.Phone1, Customer.Contact, ");
// These joins hang on Invoice.CustomerID, so a statement that uses them must already have Invoice
// in its FROM clause. They are left joins: a customer with nothing before the period has no row in
// the opening tables, and the line still appears with empty opening sums.
const QString kStatementJoins = QStringLiteral(
    " LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID "
    "LEFT JOIN tmpCustomerInvoices ON Invoice.CustomerID = tmpCustomerInvoices.Customer "
    "LEFT JOIN tmpCustomerPayments ON Invoice.CustomerID = tmpCustomerPayments.Customer");

// Fills the statement lines of the period for every customer, in one transaction.
void fillStatementTables(const QDate& from, const QDate& to)
{
    const QSqlDatabase& conn = MainMod::g_Connection;
    // For a period ending 31 January this is 1 February, so a row stamped 31 January 15:30 still
    // falls inside the period.
    const QDate end = to.addDays(1);  // "on or before the last day": before the next one
    db::Transaction tx(conn);
    // The opening sums, as temporary tables of this connection made from their queries.
    reports::DropTable(QStringLiteral("tmpCustomerInvoices"), conn);
    // The condition 1 = 0 creates the table with the query's columns but no rows; the INSERT below
    // fills it, with the date as a bound value. GROUP BY matters here, since a sum without it
    // returns one row even when nothing matches.
    db::exec(conn, QStringLiteral("CREATE TEMPORARY TABLE tmpCustomerInvoices AS SELECT CustomerID AS Customer, "
                                  "SUM(Total) AS Invoiced FROM Invoice WHERE 1 = 0 GROUP BY CustomerID"));
    // Strictly before the first day: an invoice of that day becomes a line of the statement and
    // must not be in the opening sum as well.
    db::exec(conn, QStringLiteral("INSERT INTO tmpCustomerInvoices (Customer, Invoiced) SELECT CustomerID, SUM(Total) "
                                  "FROM Invoice WHERE InvoiceDate < ? GROUP BY CustomerID"),
             {from});
    reports::DropTable(QStringLiteral("tmpCustomerPayments"), conn);
    // Amount alone gives the Payments column its type; the INSERT then stores amounts and
    // adjustments together in it.
    db::exec(conn, QStringLiteral("CREATE TEMPORARY TABLE tmpCustomerPayments AS SELECT CustomerID AS Customer, "
                                  "SUM(Amount) AS Payments FROM Payments WHERE 1 = 0 GROUP BY CustomerID"));
    // An empty adjustment must not blank the payments: each sum counts its empty values as 0.
    db::exec(conn, QStringLiteral("INSERT INTO tmpCustomerPayments (Customer, Payments) SELECT Payments.CustomerID, "
                                  "COALESCE(SUM(Payments.Amount), 0) + COALESCE(SUM(Payments.Adjustment), 0) "
                                  "FROM Payments WHERE Payments.EnteredDate < ? GROUP BY Payments.CustomerID"),
             {from});

    schema::ensureWorkTable(conn, QStringLiteral("tmpCustomerStatement"));
    // This table is emptied rather than dropped and made anew as the two above are, so that lines
    // of an earlier run do not mix with the new ones.
    db::exec(conn, QStringLiteral("DELETE FROM tmpCustomerStatement"));
    // The INSERT matches by position: these ten columns must stay in the order of the ten in
    // kStatementCustomer, where Invoiced goes to BeginInvoiced, Payments to BeginPaid and Phone1
    // to Phone. Change both lists together.
    const QString columns = QStringLiteral("INSERT INTO tmpCustomerStatement (BeginInvoiced, BeginPaid, Customer, Address1, "
                                           "Address2, City, State, Zip, Phone, Contact, ");
    db::exec(conn,
             columns + QStringLiteral("ID, OrderNumber, Date, Due, Term, Total, Memo) SELECT ") + kStatementCustomer +
                 QStringLiteral("CAST(Invoice.ID AS VARCHAR(10)), Orders.OrderNumber, Invoice.InvoiceDate, Invoice.DueDate, "
                                "Invoice.TermsName, Invoice.Total, Invoice.MemoField FROM Invoice "
                                "LEFT JOIN Orders ON Invoice.OrderID = Orders.ID") +
                 kStatementJoins + QStringLiteral(" WHERE Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate < ?"),
             {from, end});
    // Payments and adjustments: the method and check number read as empty when missing.
    const QString payment = columns + QStringLiteral("Date, Term, Total, Memo) SELECT ") + kStatementCustomer +
                            QStringLiteral("Payments.EnteredDate, COALESCE(Payments.Method, '') || ' ' || "
                                           "COALESCE(Payments.CheckNum, ''), %1 * -1, '%2' || CAST(Invoice.ID AS VARCHAR(10)) "
                                           "FROM Payments JOIN Invoice ON Invoice.ID = Payments.InvoiceID") +
                            kStatementJoins +
                            QStringLiteral(" WHERE Payments.EnteredDate >= ? AND Payments.EnteredDate < ?");
    // Payments are stored negated, so they reduce the running total: 50 paid on invoice 1207 gives
    // a line with Total -50 and Memo "Pmt. Invoice: 1207". The period is tested against the
    // payment's own date, so a payment on an older invoice is included.
    db::exec(conn, payment.arg(QStringLiteral("Payments.Amount"), QStringLiteral("Pmt. Invoice: ")), {from, end});
    // An adjustment gets a line of its own beside its payment: 50 paid with an adjustment of 5
    // gives -50 and -5. Empty and zero adjustments add no line.
    db::exec(conn,
             payment.arg(QStringLiteral("Payments.Adjustment"), QStringLiteral("Adj. Invoice: ")) +
                 QStringLiteral(" AND COALESCE(Payments.Adjustment, 0) <> 0"),
             {from, end});
    tx.commit();
}

}  // namespace

// Only prepares the run: the dates are read at once, but the tables are filled when the job's
// workTables step is called, which must happen before job.sql is read. The begin date is checked
// first, so if both are wrong only that one is reported.
std::optional<reports::ReportJob> customerStatementsJob(const QString& customerName, const QString& fromDate,
                                                        const QString& toDate, bool includeZeroBalance)
{
    const std::optional<QDate> from = readDay(fromDate);
    if (!from)
        return std::nullopt;
    const std::optional<QDate> to = readDay(toDate);
    if (!to)
        return std::nullopt;
    reports::ReportJob job;
    job.definition = QStringLiteral("crptCustomerStatements");
    job.workTables = [from, to] { fillStatementTables(*from, *to); };
    // The work tables hold every customer; only the lines read here narrow to one.
    job.sql = QStringLiteral("SELECT BeginInvoiced, BeginPaid, Customer, Address1, Address2, City, State, Zip, Phone, "
                             "Contact, ID, OrderNumber, Date, Due, Term, Total, Memo FROM tmpCustomerStatement");
    // This exact text stands for no restriction. Any other is bound as a customer name, so
    // customers who share a name come out together.
    if (customerName != QLatin1String("**All Customers**")) {
        job.sql += QStringLiteral(" WHERE ") + db::nameEquals(MainMod::g_Connection, QStringLiteral("Customer"));
        job.params << customerName;
    }
    // The plain Customer key after the name order keeps names that rank equal there from mixing by
    // date. Total DESC puts charges before payments of the same Date: an invoice of 100 comes
    // before a payment of -40.
    job.sql += QStringLiteral(" ORDER BY ") + db::nameOrder(MainMod::g_Connection, QStringLiteral("Customer")) +
               QStringLiteral(", Customer, Date, Total DESC, ID");
    job.header = reportengine::Header::Statement;
    // Shows the dates as they were typed, not the parsed values.
    job.period = fromDate + QStringLiteral(" - ") + toDate;
    job.options = [includeZeroBalance](reportengine::ReportInstance& r) {
        // The narrow range takes sums that miss zero by a rounding remainder as zero: 0.0004
        // counts as zero, 0.01 does not.
        if (!includeZeroBalance)
            r.setFormulaText(5, QStringLiteral("if ({@EndingBalance} >= -0.001) and ({@EndingBalance} <= 0.001) then true"));
    };
    return job;
}

void ShowCustomerStatements(const QString& customerName, const QString& fromDate, const QString& toDate,
                            bool includeZeroBalance)
{
    if (const std::optional<reports::ReportJob> job = customerStatementsJob(customerName, fromDate, toDate, includeZeroBalance))
        reports::runReport(*job);
}

// Takes invoices and payments up to the end of the given day, so a later payment does not lower
// Paid and an old date can be reported again.
void ShowOpenInvoices(const QString& asOfDate)
{
    const std::optional<QDate> asOf = readDay(asOfDate);
    if (!asOf)
        return;
    const QDate end = asOf->addDays(1);
    reports::ReportJob job;
    job.definition = QStringLiteral("crptOpenInvoices");
    // Amounts and adjustments are summed apart, so an empty value in one does not blank the other,
    // and an invoice without payments has Paid 0. The statement does not compare Paid with Total:
    // settled invoices are among its rows.
    job.sql = QStringLiteral(
                  "SELECT Customer.Name AS CustomerName, Invoice.CustomerID, Invoice.ID, Orders.OrderNumber, "
                  "Invoice.InvoiceDate, Invoice.DueDate, Invoice.TermsName, Invoice.Total, Invoice.MemoField, "
                  "(SELECT COALESCE(SUM(Payments.Amount), 0) + COALESCE(SUM(Payments.Adjustment), 0) FROM Payments "
                  "WHERE Payments.InvoiceID = Invoice.ID AND Payments.EnteredDate < ?) AS Paid "
                  "FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID "
                  "LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID "
                  "WHERE Invoice.InvoiceDate < ? ORDER BY CASE WHEN Customer.Name IS NULL THEN 0 ELSE 1 END, ") +
              db::nameOrder(MainMod::g_Connection, QStringLiteral("Customer.Name")) + QStringLiteral(", Invoice.CustomerID, Invoice.InvoiceDate, Invoice.ID");
    // The first value belongs to the payments subquery, the second to the invoice date; both are
    // the day after the report day.
    job.params = {end, end};
    job.header = reportengine::Header::Short;
    job.options = [asOfDate](reportengine::ReportInstance& r) { r.setText(QStringLiteral("AsOf"), asOfDate); };
    reports::runReport(job);
}

}  // namespace reports
