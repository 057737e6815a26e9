// Customer statements and open invoices: the balance forward, the lines of the period in
// their order, adjustments, statements ending at zero, one customer, pages per customer, the
// work tables of each connection; open invoices as of a day; the two dialogs.
#include "DocumentFixture.h"

#include "reports/Receivables.h"
#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "reports/frmCustomerStatementReport.h"
#include "reports/frmOpenInvoicesReport.h"
#include "app/MDI.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"
#include "support/DocumentRecorder.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Fixture for the customer statement and open invoice tests. SetUp fills a small ledger whose
// amounts are picked so that each rule shows up as a distinct number; the tests then run a report
// and read it back through lines(), which looks at the bound rows, and pageTexts(), which looks at
// the laid-out pages. The expected totals further down all derive from this ledger, so a change to
// one row here moves figures in several tests.
class ReceivablesTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A skip raised in the base SetUp leaves only that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        acme = customer("Acme");
        bell = customer("Bell");
        cole = customer("Cole");
        dave = customer("Dave");
        // Before March Acme is invoiced 100 and pays 30 and 20, so a statement starting on 3/1
        // brings forward 100 - 50 = 50.
        const qint64 old = invoice(acme, QDate(2026, 2, 10), 100);
        payment(old, acme, QDate(2026, 2, 20), 30, QVariant(), "Check", "1001");
        payment(99999, acme, QDate(2026, 2, 25), 20, QVariant(), "Cash", QVariant());  // its invoice is gone
        // Acme's March: 200 invoiced, 110 paid and 25 adjusted leaves 65 on this invoice, and 50 +
        // 65 = 115 as the ending balance. The payment of 7 on 3/9 belongs to no invoice and is not
        // part of that 115.
        acmeInvoice = invoice(acme, QDate(2026, 3, 5), 200);
        payment(acmeInvoice, acme, QDate(2026, 3, 5), 100, 0, "Check", "1002");
        payment(acmeInvoice, acme, QDate(2026, 3, 5), 10, QVariant(), "Cash", QVariant());
        // A payment of 0 with an adjustment of 25 gives two statement lines, one for the payment
        // and one for the adjustment.
        payment(acmeInvoice, acme, QDate(2026, 3, 8), 0, 25, "Credit", QVariant());
        payment(99999, acme, QDate(2026, 3, 9), 7, 1, "Cash", QVariant());
        // Bell and Cole sit on either side of the 0.001 tolerance: Bell is left with 0.0004, which
        // counts as settled, and Cole with 0.01, which does not.
        bellInvoice = invoice(bell, QDate(2026, 3, 10), 50.0004);
        payment(bellInvoice, bell, QDate(2026, 3, 12), 50, QVariant(), "Check", "77");
        // Cole's invoice is inserted straight after Bell's, and the tests rely on that by writing
        // its id as bellInvoice + 1. An invoice added between the two would break them.
        const qint64 coleInvoice = invoice(cole, QDate(2026, 3, 10), 50.01);
        payment(coleInvoice, cole, QDate(2026, 3, 12), 50, QVariant(), "Check", "78");
        invoice(dave, QDate(2026, 2, 1), 40);  // a balance forward and nothing in the period
    }

    // Returns the id of the new row, which the invoices and payments then refer to.
    qint64 customer(const char* name)
    {
        return insertRow(QStringLiteral("Customer"), {{"Name", name}, {"Address1", "1 Road"}, {"City", "Troy"},
                                                      {"State", "NY"}, {"Zip", "12180"}});
    }

    // The due date is 30 days after the invoice date, in step with the "Net 30" terms. A negative
    // total makes a credit.
    qint64 invoice(qint64 customer, const QDate& date, double total)
    {
        return insertRow(QStringLiteral("Invoice"), {{"CustomerID", customer}, {"InvoiceDate", date},
                                                     {"DueDate", date.addDays(30)}, {"Total", total}, {"TermsName", "Net 30"}});
    }

    // The invoice id is not checked here, which lets SetUp enter payments for 99999, an invoice
    // that does not exist. A null QVariant stores no adjustment or no check number; an adjustment
    // of 0 is entered as well, to show that both give no adjustment line.
    void payment(qint64 invoice, qint64 customer, const QDate& date, double amount, const QVariant& adjustment,
                 const char* method, const QVariant& check)
    {
        insertRow(QStringLiteral("Payments"), {{"InvoiceID", invoice}, {"CustomerID", customer}, {"EnteredDate", date},
                                               {"Amount", amount}, {"Adjustment", adjustment}, {"Method", method},
                                               {"CheckNum", check}});
    }

    // "customer date total term memo" of every line bound.
    QStringList lines() const
    {
        // The columns are read by position: 2 is the customer, 12 the date, 14 the terms or the
        // payment method with its check number, 15 the signed amount and 16 the memo. A change to
        // the column order of the report's query must be followed here.
        QStringList out;
        for (const auto& row : shownReport()->rows())
            out << QStringLiteral("%1 %2 %3 [%4] %5")
                       .arg(row[2].toString(), row[12].toDateTime().date().toString(QStringLiteral("MM-dd")))
                       .arg(db::toNumber(row[15]))
                       .arg(row[14].toString(), row[16].toString());
        return out;
    }

    // Gives one entry per page, in page order. Several texts of the same object on a page are
    // joined with a bar, so a page carrying two customers would read "Acme|Bell" and fail the
    // comparisons.
    QStringList pageTexts(const QString& object) const
    {
        QStringList out;
        for (const reportengine::Page& p : shownReport()->pages().list)
            out << p.textsOf(object).join(QLatin1Char('|'));
        return out;
    }

    qint64 acme = 0, bell = 0, cole = 0, dave = 0, acmeInvoice = 0, bellInvoice = 0;
};

}  // namespace

