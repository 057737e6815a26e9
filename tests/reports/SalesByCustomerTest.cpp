// The sales analyses by customer: the invoices of whole days in customer-name order, one
// customer, the period texts; the detail's lines from each invoice's own shipment; the
// location analysis with cost and what was paid within the period; the two dialogs and the
// commands that open them.
#include "CustomerSalesFixture.h"

#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "reports/frmSalesByCustomer.h"
#include "reports/frmSalesByCustomerLocation.h"
#include "app/MDI.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Sets up seven invoices around March 2026, the period most tests ask for: five inside it, one the
// day before and one the day after. Every total is different, so a wrong row shows up in the
// totals column as well as in the invoice numbers.
class SalesByCustomerTest : public CustomerSalesTest {
protected:
    void SetUp() override
    {
        CustomerSalesTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked again here
        // before any row is inserted.
        if (IsSkipped())
            return;
        acme = customer("Acme");
        bell = customer("bell");  // names sort without regard to case
        cole = customer("Cole");
        // Half past eleven at night on the last day: comparing with midnight at the start of March
        // 31 would lose this invoice.
        acmeLastDay = invoice(acme, QDateTime(QDate(2026, 3, 31), QTime(23, 30)), 110);
        // Entered after the previous invoice but dated earlier, so sorting by date and sorting by
        // number give different results.
        acmeEarly = invoice(acme, QDate(2026, 3, 2), 60);
        invoice(acme, QDate(2026, 4, 1), 70);   // the day after the period
        acmeBefore = invoice(acme, QDate(2026, 2, 28), 80);  // the day before
        // Dated exactly on the start of the period, which must be included.
        bellFirstDay = invoice(bell, QDate(2026, 3, 1), 90);
        coleInvoice = invoice(cole, QDate(2026, 3, 15), 100);
        orphan = invoice(9999, QDate(2026, 3, 20), 40);  // its customer row is gone
    }

    // IDs of the rows from SetUp. The April invoice has no member because the tests only need it
    // to be absent.
    qint64 acme = 0, bell = 0, cole = 0, acmeBefore = 0, acmeLastDay = 0, acmeEarly = 0, bellFirstDay = 0, coleInvoice = 0, orphan = 0;
};

}  // namespace

// Covers the summary for all customers: which invoices are listed, their order, the header texts
// and the totals.
TEST_P(SalesByCustomerTest, TheSummaryListsTheWholeDaysOfThePeriodByCustomerName)
{
    // An empty customer ID means all customers. The end is written with a leading zero and the
    // start without, so the period texts checked below reveal any reformatting.
    reports::ShowSalesByCustomer(QString(), QStringLiteral("3/1/2026"), QStringLiteral("03/31/2026"));
    // The condition avoids asking an empty recorder for its last message while still printing the
    // text when one was shown.
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomer"));
    EXPECT_EQ(column(1), ids({orphan, acmeEarly, acmeLastDay, bellFirstDay, coleInvoice}))
        << "a missing customer first, then by name, date and number; the last day to its end, the next day not";
    // A sort that put capitals before small letters would place bell after Cole. The invoice
    // without a customer row shows a dash and is not dropped.
    EXPECT_EQ(column(0), (QStringList {"-", "Acme", "Acme", "bell", "Cole"}));
    // The totals 70 and 80 are missing, being those of the days just outside the period.
    EXPECT_EQ(column(7), (QStringList {"40", "60", "110", "90", "100"}));
    // Each subtotal is 6 less than its total, 34 for 40 and 104 for 110, so reading the wrong one
    // of the two columns would show.
    EXPECT_EQ(column(3), (QStringList {"34", "54", "104", "84", "94"})) << "the subtotal column";

    // The period texts exactly as received; the third one emptied whatever the layout holds.
    EXPECT_EQ(firstPageText(QStringLiteral("PeriodStart")), QStringLiteral("3/1/2026"));
    EXPECT_EQ(firstPageText(QStringLiteral("PeriodEnd")), QStringLiteral("03/31/2026"));
    // A newly created instance has a text here, which proves that the empty one on the next line
    // was set by the operation and is not simply the layout's own.
    EXPECT_FALSE(reportengine::ReportInstance::create(QStringLiteral("crptSalesByCustomer"))->text(QStringLiteral("PeriodNote")).isEmpty());
    EXPECT_EQ(shownReport()->text(QStringLiteral("PeriodNote")), QString());
    EXPECT_EQ(firstPageText(reportengine::headerObject::CompanyName), QStringLiteral("Oak Furniture"));
    EXPECT_EQ(firstPageText(reportengine::headerObject::CompanyPhoneWeb), QStringLiteral("555-1234  *  "));
    // One total for each customer in list order; Acme's is 60 + 110 = 170. Together they make the
    // 400 of the grand total.
    EXPECT_EQ(firstPageText(QStringLiteral("grpTotal")), QStringLiteral("$40.00|$170.00|$90.00|$100.00"));
    EXPECT_EQ(firstPageText(QStringLiteral("totTotal")), QStringLiteral("$400.00"));
}

// Three requests that differ from the plain one: a single customer, a period that ends before it
// starts, and an end that does not exist.
TEST_P(SalesByCustomerTest, OneCustomerAnEmptyPeriodAndATextThatIsNoDate)
{
    reports::ShowSalesByCustomer(QString::number(acme), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    // Acme also has invoices on February 28 and April 1, so both the customer and the period must
    // have been applied.
    EXPECT_EQ(column(1), ids({acmeEarly, acmeLastDay}));

    // A start after the end: the report with its header and period, and no invoice.
    reports::ShowSalesByCustomer(QString(), QStringLiteral("3/31/2026"), QStringLiteral("3/1/2026"));
    // A reversed period is not refused: the report is shown with its header and no rows, and
    // without a message.
    ASSERT_TRUE(shownReport());
    EXPECT_TRUE(shownReport()->rows().isEmpty());
    EXPECT_EQ(firstPageText(QStringLiteral("PeriodStart")), QStringLiteral("3/31/2026"));
    EXPECT_EQ(firstPageText(reportengine::headerObject::CompanyName), QStringLiteral("Oak Furniture"));
    EXPECT_TRUE(messages.empty());

    // February has no 30th day. The location report is asked for while the summary is on view, so
    // the name checked afterwards tells whether the viewer was touched.
    reports::ShowSalesByCustomerLocation(QString(), QStringLiteral("3/1/2026"), QStringLiteral("2/30/2026"));
    testsupport::expectOneMessage(messages, QStringLiteral("\"2/30/2026\" is not a date."), QStringLiteral("Invalid Entry"),
                                  toolkit::Icon::Exclamation);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomer")) << "the report on view stays";
}

// Checks that quantities come from the shipment behind each invoice and not from the order, and
// that the extended prices follow those quantities.
TEST_P(SalesByCustomerTest, TheDetailListsEachLineWithTheQuantityOfTheInvoicesOwnShipment)
{
    // One order shipped twice, each shipment invoiced; every line has a row in each shipment.
    const qint64 o = order(acme);
    // Each line gives the row, item, ordered quantity and price: 3 tables at 100, 4 chairs at 25
    // and 1 bench at 80.
    line(o, 1, "Table", 3, 100);
    line(o, 2, "Chair", 4, 25);
    line(o, 3, "Bench", 1, 80);
    const qint64 s1 = shipment(o), s2 = shipment(o);
    // The two shipments split the order: 2 + 1 tables, 0 + 4 chairs, 1 + 0 benches. No shipment
    // holds the full order, so a report that used the ordered quantities would differ in both
    // invoices.
    for (const auto& [s, row, qty] : QList<std::tuple<qint64, int, double>> {
             {s1, 1, 2}, {s1, 2, 0}, {s1, 3, 1}, {s2, 1, 1}, {s2, 2, 4}, {s2, 3, 0}})
        shipped(s, o, row, qty);
    // The totals are the shipped goods plus 6: 2 × 100 + 80 = 280 gives 286, and 100 + 4 × 25 =
    // 200 gives 206.
    const qint64 first = invoice(acme, QDate(2026, 3, 5), 286, o, s1);
    const qint64 second = invoice(acme, QDate(2026, 3, 6), 206, o, s2);
    // An invoice whose shipment holds no rows, and one whose order has no lines: not listed.
    const qint64 bare = order(bell);
    // This order has a line but its shipment gets no shipped rows, while Cole's order below lacks
    // even the line. Both invoices fall within March, so only the missing rows can keep them out.
    line(bare, 1, "Stool", 1, 10);
    invoice(bell, QDate(2026, 3, 7), 16, bare, shipment(bare));
    const qint64 empty = order(cole);
    invoice(cole, QDate(2026, 3, 8), 6, empty, shipment(empty));

    reports::ShowSalesByCustomerDetail(QString(), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomerDetail"));
    const QString a = QString::number(first), b = QString::number(second);
    // Three rows for each invoice: a line with nothing shipped is still listed, with quantity 0.
    EXPECT_EQ(column(1), (QStringList {a, a, a, b, b, b}));
    EXPECT_EQ(column(10), (QStringList {"1", "2", "3", "1", "2", "3"}));
    EXPECT_EQ(column(11), (QStringList {"Table", "Chair", "Bench", "Table", "Chair", "Bench"}));
    EXPECT_EQ(column(13), (QStringList {"2", "0", "1", "1", "4", "0"})) << "each invoice its own shipment's quantities";
    // For the first invoice 2 × 100, 0 × 25 and 1 × 80; for the second 1 × 100, 4 × 25 and 0 × 80.
    EXPECT_EQ(column(15), (QStringList {"200", "0", "80", "100", "100", "0"})) << "shipped quantity times the line's price";
    EXPECT_EQ(column(16).first(), QStringLiteral("PO-1"));
    EXPECT_EQ(column(17).last(), QStringLiteral("JOB-3"));
    EXPECT_EQ(column(8).first(), QString::number(o));
    EXPECT_EQ(shownReport()->text(QStringLiteral("PeriodNote")), QString());
    const reportengine::Page& page = shownReport()->pages()[0];
    // The goods are summed for each invoice and then for the customer, 280 + 200 = 480. The
    // invoice totals beside them are the stored ones and stay 6 higher.
    EXPECT_EQ(page.textsOf(QStringLiteral("invPriceExt")), (QStringList {"$280.00", "$200.00"}));
    EXPECT_EQ(page.textsOf(QStringLiteral("invTotal")), (QStringList {"$286.00", "$206.00"}));
    EXPECT_EQ(page.textsOf(QStringLiteral("grpPriceExt")), QStringList {"$480.00"});

    // Start and end on the same day make a period of one whole day, which leaves the second
    // invoice only.
    reports::ShowSalesByCustomerDetail(QString::number(acme), QStringLiteral("3/6/2026"), QStringLiteral("3/6/2026"));
    EXPECT_EQ(column(1), (QStringList {b, b, b}));
}

// Long texts must reach the printed page in full and not be cut off at the column's edge.
TEST_P(SalesByCustomerTest, TheDetailShowsLongItemNamesAndOrderNumbersWhole)
{
    const qint64 o = order(acme);
    // Inserted directly rather than through line(), because the test needs its own order and job
    // number texts.
    insertKeyless(QStringLiteral("OrderItems"),
                  {{"OrderID", o}, {"Row", 1}, {"ItemName", "Reclaimed Barnwood Farmhouse Extension Table Walnut"},
                   {"ItemDescription", "Table"}, {"Quantity", 1}, {"PriceEach", 900.0}, {"PriceExt", 900.0},
                   {"PONumber", "Purchase order of the spring showroom refit"},
                   {"JobNumber", "Job for the lakeside cottage renovation"}});
    const qint64 s = shipment(o);
    shipped(s, o, 1, 1);
    invoice(acme, QDate(2026, 3, 12), 906, o, s);

    reports::ShowSalesByCustomerDetail(QString::number(acme), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    ASSERT_TRUE(shownReport());
    ASSERT_EQ(shownReport()->rows().size(), 1);
    // Reads the text back from a PDF of the pages, so it checks what is drawn and not just what
    // the rows hold. Single words are searched because a long text may be broken over several
    // lines.
    const QString text = pdfText(shownReport()->pages());
    for (const char* word : {"Reclaimed", "Extension", "Walnut", "showroom", "refit", "lakeside", "renovation"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " in " << text.toStdString();
}

// One order is invoiced three times, from North, from Main and from no location, and payments are
// placed inside and outside the period to show which of them count.
TEST_P(SalesByCustomerTest, TheLocationAnalysisAddsTheLocationTheCostAndWhatWasPaidInThePeriod)
{
    const qint64 main = insertRow(QStringLiteral("Location"), {{"Name", "Main"}});
    const qint64 north = insertRow(QStringLiteral("Location"), {{"Name", "North"}});
    const qint64 o = order(acme);
    // The last argument is the cost, and the location comes with the shipment. The invoice with
    // neither, further down, must show dashes.
    const qint64 fromNorth = invoice(acme, QDate(2026, 3, 3), 500, o, shipment(o, north), 321.5);
    const qint64 mainShipment = shipment(o, main);
    // The older name column, as another program may have left it, is not what is read.
    db::exec(conn(), QStringLiteral("UPDATE Shipment SET Location = ? WHERE ID = ?"), {QStringLiteral("Old Yard"), mainShipment});
    const qint64 fromMain = invoice(acme, QDate(2026, 3, 9), 300, o, mainShipment, 120);
    const qint64 nowhere = invoice(acme, QDate(2026, 3, 4), 200, o, shipment(o));  // no location, no cost
    // What counts is the payment's own date together with its adjustment. North gets only the 100
    // of March 31, while Main gets 12.5 + 40 + 2 = 54.5.
    payment(fromNorth, QDate(2026, 2, 27), 50);         // before the period
    payment(fromNorth, QDateTime(QDate(2026, 3, 31), QTime(16, 5)), 100);  // late on its last day, adjustment empty
    payment(fromNorth, QDate(2026, 4, 1), 25);          // after it
    payment(fromMain, QDate(2026, 3, 10), 0, 12.5);     // an adjustment alone
    payment(fromMain, QDate(2026, 3, 11), 40, 2);
    payment(acmeEarly, QDate(2026, 4, 2), 60);          // paid only after the end
    // A payment inside the period does not bring in an invoice dated before it: the list goes by
    // invoice date, and payments only fill the paid column.
    payment(acmeBefore, QDate(2026, 3, 5), 80);   // dated before the start: not listed

    reports::ShowSalesByCustomerLocation(QString::number(acme), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomerLocation"));
    // The three invoices without a location come first, on March 2, 4 and 31, followed by Main and
    // then North. By date alone, North's of March 3 would stand second.
    EXPECT_EQ(column(1), ids({acmeEarly, nowhere, acmeLastDay, fromMain, fromNorth}))
        << "by location name (none first), then date";
    // Main and not Old Yard: the name is found through the shipment's location ID.
    EXPECT_EQ(column(10), (QStringList {"-", "-", "-", "Main", "North"}));
    EXPECT_EQ(column(11), (QStringList {"-", "-", "-", "120", "321.5"}));
    // The April payment leaves the first invoice at 0; it is listed all the same.
    EXPECT_EQ(column(12), (QStringList {"0", "0", "0", "54.5", "100"}));
    EXPECT_EQ(firstPageText(QStringLiteral("PeriodEnd")), QStringLiteral("3/31/2026"));
    EXPECT_EQ(firstPageText(QStringLiteral("locCaption")), QStringLiteral("|Main|North"));
    // Paid is 54.5 + 100 = 154.50 and cost is 120 + 321.5 = 441.50; rows without a value add
    // nothing.
    EXPECT_EQ(firstPageText(QStringLiteral("grpPaid")), QStringLiteral("$154.50"));
    EXPECT_EQ(firstPageText(QStringLiteral("totTotalCost")), QStringLiteral("$441.50"));
}

// Drives both dialogs against the real reports: defaults, a run for all customers, the detail box,
// then a refusal that must keep every choice, and a run after the permission is granted.
TEST_P(SalesByCustomerTest, TheDialogsPassTheCustomerAndThePeriodAfterTheirPermission)
{
    const auto ok = [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton); };
    // Serves both dialogs, because they give their date pickers the same object names.
    const auto setPeriod = [](QWidget* w, const QDate& from, const QDate& to) {
        w->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(from);
        w->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->setValue(to);
    };

    // The all-entry passes the empty ID: every customer's invoices.
    auto* dialog = toolkit::openWindow<reports::frmSalesByCustomer>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sales By Customer Report"));
    auto* customers = dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"));
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->Text(), QStringLiteral("**All Customers**"));
    // The all-entry plus the three customers. The invoice for customer 9999 adds none, since the
    // list comes from customer rows.
    EXPECT_EQ(customers->ListCount(), 4);
    EXPECT_EQ(dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->Value(), QDate::currentDate());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("chkDetail"))->isChecked());
    setPeriod(dialog, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ok(dialog);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomer"));
    EXPECT_EQ(column(1), ids({orphan, acmeEarly, acmeLastDay, bellFirstDay, coleInvoice}));
    EXPECT_EQ(firstPageText(QStringLiteral("PeriodStart")), QStringLiteral("3/1/2026"));
    // The dialog is gone after its run, so the pointer is replaced before it is used again.
    EXPECT_EQ(toolkit::findWindow<reports::frmSalesByCustomer>(), nullptr);

    // Ticked, the detail of the chosen customer.
    dialog = toolkit::openWindow<reports::frmSalesByCustomer>();
    dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"))->selectText(QStringLiteral("Cole"));
    dialog->findChild<QCheckBox*>(QStringLiteral("chkDetail"))->setChecked(true);
    setPeriod(dialog, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ok(dialog);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomerDetail"));

    auto* byLocation = toolkit::openWindow<reports::frmSalesByCustomerLocation>();
    EXPECT_EQ(byLocation->windowTitle(), QStringLiteral("Sales By Customer and Location Report"));
    EXPECT_EQ(byLocation->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"))->Text(), QStringLiteral("**All Customers**"));
    // Starting on March 15 leaves out Acme's invoice of March 2 and bell's of March 1, but keeps
    // Cole's, which falls on the start itself.
    setPeriod(byLocation, QDate(2026, 3, 15), QDate(2026, 3, 31));
    ok(byLocation);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomerLocation"));
    EXPECT_EQ(column(1), ids({orphan, acmeLastDay, coleInvoice}));

    // The commands ask nothing; OK asks "Sales By Customer" and a refusal keeps the choices.
    signInUserWith({});
    messages.clear();
    app::MDI mdi;
    // Both commands open their dialog for a user without permissions and without a message; the
    // check waits until OK.
    mdi.SalesByCustomer_Click();
    mdi.SalesByCustomerLocation_Click();
    EXPECT_TRUE(messages.empty());
    dialog = toolkit::findWindow<reports::frmSalesByCustomer>();
    byLocation = toolkit::findWindow<reports::frmSalesByCustomerLocation>();
    ASSERT_TRUE(dialog && byLocation);
    // The choices differ from what a new dialog shows, so finding them again after the refusal
    // proves that they were kept and not reset.
    dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"))->selectText(QStringLiteral("bell"));
    dialog->findChild<QCheckBox*>(QStringLiteral("chkDetail"))->setChecked(true);
    setPeriod(dialog, QDate(2026, 1, 2), QDate(2026, 1, 3));
    byLocation->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"))->selectText(QStringLiteral("Cole"));
    setPeriod(byLocation, QDate(2026, 2, 3), QDate(2026, 2, 4));
    // Holding the shared pointer keeps this report alive, so a new report could not take its
    // address and pass the comparison below for the same one.
    const auto shown = shownReport();
    ok(dialog);
    ok(byLocation);
    // One refusal for each OK. Asserting the count also guards the reading of the last message.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to run this report."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
    EXPECT_EQ(shownReport(), shown) << "nothing ran";
    // The same two windows must still be open; the lines below then read the choices through the
    // old pointers.
    ASSERT_EQ(toolkit::findWindow<reports::frmSalesByCustomer>(), dialog);
    ASSERT_EQ(toolkit::findWindow<reports::frmSalesByCustomerLocation>(), byLocation);
    EXPECT_EQ(byLocation->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"))->Text(), QStringLiteral("Cole"));
    EXPECT_EQ(byLocation->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->Value(), QDate(2026, 2, 4));
    EXPECT_EQ(dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbCustomer"))->Text(), QStringLiteral("bell"));
    EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("chkDetail"))->isChecked());
    EXPECT_EQ(dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->Value(), QDate(2026, 1, 2));

    // Granted while the dialog is open, and the next OK succeeds: the permission is looked up at
    // the click and not when the dialog was opened.
    grant(MainMod::g_UserID, QStringLiteral("Sales By Customer"));
    messages.clear();
    ok(dialog);
    EXPECT_TRUE(messages.empty());
    // The box ticked before the refusal is still in effect, so the detail runs and not the
    // summary.
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByCustomerDetail"));
    EXPECT_EQ(toolkit::findWindow<reports::frmSalesByCustomer>(), nullptr);
}

// Runs the TEST_P bodies above; without an instantiation for this class they would only be
// compiled.
INSTANTIATE_DB_TEST(SalesByCustomerTest);