TEST_P(ReceivablesTest, StatementsCarryTheBalanceForwardAndTheLinesOfThePeriodInOrder)
{
    // The last argument keeps statements that end at zero, so Bell appears here although only
    // 0.0004 is left.
    reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("3/1/2026"),
                                    QStringLiteral("3/31/2026"), true);
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptCustomerStatements"));
    const QString a = QString::number(acmeInvoice), b = QString::number(bellInvoice);
    // Acme's check for 100 was entered before the cash payment of 10 on the same day, yet the 10
    // is expected first: within a day the order comes from the amounts, not from the order of
    // entry. Invoices carry a plus sign, payments and adjustments a minus sign.
    EXPECT_EQ(lines(), (QStringList {
                           QStringLiteral("Acme 03-05 200 [Net 30] "),
                           QStringLiteral("Acme 03-05 -10 [Cash ] Pmt. Invoice: %1").arg(a),
                           QStringLiteral("Acme 03-05 -100 [Check 1002] Pmt. Invoice: %1").arg(a),
                           QStringLiteral("Acme 03-08 0 [Credit ] Pmt. Invoice: %1").arg(a),
                           QStringLiteral("Acme 03-08 -25 [Credit ] Adj. Invoice: %1").arg(a),
                           QStringLiteral("Bell 03-10 50.0004 [Net 30] "),
                           QStringLiteral("Bell 03-12 -50 [Check 77] Pmt. Invoice: %1").arg(b),
                           QStringLiteral("Cole 03-10 50.01 [Net 30] "),
                           QStringLiteral("Cole 03-12 -50 [Check 78] Pmt. Invoice: %1").arg(QString::number(bellInvoice + 1)),
                       }))
        << "invoices before payments within a day, -10 before -100; an adjustment line only when not 0; "
           "a payment of a deleted invoice gives none; Dave has only a balance forward";
    // Column 0 holds what was invoiced before the period and column 1 what was paid, here 30 + 20.
    // The balance forward is their difference.
    const auto& first = shownReport()->rows().first();
    EXPECT_EQ(db::toNumber(first[0]), 100);
    EXPECT_EQ(db::toNumber(first[1]), 50) << "payments before the period, the deleted invoice's too";
    // Row 5 is Bell's first line, since Acme takes rows 0 to 4. The column is null rather than 0,
    // and the page must still print it as $0.00.
    EXPECT_TRUE(shownReport()->rows()[5][0].isNull()) << "Bell has nothing before the period";

    // Each customer on its own page with its own count; balances forward and ending.
    EXPECT_EQ(pageTexts(QStringLiteral("grpCustomer")), (QStringList {"Acme", "Bell", "Cole"}));
    EXPECT_EQ(pageTexts(QStringLiteral("PageNumber")), (QStringList {"Page 1 of 1", "Page 1 of 1", "Page 1 of 1"}));
    EXPECT_EQ(pageTexts(QStringLiteral("grpBalanceForward")), (QStringList {"$50.00", "$0.00", "$0.00"}));
    // Acme: 50 + 200 - 10 - 100 - 0 - 25 = 115. Bell's 0.0004 prints as $0.00 and Cole's 0.01 as
    // $0.01.
    EXPECT_EQ(pageTexts(QStringLiteral("grpEndingBalance")), (QStringList {"$115.00", "$0.00", "$0.01"}));
    EXPECT_EQ(pageTexts(reportengine::headerObject::Period).first(), QStringLiteral("3/1/2026 - 3/31/2026"));
    EXPECT_EQ(pageTexts(reportengine::headerObject::CompanyPhoneFax).first(), QStringLiteral("555-1234  *  Fax 555-9876"));
    // Formula 5 decides whether a statement is hidden. With zero balances wanted it is the
    // constant false, so none is.
    EXPECT_EQ(shownReport()->formulaText(5), QStringLiteral("false"));
}

TEST_P(ReceivablesTest, StatementsEndingAtZeroAreLeftOutOnRequestAndOneCustomerByName)
{
    reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("3/1/2026"),
                                    QStringLiteral("3/31/2026"), false);
    ASSERT_TRUE(shownReport());
    // The zero balance choice reaches the report as this formula. The tolerance of 0.001 takes up
    // fractions smaller than a cent, and it works in both directions, so a tiny overpayment counts
    // as zero too.
    EXPECT_EQ(shownReport()->formulaText(5),
              QStringLiteral("if ({@EndingBalance} >= -0.001) and ({@EndingBalance} <= 0.001) then true"));
    EXPECT_EQ(pageTexts(QStringLiteral("grpCustomer")), (QStringList {"Acme", "Cole"}))
        << "Bell ends at 0.0004: no page; Cole at 0.01 keeps its statement";
    // The PDF is checked as well as the page list, so that a hidden statement leaves no text in
    // the printed output either.
    const QString text = pdfText(shownReport()->pages());
    EXPECT_FALSE(text.contains(QStringLiteral("Bell")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cole")));

    // The name is given in lower case with a trailing blank and must still find Acme.
    reports::ShowCustomerStatements(QStringLiteral("acme "), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"), true);
    EXPECT_EQ(shownReport()->rows().size(), 5);
    // With one customer asked for, the rows are narrowed to Acme's five, while the work table
    // checked next keeps all nine lines: five of Acme and two each of Bell and Cole.
    EXPECT_EQ(pageTexts(QStringLiteral("grpCustomer")), QStringList {"Acme"});
    // The work tables hold every customer whatever the name asked for.
    EXPECT_EQ(db::toId(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tmpCustomerStatement"))), 9);
}

TEST_P(ReceivablesTest, EachRunReplacesTheRowsOfItsOwnConnectionOnly)
{
    reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("3/1/2026"),
                                    QStringLiteral("3/31/2026"), true);
    // From 3/9 on only the invoices and payments of Bell and Cole give lines, which makes 4. Had
    // the second run added to the first, the table would hold 9 + 4 = 13.
    reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("3/9/2026"),
                                    QStringLiteral("3/31/2026"), true);
    EXPECT_EQ(db::toId(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tmpCustomerStatement"))), 4)
        << "only the second run's rows";

    QSqlDatabase other = database().openSecond(QStringLiteral("workstation2"));
    // Reports run on the global connection, so swapping it makes the next run act as a second
    // workstation. It has to be put back before the later runs, which belong to the first one.
    const QSqlDatabase mine = MainMod::g_Connection;
    MainMod::g_Connection = other;
    // A period of one day includes that day: the payments of Bell and Cole on 3/12 are the 2 lines
    // expected.
    reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("3/12/2026"),
                                    QStringLiteral("3/12/2026"), true);
    MainMod::g_Connection = mine;
    EXPECT_EQ(db::toId(db::scalar(other, QStringLiteral("SELECT COUNT(*) FROM tmpCustomerStatement"))), 2);
    EXPECT_EQ(db::toId(db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM tmpCustomerStatement"))), 4)
        << "the other workstation's run leaves these rows alone";
    EXPECT_TRUE(messages.empty());

    // There is no month 31, so the run ends with a message. The check just above makes sure that
    // this message is the only one.
    reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("31/31/2026"),
                                    QStringLiteral("3/31/2026"), true);
    testsupport::expectOneMessage(messages, QStringLiteral("\"31/31/2026\" is not a date."), QStringLiteral("Invalid Entry"),
                                  toolkit::Icon::Exclamation);
}

// The work tables are filled all or nothing: whichever statement of a run fails, the
// tables keep the previous run's rows.
TEST_P(ReceivablesTest, AFailedFillLeavesThePreviousRunsRows)
{
    // Takes a snapshot of the three work tables as text. The queries are ordered so that equal
    // contents compare equal, and the "--" after each table keeps a row of one from passing for a
    // row of the next.
    const auto tables = [&] {
        QStringList out;
        for (const char* sql : {"SELECT Customer, Invoiced FROM tmpCustomerInvoices ORDER BY Customer",
                                "SELECT Customer, Payments FROM tmpCustomerPayments ORDER BY Customer",
                                "SELECT Customer, Date, Total, Memo FROM tmpCustomerStatement ORDER BY Customer, Date, Total"}) {
            QSqlQuery q = db::exec(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
            out << QStringLiteral("--");
        }
        return out;
    };
    // Picks the statements that do the work of a fill. Those that open, commit or roll back the
    // transaction, and the PostgreSQL advisory lock, are neither counted nor made to fail.
    const auto counted = [](const QString& sql) {
        return !sql.startsWith(QLatin1String("BEGIN")) && !sql.startsWith(QLatin1String("COMMIT")) &&
               !sql.startsWith(QLatin1String("ROLLBACK")) && !sql.startsWith(QLatin1String("SELECT pg_advisory"));
    };
    // The jobs are built once and only their workTables step is run, so the fill is tested without
    // showing a report. The two periods differ so that their rows can be told apart.
    const auto first = reports::customerStatementsJob(QStringLiteral("**All Customers**"), QStringLiteral("3/1/2026"),
                                                      QStringLiteral("3/31/2026"), true);
    const auto second = reports::customerStatementsJob(QStringLiteral("**All Customers**"), QStringLiteral("3/9/2026"),
                                                       QStringLiteral("3/31/2026"), true);
    ASSERT_TRUE(first && second && first->workTables && second->workTables);
    first->workTables();
    const QStringList firstRows = tables();

    QStringList statements;
    // A first, undisturbed run of the second job records its statements. Their number sets how
    // many failures the loop below tries.
    db::setStatementHook([&](const QString& sql) {
        if (counted(sql))
            statements << sql;
    });
    second->workTables();
    // The hook is taken off before the tables are read, so that the queries of the snapshot cannot
    // end up in the list.
    db::setStatementHook({});
    ASSERT_GE(statements.size(), 7);
    // If both periods gave the same rows, finding the first rows after a failure would prove
    // nothing.
    ASSERT_NE(tables(), firstRows) << "the second period fills other rows";

    // Puts the first period's rows back as the starting point. The loop need not do this again,
    // since each failed run is expected to leave them as they are.
    first->workTables();
    ASSERT_EQ(tables(), firstRows);
    // Each pass fails one statement later than the one before: with failAt at 3, statements 1 and
    // 2 go through and the third throws. This covers a failure after some tables have already been
    // emptied or filled.
    for (int failAt = 1; failAt <= statements.size(); ++failAt) {
        SCOPED_TRACE(statements.at(failAt - 1).left(70).toStdString());
        int seen = 0;
        db::setStatementHook([&](const QString& sql) {
            // The counter goes up only for counted statements, because && stops at the first false
            // operand. That keeps the numbering the same as in the recorded list.
            if (counted(sql) && ++seen == failAt)
                throw db::DbError("injected failure");
        });
        EXPECT_THROW(second->workTables(), db::DbError);
        // The hook refers to seen, which ends with this pass, so it must be removed before the
        // pass is over.
        db::setStatementHook({});
        EXPECT_EQ(tables(), firstRows) << "failure at statement " << failAt;
    }
}

TEST_P(ReceivablesTest, OpenInvoicesAsOfTheDayBeforeAndOfAPayment)
{
    // Column 2 is the invoice id and column 9 the amount paid up to the day. The -1 stands for an
    // invoice that is not among the rows, so that this is not mistaken for one with nothing paid.
    const auto bellPaid = [&] {
        for (const auto& row : shownReport()->rows())
            if (db::toId(row[2]) == bellInvoice)
                return db::toNumber(row[9]);
        return -1.0;
    };
    // Bell's payment is dated 3/12, so a report as of the day before must not see it.
    reports::ShowOpenInvoices(QStringLiteral("3/11/2026"));
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptOpenInvoices"));
    EXPECT_EQ(bellPaid(), 0.0);
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("AsOf")), QStringList {"3/11/2026"});
    EXPECT_EQ(shownReport()->pages()[0].textsOf(reportengine::headerObject::CompanyName), QStringList {"Oak Furniture"});

    reports::ShowOpenInvoices(QStringLiteral("3/12/2026"));
    EXPECT_EQ(bellPaid(), 50.0) << "the whole as-of day counts";
    // Bell's settled invoice is still one of the 5 rows. It is left out when the pages are laid
    // out, not by the query, which is why the checks below look at the page.
    EXPECT_EQ(shownReport()->rows().size(), 5) << "every invoice dated up to the day";
    // Acme's old invoice (100 less 30) and its March one (200 less 110, less the 25 adjustment).
    const reportengine::Page& page = shownReport()->pages()[0];
    EXPECT_EQ(page.textsOf(QStringLiteral("grpCustomerOpen")).first(), QStringLiteral("$135.00"));
    EXPECT_FALSE(page.textsOf(QStringLiteral("fldID")).contains(QString::number(bellInvoice)))
        << "Bell's invoice is settled within a thousandth";
    EXPECT_TRUE(page.textsOf(QStringLiteral("fldID")).contains(QString::number(bellInvoice + 1)));
    EXPECT_EQ(page.textsOf(QStringLiteral("ReportOpen")), QStringList {"$175.01"}) << "135 + 0.0004 + 0.01 + 40";
    EXPECT_EQ(page.textsOf(QStringLiteral("grpCustomer")), (QStringList {"Acme", "Cole", "Dave"}))
        << "a customer with nothing open has no heading and no total of its own";
}

// A customer whose open amounts cancel out (an unpaid invoice beside an unpaid credit) still owes
// on each of them: it keeps its heading, its lines and its total of 0.
TEST_P(ReceivablesTest, OpenInvoicesHideACustomerOnlyWhenEveryInvoiceIsSettled)
{
    const qint64 fay = customer("Fay");
    // The invoice and the credit add up to 0 for Fay, but each is open by 100 on its own. A test
    // on the customer's sum alone would hide both.
    const qint64 owed = invoice(fay, QDate(2026, 3, 2), 100);
    const qint64 credit = invoice(fay, QDate(2026, 3, 3), -100);
    reports::ShowOpenInvoices(QStringLiteral("3/12/2026"));
    ASSERT_TRUE(shownReport());
    const reportengine::Page& page = shownReport()->pages()[0];
    EXPECT_EQ(page.textsOf(QStringLiteral("grpCustomer")), (QStringList {"Acme", "Cole", "Dave", "Fay"}))
        << "Bell stays hidden: its one invoice is settled";
    const QStringList ids = page.textsOf(QStringLiteral("fldID"));
    EXPECT_TRUE(ids.contains(QString::number(owed)) && ids.contains(QString::number(credit))) << ids.join(' ').toStdString();
    EXPECT_EQ(page.textsOf(QStringLiteral("grpCustomerOpen")).last(), QStringLiteral("$0.00"));
    // The same total as without Fay, since 100 - 100 adds nothing to it.
    EXPECT_EQ(page.textsOf(QStringLiteral("ReportOpen")), QStringList {"$175.01"});
}

// Each page of a statement names its customer, and the line of city, state and zip carries a
// separator only between parts that are there.
TEST_P(ReceivablesTest, EveryStatementPageNamesItsCustomerAndTheCityLineHasNoLoneComma)
{
    // Nulls and empty strings are both tried, as either can stand for a missing part. A comma
    // follows the city only when a state comes after it, and two blanks precede the zip only when
    // something stands before it.
    const struct {
        const char* name;
        QVariant city, state, zip;
        const char* line;
    } cases[] = {
        {"Eve", QVariant(), QVariant(), QVariant(), ""},
        {"Fox", "Troy", QVariant(), QVariant(), "Troy"},
        {"Gus", QVariant(), "NY", "12180", "NY  12180"},
        {"Hal", "", "", "", ""},
        {"Ian", "Troy", "", "12180", "Troy  12180"},
        {"Jay", "Troy", "NY", QVariant(), "Troy, NY"},
    };
    // The customers expected to have a page. Dave is not among them, having no line in the period.
    QStringList names = {"Acme", "Bell", "Cole"};
    for (const auto& c : cases) {
        const qint64 id = insertRow(QStringLiteral("Customer"), {{"Name", c.name}, {"City", c.city}, {"State", c.state}, {"Zip", c.zip}});
        names << QString::fromLatin1(c.name);
        invoice(id, QDate(2026, 3, 15), 10);
    }
    const qint64 eve = db::toId(db::scalar(conn(), QStringLiteral("SELECT ID FROM Customer WHERE Name = 'Eve'")));
    // The remainder by 28 keeps the dates between 3/1 and 3/28, inside the period whatever the
    // number of invoices.
    for (int i = 0; i < 70; ++i)
        invoice(eve, QDate(2026, 3, 1).addDays(i % 28), 1);  // two pages and more

    reports::ShowCustomerStatements(QStringLiteral("**All Customers**"), QStringLiteral("3/1/2026"),
                                    QStringLiteral("3/31/2026"), true);
    ASSERT_TRUE(shownReport());
    const QList<reportengine::Page>& pages = shownReport()->pages().list;
    ASSERT_GT(pages.size(), names.size()) << "Eve's statement runs over more than one page";
    QMap<QString, QString> cityLines;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList texts = pages[p].texts();
        QStringList named;
        // The list is searched for a text equal to the whole name, not for one that merely
        // contains it. Exactly one match means that the page names its customer and does not mix
        // two statements.
        for (const QString& name : names)
            if (texts.contains(name))
                named << name;
        EXPECT_EQ(named.size(), 1) << "page " << p + 1 << ": " << named.join(' ').toStdString();
        const QStringList heading = pages[p].textsOf(QStringLiteral("grpCustomer"));
        // A page without the group heading adds no city line, so the one found with the heading
        // stays in the map.
        if (!heading.isEmpty())
            cityLines.insert(heading.first(), pages[p].textsOf(QStringLiteral("grpCityLine")).value(0));
    }
    EXPECT_EQ(cityLines.value(QStringLiteral("Acme")), QStringLiteral("Troy, NY  12180"));
    // The "?" is what a customer without a heading would yield. An empty default would let Eve and
    // Hal pass even if their statements were missing.
    for (const auto& c : cases)
        EXPECT_EQ(cityLines.value(QString::fromLatin1(c.name), QStringLiteral("?")), QString::fromLatin1(c.line)) << c.name;
}

TEST_P(ReceivablesTest, TheDialogsPassTheirTextsAfterTheirPermissions)
{
    DocumentRecorder recorder;
    const auto ok = [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton); };
    auto* statements = toolkit::openWindow<reports::frmCustomerStatementReport>();
    auto* customers = statements->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"));
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->Text(), QStringLiteral("**All Customers**"));
    // The entry for all customers and the four from SetUp.
    EXPECT_EQ(customers->ListCount(), 5);
    EXPECT_EQ(statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->Value(), QDate::currentDate());
    statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 1));
    statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->setValue(QDate(2026, 3, 31));
    // The zero balance box is left as it opens, unticked, so Bell's statement is dropped.
    ok(statements);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(pageTexts(QStringLiteral("grpCustomer")), (QStringList {"Acme", "Cole"})) << "zero balances left out";
    // The dialog closes once its report has been shown. The last part of the test checks the
    // opposite, that it stays open when the report is refused.
    EXPECT_EQ(toolkit::findWindow<reports::frmCustomerStatementReport>(), nullptr);

    statements = toolkit::openWindow<reports::frmCustomerStatementReport>();
    statements->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"))->selectText(QStringLiteral("Bell"));
    // Without this tick Bell's statement would be hidden and no page would name her.
    statements->findChild<QCheckBox*>(QStringLiteral("chkZeroBalance"))->setChecked(true);
    statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 1));
    ok(statements);
    EXPECT_EQ(pageTexts(QStringLiteral("grpCustomer")), (QStringList {"Bell"}));

    // The customer box takes a text of its own, passed as it stands: emptied, it names no
    // customer (not every customer); letters still choose the name that begins with them.
    statements = toolkit::openWindow<reports::frmCustomerStatementReport>();
    customers = statements->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"));
    ASSERT_TRUE(customers->lineEdit()) << "the customer box takes typed text";
    statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 1));
    statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->setValue(QDate(2026, 3, 31));
    statements->findChild<QCheckBox*>(QStringLiteral("chkZeroBalance"))->setChecked(true);
    customers->lineEdit()->selectAll();
    QTest::keyClick(customers->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(customers->lineEdit()->text(), QString());
    ok(statements);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->rows().size(), 0) << "an empty customer text is no customer";
    statements = toolkit::openWindow<reports::frmCustomerStatementReport>();
    customers = statements->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"));
    statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 1));
    statements->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->setValue(QDate(2026, 3, 31));
    statements->findChild<QCheckBox*>(QStringLiteral("chkZeroBalance"))->setChecked(true);
    // Two letters are enough: the box completes them to "Cole", and the completed name is what the
    // report gets.
    QTest::keyClicks(customers->lineEdit(), QStringLiteral("co"));
    EXPECT_EQ(customers->lineEdit()->text(), QStringLiteral("Cole"));
    ok(statements);
    EXPECT_EQ(pageTexts(QStringLiteral("grpCustomer")), (QStringList {"Cole"}));

    auto* open = toolkit::openWindow<reports::frmOpenInvoicesReport>();
    open->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 11));
    ok(open);
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("AsOf")), QStringList {"3/11/2026"});

    // A user without any permission. The menu commands still open both dialogs, and the refusal
    // comes only when OK is pressed.
    signInUserWith({});
    messages.clear();
    app::MDI mdi;
    mdi.Statements_Click();
    mdi.OpenInvoices_Click();
    EXPECT_TRUE(messages.empty()) << "the commands ask nothing";
    ok(toolkit::findWindow<reports::frmCustomerStatementReport>());
    ok(toolkit::findWindow<reports::frmOpenInvoicesReport>());
    // One refusal from each dialog. Both windows must still be open afterwards.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to run this report."));
    EXPECT_TRUE(toolkit::findWindow<reports::frmCustomerStatementReport>());
    EXPECT_TRUE(toolkit::findWindow<reports::frmOpenInvoicesReport>());
}

INSTANTIATE_DB_TEST(ReceivablesTest);
