// The sales analyses by item (with cost and prices only), the sales order summaries and the
// item-by-month table: their rows, filters, periods, orders and totals, what their pages show,
// and their dialogs and main-window commands driven as a user.
#include "DocumentFixture.h"

#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "reports/frmSalesByItem.h"
#include "reports/frmSalesByItemMonthReport.h"
#include "reports/frmSalesByItemOnly.h"
#include "reports/frmSalesOrderSummaryReport.h"
#include "app/MDI.h"
#include "toolkit/CheckList.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"
#include "text/Numbers.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Fixture shared by the item analyses and the order summaries. Its helpers write rows straight
// into the database, bypassing the application's own entry forms. A test then opens a report
// through one of the reports::Show functions and reads it back through shownReport(), either as
// data rows or as the text of named objects on the pages.
class SalesByItemTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A skip raised in the base SetUp() ends that function alone, so without this check the
        // inserts below would still run for a skipped test.
        if (IsSkipped())
            return;
        north = insertRow(QStringLiteral("Location"), {{"Name", "North"}});
        south = insertRow(QStringLiteral("Location"), {{"Name", "South"}});
        // Items are inserted out of name order, table before chair, so a list that comes back
        // sorted by name cannot be mistaken for one in ID order. Sorted, they read Ash Chair, Elm
        // Desk, Iron Lamp, Oak Table, Pine Stool.
        table = insertRow(QStringLiteral("Item"), {{"Name", "Oak Table"}, {"Inactive", 0}});
        chair = insertRow(QStringLiteral("Item"), {{"Name", "Ash Chair"}, {"Inactive", 0}});
        // The one inactive item. The dialogs must still offer it, which the list counts of 6 (with
        // the all-entry) and 5 (without) depend on.
        desk = insertRow(QStringLiteral("Item"), {{"Name", "Elm Desk"}, {"Inactive", 1}});
        lamp = insertRow(QStringLiteral("Item"), {{"Name", "Iron Lamp"}, {"Inactive", 0}});
        stool = insertRow(QStringLiteral("Item"), {{"Name", "Pine Stool"}, {"Inactive", 0}});
        acme = insertRow(QStringLiteral("Customer"), {{"Name", "Acme"}});
        bell = insertRow(QStringLiteral("Customer"), {{"Name", "Bell"}});
        rita = insertRow(QStringLiteral("User"), {{"Name", "Rita Rep"}, {"Username", "rita"}, {"SalesRep", 1}});
    }

    // Inserts an order and returns its ID. The total is a fixed 100 whatever lines are added
    // later, so summary totals can be read as 100 times the number of orders. Customer, status and
    // rep are variants so that a test can pass NULL, or an ID such as 99999 that has no row behind
    // it.
    qint64 order(const QVariant& customer, const QDate& date, const QVariant& status, const QVariant& rep = QVariant())
    {
        return insertRow(QStringLiteral("Orders"), {{"CustomerID", customer}, {"OrderDate", date}, {"Status", status},
                                                    {"SalesRepID", rep}, {"OrderNumber", "PO"}, {"Total", 100.0}});
    }

    // Adds an order line whose extensions are worked out from the quantity ordered, as stored data
    // would hold them: six chairs at 50 with a cost of 20 give PriceExt 300 and CostExt 120. The
    // name is stored on the line itself and need not match the item's own name, which the order
    // summary test makes use of.
    void line(qint64 orderId, int row, qint64 item, const char* name, double qty, double price, double cost)
    {
        insertKeyless(QStringLiteral("OrderItems"),
                      {{"OrderID", orderId}, {"Row", row}, {"ItemID", item}, {"ItemName", name},
                       {"ItemDescription", QStringLiteral("%1 as ordered").arg(QLatin1String(name))}, {"Quantity", qty},
                       {"PriceEach", price}, {"PriceExt", qty * price}, {"CostEach", cost}, {"CostExt", qty * cost}});
    }

    // A shipment of the order from a location: (row, item, name, quantity) per line.
    qint64 shipment(qint64 orderId, qint64 location, const QDate& date,
                    const QList<std::tuple<int, qint64, const char*, double>>& lines)
    {
        // The shipment row goes in first because its ID is needed by each of its lines. Row in a
        // shipment line repeats the number of the order line being shipped, so callers must pass
        // the same number they gave to line().
        const qint64 id = insertRow(QStringLiteral("Shipment"),
                                    {{"OrderID", orderId}, {"ShipDate", date}, {"LocationID", location}});
        for (const auto& [row, item, name, qty] : lines)
            insertKeyless(QStringLiteral("ShipmentItems"), {{"ShipmentID", id}, {"OrderID", orderId}, {"Row", row},
                                                            {"Qty", qty}, {"ItemID", item}, {"ItemName", name}});
        return id;
    }

    // Bills one shipment and returns the invoice's ID. The reports show this ID as the invoice
    // number, so the order in which a test calls this function decides the order of invoices that
    // share a date.
    qint64 invoice(qint64 shipmentId, qint64 orderId, const QVariant& customer, const QDate& date)
    {
        return insertRow(QStringLiteral("Invoice"), {{"ShipmentID", shipmentId}, {"OrderID", orderId},
                                                     {"CustomerID", customer}, {"InvoiceDate", date}});
    }

    // Acme's order of a table (shipped one and one, from North and South) and six chairs (none,
    // then all six); Bell's table from North invoiced the same day as Acme's first shipment but
    // under a lower number; a chair order of a customer who is gone, invoiced on April 1.
    void addSales()
    {
        // Both March sales are ordered in February, while the April sale further down is ordered
        // on March 25. A report that filtered on the order date would therefore get both ends of
        // the March period wrong.
        const qint64 a = order(acme, QDate(2026, 2, 20), QStringLiteral("Fully Shipped"));
        line(a, 1, table, "Oak Table", 2, 500, 321.5);
        line(a, 2, chair, "Ash Chair", 6, 50, 20);
        const qint64 b = order(bell, QDate(2026, 2, 21), QStringLiteral("Fully Shipped"));
        line(b, 1, table, "Oak Table", 1, 480, 321.5);
        const qint64 bShip = shipment(b, north, QDate(2026, 3, 10), {{1, table, "Oak Table", 1}});
        // The chair line is part of this shipment with quantity 0. It has to appear in the report
        // as a line of its own with an amount of $0.00.
        const qint64 a1 = shipment(a, north, QDate(2026, 3, 10), {{1, table, "Oak Table", 1}, {2, chair, "Ash Chair", 0}});
        const qint64 a2 = shipment(a, south, QDate(2026, 3, 31), {{1, table, "Oak Table", 1}, {2, chair, "Ash Chair", 6}});
        // Bell is invoiced before Acme to get the lower ID. Both invoices are dated March 10, so
        // the expected lists can tell sorting by invoice number from sorting by customer name,
        // which would put Acme first.
        bellInvoice = invoice(bShip, b, bell, QDate(2026, 3, 10));
        acmeFirst = invoice(a1, a, acme, QDate(2026, 3, 10));
        acmeLast = invoice(a2, a, acme, QDate(2026, 3, 31));
        // No customer has the ID 99999, so the name comes back blank. The line must survive that,
        // and its date of April 1 puts it one day past the March period.
        const qint64 c = order(99999, QDate(2026, 3, 25), QStringLiteral("Fully Shipped"));
        line(c, 1, chair, "Ash Chair", 3, 55, 20);
        goneInvoice = invoice(shipment(c, north, QDate(2026, 4, 1), {{1, chair, "Ash Chair", 3}}), c, 99999, QDate(2026, 4, 1));
    }

    // "item invoice customer shipped" per line shown; cost columns where the report has them.
    QStringList itemLines() const
    {
        // The two reports lay out their columns differently, so the report's name selects the
        // positions. With cost, the name, shipped quantity and invoice number are in columns 2, 4
        // and 9; with prices only they are in 1, 3 and 6. The customer is in column 0 in both.
        const bool cost = shownReport()->name() == QLatin1String("crptSalesByItem");
        QStringList out;
        for (const auto& row : shownReport()->rows()) {
            const int o = cost ? 0 : -1;  // the prices-only list has no ItemID
            // A missing customer leaves an empty text between two spaces, so the April line reads
            // "Ash Chair", the invoice number, two spaces and 3. The expected values spell out
            // that double space.
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(row[2 + o].toString())
                       .arg(db::toId(row[cost ? 9 : 6]))
                       .arg(row[0].toString())
                       .arg(db::toNumber(row[4 + o]));
        }
        return out;
    }

    // Turns an ID into text, both for the expected invoice numbers and for the item and location
    // arguments of the Show functions, which take IDs as strings.
    QString inv(qint64 id) const { return QString::number(id); }

    // Gathers the texts of one named object across the pages, in page order. An object printed
    // once per line or per group yields one entry each time, so the lists also check how often it
    // was printed.
    QStringList texts(const QString& object) const
    {
        QStringList out;
        for (const reportengine::Page& p : shownReport()->pages().list)
            out << p.textsOf(object);
        return out;
    }

    qint64 north = 0, south = 0, table = 0, chair = 0, desk = 0, lamp = 0, stool = 0, acme = 0, bell = 0, rita = 0;
    // These stay 0 until addSales() runs, so a test that compares invoice numbers has to call it
    // first.
    qint64 bellInvoice = 0, acmeFirst = 0, acmeLast = 0, goneInvoice = 0;
};

// Presses the dialog's OK button by its object name; the widget passed in must have a child called
// btnOK. The click is delivered before the call returns, so a test can look at the report or the
// message on its next line.
void clickOk(QWidget* w)
{
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
}

}  // namespace

// ---- Sales by item ----

TEST_P(SalesByItemTest, EveryInvoicedShipmentLineOfThePeriodByItemDateAndInvoiceNumber)
{
    addSales();
    // The two empty strings stand for no item filter and no location filter. The period is passed
    // as text and is inclusive at both ends, which the invoice of March 31 confirms.
    reports::ShowSalesByItem(QString(), QString(), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByItem"));
    // Lines are sorted by item name, then date, then invoice number. Bell's table comes ahead of
    // Acme's of the same day because its invoice was created first.
    EXPECT_EQ(itemLines(), (QStringList {
                               QStringLiteral("Ash Chair %1 Acme 0").arg(inv(acmeFirst)),
                               QStringLiteral("Ash Chair %1 Acme 6").arg(inv(acmeLast)),
                               QStringLiteral("Oak Table %1 Bell 1").arg(inv(bellInvoice)),
                               QStringLiteral("Oak Table %1 Acme 1").arg(inv(acmeFirst)),
                               QStringLiteral("Oak Table %1 Acme 1").arg(inv(acmeLast)),
                           }))
        << "each invoice lists its own shipment's lines, a quantity-0 line too; one date in invoice-number order; "
           "the whole last day counts, April 1 does not";
    // The order line's stored extensions belong to the quantity ordered.
    const auto& first = shownReport()->rows().first();
    // This first row is the chair line that shipped 0, yet it carries 6 × 50 = 300 and 6 × 20 =
    // 120. That is why the printed amounts cannot be taken from these columns and are multiplied
    // out from the shipped quantity instead.
    EXPECT_EQ(db::toNumber(first[8]), 300.0) << "PriceExt of six chairs";
    EXPECT_EQ(db::toNumber(first[6]), 120.0) << "CostExt of six chairs";
    EXPECT_EQ(db::toId(first[11]), db::toId(db::scalar(conn(), QStringLiteral("SELECT OrderID FROM Invoice WHERE ID = ?"),
                                                       {acmeFirst})));

    // Amounts and totals are shipped quantity times price (and cost) each: the table shipped
    // in two shipments is not counted twice.
    EXPECT_EQ(texts(QStringLiteral("grpItemName")), (QStringList {"Ash Chair", "Oak Table"}));
    // Traced per line: 0 × 50, 6 × 50, then Bell's 1 × 480 and Acme's 1 × 500 twice. Adding up the
    // stored extension of Acme's two tables would have counted 1,000 for each of the two
    // shipments.
    EXPECT_EQ(texts(QStringLiteral("fldAmount")),
              (QStringList {"$0.00", "$300.00", "$480.00", "$500.00", "$500.00"}));
    EXPECT_EQ(texts(QStringLiteral("grpItemQuantity")), (QStringList {"6.00", "3.00"}));
    EXPECT_EQ(texts(QStringLiteral("grpItemAmount")), (QStringList {"$300.00", "$1,480.00"}));
    // The three tables cost 3 × 321.50 = 964.50 and the six chairs 6 × 20 = 120, which together
    // make the report's cost of 1,084.50 below.
    EXPECT_EQ(texts(QStringLiteral("grpItemCost")), (QStringList {"$120.00", "$964.50"}));
    EXPECT_EQ(texts(QStringLiteral("ReportAmount")), QStringList {"$1,780.00"});
    EXPECT_EQ(texts(QStringLiteral("ReportCost")), QStringList {"$1,084.50"});
    EXPECT_EQ(texts(QStringLiteral("PeriodStart")), QStringList {"3/1/2026"});
    EXPECT_EQ(texts(QStringLiteral("PeriodEnd")), QStringList {"3/31/2026"});
    EXPECT_EQ(texts(reportengine::headerObject::CompanyName), QStringList {"Oak Furniture"});
}

TEST_P(SalesByItemTest, TheItemLocationAndPeriodNarrowTheLines)
{
    addSales();
    struct Case {
        const char* what;
        bool byTable, byChair, byNorth, bySouth;
        const char* from;
        const char* to;
        QStringList expected;  // "item invoice customer shipped"
    };
    const QString a1 = inv(acmeFirst), a2 = inv(acmeLast), b = inv(bellInvoice), gone = inv(goneInvoice);
    // Each case states the filters as flags, because the IDs are known only at run time. The last
    // case shows that reversed dates are accepted as a period that matches nothing: a report still
    // opens, with no rows and no message.
    const QList<Case> cases {
        {"the table's lines", true, false, false, false, "3/1/2026", "3/31/2026",
         {"Oak Table " + b + " Bell 1", "Oak Table " + a1 + " Acme 1", "Oak Table " + a2 + " Acme 1"}},
        {"shipped from North", false, false, true, false, "3/1/2026", "3/31/2026",
         {"Ash Chair " + a1 + " Acme 0", "Oak Table " + b + " Bell 1", "Oak Table " + a1 + " Acme 1"}},
        {"chairs from South", false, true, false, true, "3/1/2026", "3/31/2026", {"Ash Chair " + a2 + " Acme 6"}},
        {"the day before the last is left out", false, true, false, false, "3/1/2026", "3/30/2026",
         {"Ash Chair " + a1 + " Acme 0"}},
        {"a gone customer's invoice keeps its line", false, true, false, false, "4/1/2026", "4/1/2026",
         {"Ash Chair " + gone + "  3"}},
        {"a start after the end gives no lines", false, false, false, false, "3/31/2026", "3/1/2026", {}},
    };
    for (const Case& c : cases) {
        // With neither flag set the text stays empty, which the report reads as every item; the
        // location below works in the same way.
        const QString item = c.byTable ? inv(table) : c.byChair ? inv(chair) : QString();
        const QString location = c.byNorth ? inv(north) : c.bySouth ? inv(south) : QString();
        reports::ShowSalesByItem(item, location, QLatin1String(c.from), QLatin1String(c.to));
        ASSERT_TRUE(shownReport()) << c.what;
        EXPECT_EQ(itemLines(), c.expected) << c.what;
        // The prices-only report takes no location, so the cases that filter by one are left out
        // of its run. For the others both reports must give identical lines.
        if (!c.bySouth && !c.byNorth) {
            reports::ShowSalesByItemOnly(item, QLatin1String(c.from), QLatin1String(c.to));
            EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByItemOnly"));
            EXPECT_EQ(itemLines(), c.expected) << c.what << " (prices only)";
        }
    }
    EXPECT_TRUE(messages.empty());

    // Rows written by other programs: the item filter reads the shipment line's own item.
    db::exec(conn(), QStringLiteral("UPDATE ShipmentItems SET ItemID = ? WHERE ShipmentID = (SELECT ShipmentID FROM Invoice "
                                    "WHERE ID = ?)"),
             {lamp, bellInvoice});
    reports::ShowSalesByItem(inv(lamp), QString(), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    EXPECT_EQ(itemLines(), QStringList {"Oak Table " + b + " Bell 1"});

    // February 30 has the form of a date but does not exist. The list of messages was still empty
    // at the check above, so the refusal has to be the one message in it.
    reports::ShowSalesByItemOnly(QString(), QStringLiteral("2/30/2026"), QStringLiteral("3/31/2026"));
    testsupport::expectOneMessage(messages, QStringLiteral("\"2/30/2026\" is not a date."), QStringLiteral("Invalid Entry"),
                                  toolkit::Icon::Exclamation);
}

TEST_P(SalesByItemTest, ThePricesOnlyReportShowsNoCost)
{
    addSales();
    reports::ShowSalesByItem(QString(), QString(), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    const QString withCost = pdfText(shownReport()->pages());
    // The report with cost is checked first to prove that these figures and the word "Cost" do
    // reach the printed text. Without that, their absence from the prices-only report would prove
    // little.
    EXPECT_TRUE(withCost.contains(QStringLiteral("$321.50"))) << withCost.toStdString();
    EXPECT_TRUE(withCost.contains(QStringLiteral("$964.50")));
    EXPECT_TRUE(withCost.contains(QStringLiteral("Cost")));

    reports::ShowSalesByItemOnly(QString(), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
    const QString pricesOnly = pdfText(shownReport()->pages());
    EXPECT_TRUE(pricesOnly.contains(QStringLiteral("$1,480.00"))) << pricesOnly.toStdString();
    // The fragments leave out the currency sign and, for some, the trailing zeros, so a cost
    // printed in another format is caught too. "120.00" is the cost of the six chairs; none of the
    // expected prices or amounts contains it.
    for (const char* cost : {"321.5", "964.5", "1,084.5", "120.00", "Cost"})
        EXPECT_FALSE(pricesOnly.contains(QLatin1String(cost))) << cost;
}

TEST_P(SalesByItemTest, LargeQuantitiesAndAmountsPrintWhole)
{
    // A busy item: two shipments of tens of thousands each, at a price and cost that make
    // seven-figure amounts; its totals and the report's must be readable on the page.
    const qint64 o = order(acme, QDate(2026, 1, 5), QStringLiteral("Fully Shipped"));
    // The order is for 120,000 but 115,000 are shipped, so a total based on the ordered quantity
    // would differ from the expected one.
    line(o, 1, table, "Oak Table", 120000, 48.75, 31.25);
    invoice(shipment(o, north, QDate(2026, 3, 2), {{1, table, "Oak Table", 60000}}), o, acme, QDate(2026, 3, 2));
    invoice(shipment(o, north, QDate(2026, 3, 3), {{1, table, "Oak Table", 55000}}), o, acme, QDate(2026, 3, 3));
    for (const bool withCost : {true, false}) {
        if (withCost)
            reports::ShowSalesByItem(QString(), QString(), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
        else
            reports::ShowSalesByItemOnly(QString(), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"));
        ASSERT_TRUE(shownReport());
        const QString text = pdfText(shownReport()->pages());
        // At 48.75 each, 60,000 make $2,925,000 and all 115,000 make $5,606,250. At a cost of
        // 31.25 the same quantities make $1,875,000 and $3,593,750, which are expected just in the
        // report with cost.
        QStringList shown {"60,000.00", "115,000.00", "$2,925,000.00", "$5,606,250.00"};
        if (withCost)
            shown << "$1,875,000.00" << "$3,593,750.00";
        for (const QString& s : shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << (withCost ? " with cost: " : " prices only: ")
                                          << text.toStdString();
    }
    // The order summary of the same months: its customer and report totals.
    db::exec(conn(), QStringLiteral("UPDATE Orders SET Total = ? WHERE ID = ?"), {5606250.0, o});
    order(acme, QDate(2026, 1, 6), QStringLiteral("Open"));
    reports::ShowSalesOrderSummary(false, QStringLiteral("1/1/2026"), QStringLiteral("1/31/2026"));
    ASSERT_TRUE(shownReport());
    const QString summary = pdfText(shownReport()->pages());
    EXPECT_EQ(summary.count(QStringLiteral("$5,606,350.00")), 2) << "customer and report total: " << summary.toStdString();
}

TEST_P(SalesByItemTest, TheByItemDialogsPassTheirChoicesAfterThePermission)
{
    addSales();
    app::MDI mdi;
    mdi.SalesByItem_Click();
    auto* dialog = toolkit::findWindow<reports::frmSalesByItem>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sales By Item Report"));
    auto* items = dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbItem"));
    auto* locations = dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"));
    ASSERT_TRUE(items && locations);
    EXPECT_EQ(items->Text(), QStringLiteral("**All Items**"));
    // Five items plus the all-entry at index 0, so the first real item is at index 1. It is the
    // chair, although the table was inserted first, because the list is sorted by name.
    EXPECT_EQ(items->ListCount(), 6) << "the all-entry and every item, inactive ones too";
    EXPECT_EQ(items->List(1), QStringLiteral("Ash Chair"));
    EXPECT_EQ(locations->Text(), QStringLiteral("**All Locations**"));
    auto* start = dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"));
    auto* end = dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"));
    EXPECT_EQ(start->Value(), QDate::currentDate());
    EXPECT_EQ(end->Value(), QDate::currentDate());
    start->setValue(QDate(2026, 3, 1));
    end->setValue(QDate(2026, 3, 31));
    clickOk(dialog);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->rows().size(), 5) << "the all-entries pass the empty IDs";
    EXPECT_EQ(texts(QStringLiteral("PeriodEnd")), QStringList {"3/31/2026"});
    // An accepted dialog closes itself, so the next command has to be followed by a fresh lookup
    // before its controls are used.
    EXPECT_FALSE(toolkit::findWindow<reports::frmSalesByItem>());

    mdi.SalesByItem_Click();
    dialog = toolkit::findWindow<reports::frmSalesByItem>();
    dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbItem"))->selectText(QStringLiteral("Oak Table"));
    dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"))->selectText(QStringLiteral("North"));
    // The end date is left at its default of today, so this run covers March 1 up to the current
    // date.
    dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 1));
    clickOk(dialog);
    EXPECT_EQ(itemLines(), (QStringList {"Oak Table " + inv(bellInvoice) + " Bell 1", "Oak Table " + inv(acmeFirst) + " Acme 1"}))
        << "the tables shipped from North, up to today";

    // Prices only: the menu's command, its own caption, the item list alone.
    mdi.SalesByItemOnly_Click();
    auto* only = toolkit::findWindow<reports::frmSalesByItemOnly>();
    ASSERT_TRUE(only);
    EXPECT_EQ(only->windowTitle(), QStringLiteral("Sales By Item Only Report"));
    EXPECT_FALSE(only->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation")));
    only->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 31));
    clickOk(only);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByItemOnly"));
    // The shipment of March 31 contributes a chair line and a table line, and the gone customer's
    // chairs of April 1 the third.
    EXPECT_EQ(shownReport()->rows().size(), 3) << "March 31 and April 1 up to today";

    // A user without "Sales By Item" is refused by both; the choices stay, the viewer keeps its report.
    signInUserWith({QStringLiteral("Sales By Customer")});
    messages.clear();
    // Kept so that the loop can verify that a refusal leaves the very same report in the viewer,
    // instead of replacing or clearing it.
    const auto shown = shownReport();
    for (const bool onlyPrices : {false, true}) {
        if (onlyPrices)
            mdi.SalesByItemOnly_Click();
        else
            mdi.SalesByItem_Click();
        // The two dialogs are different classes, so the cast to their shared base gives the
        // conditional a single type. The rest of the loop can then treat them alike, as both name
        // their item list and start date the same.
        reports::ReportDialog* d = onlyPrices ? static_cast<reports::ReportDialog*>(toolkit::findWindow<reports::frmSalesByItemOnly>())
                                              : toolkit::findWindow<reports::frmSalesByItem>();
        ASSERT_TRUE(d);
        d->findChild<toolkit::IdCombo*>(QStringLiteral("cmbItem"))->selectText(QStringLiteral("Ash Chair"));
        // An item and a date that differ from the defaults, so a dialog that was reset or reopened
        // after the refusal would be noticed.
        d->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 1, 2));
        clickOk(d);
        testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to run this report."),
                                      QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
        messages.clear();
        EXPECT_EQ(d->findChild<toolkit::IdCombo*>(QStringLiteral("cmbItem"))->Text(), QStringLiteral("Ash Chair"));
        EXPECT_EQ(d->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->Value(), QDate(2026, 1, 2));
        EXPECT_EQ(shownReport(), shown);
    }
}

// ---- Sales order summaries ----

TEST_P(SalesByItemTest, OrderSummariesListThePeriodsOrdersByCustomerWithTheirLines)
{
    const qint64 s1 = order(bell, QDate(2026, 5, 1), QStringLiteral("Open"), rita);
    for (const int row : {2, 1, 3})
        line(s1, row, table, row == 1 ? "Oak Table" : row == 2 ? "Ash Chair" : "Elm Desk", row, 10, 5);
    // This order and the first one sit on the last and first day of May and must both be included,
    // while the orders of June 1 and April 30 below must not.
    const qint64 s2 = order(acme, QDate(2026, 5, 31), QStringLiteral("Partially Shipped"));  // no rep, no lines
    const qint64 s3 = order(acme, QDate(2026, 5, 15), QStringLiteral("Fully Shipped"), 99999);  // rep gone
    const qint64 s4 = order(99999, QDate(2026, 5, 20), QStringLiteral("Void"), rita);         // customer gone
    const qint64 s5 = order(acme, QDate(2026, 5, 20), QVariant());                            // no status
    order(acme, QDate(2026, 6, 1), QStringLiteral("Open"));                                  // after the period
    order(acme, QDate(2026, 4, 30), QStringLiteral("Open"));                                 // before it

    const auto n = [](qint64 id) { return QString::number(id); };
    struct Case {
        bool detail, openOnly;
        QStringList expected;  // "order:line customer rep status"
    };
    // Orders are grouped by customer name, with the blank name of the gone customer first. Within
    // Acme they follow the order ID, not the date: s2 of May 31 precedes s3 of May 15. Open only
    // keeps "Open" and "Partially Shipped" and drops fully shipped and void orders as well as the
    // one whose status is NULL. In the detail, s2 keeps one row although it has no lines.
    const QList<Case> cases {
        {false, false,
         {n(s4) + ":  Rita Rep Void", n(s2) + ": Acme  Partially Shipped", n(s3) + ": Acme  Fully Shipped", n(s5) + ": Acme  ",
          n(s1) + ": Bell Rita Rep Open"}},
        {false, true, {n(s2) + ": Acme  Partially Shipped", n(s1) + ": Bell Rita Rep Open"}},
        {true, true,
         {n(s2) + ": Acme  Partially Shipped", n(s1) + ":1 Bell Rita Rep Open", n(s1) + ":2 Bell Rita Rep Open",
          n(s1) + ":3 Bell Rita Rep Open"}},
    };
    for (const Case& c : cases) {
        if (c.detail)
            reports::ShowSalesOrderSummaryDetail(c.openOnly, QStringLiteral("5/1/2026"), QStringLiteral("5/31/2026"));
        else
            reports::ShowSalesOrderSummary(c.openOnly, QStringLiteral("5/1/2026"), QStringLiteral("5/31/2026"));
        ASSERT_TRUE(shownReport());
        EXPECT_EQ(shownReport()->name(), c.detail ? QStringLiteral("crptSalesOrderSummaryReportDetail")
                                                  : QStringLiteral("crptSalesOrderSummaryReport"));
        QStringList rows;
        // Column 20, the line number, is read for the detail report alone. It is NULL for an order
        // without lines, which leaves nothing after the colon.
        for (const auto& row : shownReport()->rows())
            rows << QStringLiteral("%1:%2 %3 %4 %5")
                        .arg(db::toId(row[0]))
                        .arg(c.detail && !row[20].isNull() ? QString::number(db::toId(row[20])) : QString())
                        .arg(row[6].toString(), row[13].toString(), row[9].toString());
        EXPECT_EQ(rows, c.expected) << "detail " << c.detail << ", open only " << c.openOnly;
        EXPECT_EQ(texts(QStringLiteral("PeriodStart")), QStringList {"5/1/2026"});
    }
    // The detail's line columns: the line's own item and description under the order.
    const auto& last = shownReport()->rows().last();
    EXPECT_EQ(last[22].toString(), QStringLiteral("Elm Desk"));
    EXPECT_EQ(last[23].toString(), QStringLiteral("Elm Desk as ordered"));
    EXPECT_EQ(db::toNumber(last[27]), 30.0);
    QStringList itemNames = texts(QStringLiteral("fldItemName"));
    // The order without lines still prints an item name object with no text, which is removed here
    // so that the real names can be compared.
    itemNames.removeAll(QString());
    EXPECT_EQ(itemNames, (QStringList {"Oak Table", "Ash Chair", "Elm Desk"})) << "in line order";
    EXPECT_EQ(texts(QStringLiteral("grpCustomer")), (QStringList {"Acme", "Bell"}));

    // The summary totals per customer and for the report.
    reports::ShowSalesOrderSummary(false, QStringLiteral("5/1/2026"), QStringLiteral("5/31/2026"));
    // One order without a customer, three of Acme's and one of Bell's, at 100 each. The void order
    // and the one without a status count too, since this run is not limited to open orders.
    EXPECT_EQ(texts(QStringLiteral("grpCustomerTotal")), (QStringList {"$100.00", "$300.00", "$100.00"}));
    EXPECT_EQ(texts(QStringLiteral("ReportTotal")), QStringList {"$500.00"});
    EXPECT_TRUE(messages.empty());
}

TEST_P(SalesByItemTest, TheSummaryDialogReadsNothingAndChoosesItsOperation)
{
    order(acme, QDate::currentDate(), QStringLiteral("Open"));
    order(acme, QDate::currentDate(), QStringLiteral("Void"));
    int statements = 0;
    // The hook is set before the main window is created, so statements run by its construction
    // would be counted as well as those of the command.
    const auto previous = db::setStatementHook([&statements](const QString&) { ++statements; });
    app::MDI mdi;
    mdi.SalesOrderSummary_Click();
    // The hook refers to the local counter, so it is put back before the first assertion that
    // could leave the test early. It also has to go before OK is clicked, as running the report
    // does read the database.
    db::setStatementHook(previous);
    auto* dialog = toolkit::findWindow<reports::frmSalesOrderSummaryReport>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(statements, 0) << "no lists: nothing read when it opens";
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sales Order Summary Report"));
    auto* detail = dialog->findChild<QCheckBox*>(QStringLiteral("chkShowDetail"));
    auto* openOnly = dialog->findChild<QCheckBox*>(QStringLiteral("chkOpenOrders"));
    ASSERT_TRUE(detail && openOnly);
    EXPECT_FALSE(detail->isChecked());
    EXPECT_FALSE(openOnly->isChecked());
    EXPECT_EQ(dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->Value(), QDate::currentDate());
    clickOk(dialog);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesOrderSummaryReport"));
    EXPECT_EQ(shownReport()->rows().size(), 2) << "today's orders, the void one too";

    // The permission is the sales-by-customer one; a refusal keeps the ticks.
    signInUserWith({QStringLiteral("Sales By Item")});
    messages.clear();
    mdi.SalesOrderSummary_Click();
    dialog = toolkit::findWindow<reports::frmSalesOrderSummaryReport>();
    EXPECT_TRUE(messages.empty()) << "the command asks nothing";
    dialog->findChild<QCheckBox*>(QStringLiteral("chkShowDetail"))->setChecked(true);
    dialog->findChild<QCheckBox*>(QStringLiteral("chkOpenOrders"))->setChecked(true);
    clickOk(dialog);
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to run this report."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
    // The same dialog object must still be open, because the steps below go on with it and with
    // the ticks set before the refusal.
    ASSERT_EQ(toolkit::findWindow<reports::frmSalesOrderSummaryReport>(), dialog);
    EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("chkShowDetail"))->isChecked());

    // The permission is added while the dialog is open and the next click succeeds, so it is
    // checked on each OK rather than once when the dialog opens.
    grant(MainMod::g_UserID, QStringLiteral("Sales By Customer"));
    clickOk(dialog);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesOrderSummaryReportDetail"));
    // The void order is filtered out by the open-orders tick. The order that remains has no lines
    // but still takes up one row of the detail report.
    EXPECT_EQ(shownReport()->rows().size(), 1) << "the open order alone, without lines";
    EXPECT_FALSE(toolkit::findWindow<reports::frmSalesOrderSummaryReport>());
}

// ---- The item-by-month table ----

namespace {

// Adds shipments around month boundaries for the item-by-month table. None of them is invoiced, so
// the quantities in the table have to come from the shipments themselves, unlike in the item
// analyses above.
class MonthTableTest : public SalesByItemTest {
protected:
    void SetUp() override
    {
        SalesByItemTest::SetUp();
        if (IsSkipped())
            return;
        const qint64 o = order(acme, QDate(2025, 1, 2), QStringLiteral("Fully Shipped"));
        // Four order lines, so that each row number used by the shipments below exists on the
        // order.
        for (int row = 1; row <= 4; ++row)
            line(o, row, table, "line", 10, 1, 1);
        // The chair's one shipment line has quantity 0. It must still earn the chair a row in
        // periods that include January 31, and none in other periods.
        shipment(o, north, QDate(2025, 1, 31), {{1, table, "Oak Table", 2}, {2, chair, "Ash Chair", 0}});
        shipment(o, north, QDate(2025, 2, 1), {{1, table, "Oak Table", 3}});
        shipment(o, north, QDate(2025, 2, 15), {{1, table, "Oak Table", 1}});
        shipment(o, north, QDate(2025, 5, 10), {{3, desk, "Elm Desk", 7}});
        shipment(o, south, QDate(2025, 3, 3), {{1, table, "Oak Table", 9}});  // another location
        shipment(o, north, QDate(2025, 3, 4), {{4, lamp, "Iron Lamp", 5}});   // an item not chosen
        // The report takes its items as a comma-separated list of IDs. The stool is chosen but was
        // not shipped, so it must not get a row; the lamp was shipped but is not chosen, so it
        // must add neither a row nor a month.
        chosen = QStringLiteral("%1,%2,%3,%4").arg(table).arg(chair).arg(desk).arg(stool);
    }

    // "name: quantities" per row.
    QStringList cells() const
    {
        // The name is in column 1 and the month quantities start at column 2. Slots without a
        // month are NULL and are skipped, whereas a month in which the item did not ship holds 0
        // and is kept: the desk in a three-month table reads "Elm Desk: 0 0 7".
        QStringList out;
        for (const auto& row : shownReport()->rows()) {
            QStringList q;
            for (int i = 2; i < row.size(); ++i)
                if (!row[i].isNull())
                    q << QString::number(db::toNumber(row[i]));
            out << row[1].toString() + QStringLiteral(": ") + q.join(QLatin1Char(' '));
        }
        return out;
    }

    QString chosen;
};

}  // namespace

TEST_P(MonthTableTest, OneColumnPerMonthWithShipmentsAndOneRowPerItemWithLines)
{
    struct Case {
        QDate from, to;
        QStringList months;
        QStringList rows;
    };
    // March has no column in the full year, since its shipments were from South or of the lamp.
    // February adds 3 and 1 to 4. The narrower periods test both ends: ending on February 1 counts
    // the 3 but not the 1 of the 15th, and February 2 to May 9 leaves out February 1 and May 10. A
    // year without shipments still opens a report, with no months and no rows.
    const QList<Case> cases {
        {QDate(2025, 1, 1), QDate(2025, 12, 31), {"2025-01", "2025-02", "2025-05"},
         {"Ash Chair: 0 0 0", "Elm Desk: 0 0 7", "Oak Table: 2 4 0"}},
        {QDate(2025, 1, 31), QDate(2025, 2, 1), {"2025-01", "2025-02"}, {"Ash Chair: 0 0", "Oak Table: 2 3"}},
        {QDate(2025, 2, 1), QDate(2025, 2, 1), {"2025-02"}, {"Oak Table: 3"}},
        {QDate(2025, 2, 2), QDate(2025, 5, 9), {"2025-02"}, {"Oak Table: 1"}},
        {QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}},
    };
    for (const Case& c : cases) {
        const QString what = c.from.toString(Qt::ISODate) + QStringLiteral(" to ") + c.to.toString(Qt::ISODate);
        reports::ShowSalesByItemMonth(chosen, QStringLiteral("North"), c.from, c.to);
        ASSERT_TRUE(shownReport()) << what.toStdString();
        EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByItemMonthReport"));
        EXPECT_EQ(cells(), c.rows) << what.toStdString();
        // The used slots carry the months' labels; the others are absent from the page.
        const reportengine::Page& page = shownReport()->pages()[0];
        QStringList labels;
        // The page has twelve month slots, filled from the left. Header and total must be present
        // exactly in the used ones, and the quantity object must appear once per item row there
        // and not at all in the rest.
        for (int k = 1; k <= 12; ++k) {
            const QStringList header = page.textsOf(QStringLiteral("hdrMonth%1").arg(k));
            const bool used = k <= c.months.size();
            EXPECT_EQ(header.isEmpty(), !used) << what.toStdString() << " slot " << k;
            EXPECT_EQ(page.textsOf(QStringLiteral("totMonth%1").arg(k)).isEmpty(), !used) << what.toStdString() << " slot " << k;
            EXPECT_EQ(page.textsOf(QStringLiteral("fldMonth%1").arg(k)).size(), used ? c.rows.size() : 0)
                << what.toStdString() << " slot " << k;
            // An unused slot adds nothing, so the collected labels must equal the expected months
            // in both content and order.
            labels << header;
        }
        EXPECT_EQ(labels, c.months) << what.toStdString();
        EXPECT_EQ(page.textsOf(QStringLiteral("PeriodStart")), QStringList {text::shortDate(c.from)});
        EXPECT_EQ(page.textsOf(QStringLiteral("PeriodEnd")), QStringList {text::shortDate(c.to)});
    }
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    EXPECT_EQ(shownReport()->pages()[0].textsOf(reportengine::headerObject::CompanyName), QStringList {"Oak Furniture"});

    // The slot totals at the foot; the location by its name.
    reports::ShowSalesByItemMonth(chosen, QStringLiteral("South"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    EXPECT_EQ(cells(), QStringList {"Oak Table: 9"});
    EXPECT_EQ(texts(QStringLiteral("hdrMonth1")), QStringList {"2025-03"});
    EXPECT_EQ(texts(QStringLiteral("totMonth1")), QStringList {"9.00"});
}

TEST_P(MonthTableTest, TwelveMonthsOfLargeQuantitiesAreReadableOnThePage)
{
    // Every month of a year, two items each shipping six-figure quantities: every slot is
    // used, and no quantity, total or label may be cut short on the printed page.
    const qint64 o = order(acme, QDate(2024, 1, 2), QStringLiteral("Fully Shipped"));
    line(o, 1, table, "Oak Table", 1, 1, 1);
    line(o, 2, chair, "Ash Chair", 1, 1, 1);
    // Day 28 exists in every month. The table's quantity grows with the month, so each slot has
    // its own text to look for: January shows 123,457.00 and, with the chair's 456,789, a total of
    // 580,246.00.
    for (int month = 1; month <= 12; ++month)
        shipment(o, north, QDate(2024, month, 28), {{1, table, "Oak Table", 123456.0 + month}, {2, chair, "Ash Chair", 456789.0}});
    reports::ShowSalesByItemMonth(chosen, QStringLiteral("North"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(shownReport());
    const QString text = pdfText(shownReport()->pages());
    // Texts that are not found are collected first, so a single failure names every figure that
    // was cut short instead of just the first.
    QStringList missing;
    for (int month = 1; month <= 12; ++month)
        for (const QString& shown : {QStringLiteral("2024-%1").arg(month, 2, 10, QLatin1Char('0')),
                                     text::formatNumber(123456.0 + month, QStringLiteral("#,##0.00")),
                                     text::formatNumber(580245.0 + month, QStringLiteral("#,##0.00"))})
            if (!text.contains(shown))
                missing << shown;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString() << "\n" << text.toStdString();
    // The chair ships the same quantity each month, so this shows that the figure prints whole
    // somewhere, not that it does so in every slot.
    EXPECT_TRUE(text.contains(QStringLiteral("456,789.00")));
}

TEST_P(MonthTableTest, ALongPeriodOrAnIdListOfOtherThingsIsRefused)
{
    // January 31, 2025 to January 1, 2026 is less than a year in days but touches thirteen
    // calendar months, one more than there are slots. It has to be refused before any report is
    // shown.
    reports::ShowSalesByItemMonth(chosen, QStringLiteral("North"), QDate(2025, 1, 31), QDate(2026, 1, 1));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("at most twelve"))) << messages.last().text.toStdString();
    EXPECT_FALSE(shownReport());
    messages.clear();
    // The items arrive as text, so a list that holds anything besides IDs and commas is turned
    // down as an invalid entry, and again no report opens.
    reports::ShowSalesByItemMonth(QStringLiteral("1,2) OR (1=1"), QStringLiteral("North"), QDate(2025, 1, 1),
                                  QDate(2025, 12, 31));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
    EXPECT_FALSE(shownReport());
}

TEST_P(MonthTableTest, TheDialogRefusesInOrderAndCountsCalendarMonths)
{
    signInUserWith({});  // neither the command nor the dialog asks a permission
    app::MDI mdi;
    mdi.SalesByItemMonth_Click();
    auto* dialog = toolkit::findWindow<reports::frmSalesByItemMonthReport>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sales By Item and Month Report"));
    auto* location = dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"));
    auto* items = dialog->findChild<toolkit::CheckList*>(QStringLiteral("lstItem"));
    auto* begin = dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtBegin"));
    auto* end = dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"));
    ASSERT_TRUE(location && items && begin && end);
    EXPECT_EQ(location->Text(), QString()) << "no location chosen";
    // North and South alone: this list has no all-entry, and the dialog starts without a choice,
    // so the user has to pick a location.
    EXPECT_EQ(location->ListCount(), 2);
    EXPECT_EQ(items->ListCount(), 5);
    EXPECT_EQ(items->SelectedCount(), 0);
    EXPECT_EQ(begin->Value(), QDate::currentDate());

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSelectAll")), Qt::LeftButton);
    EXPECT_EQ(items->SelectedCount(), 5);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSelectNone")), Qt::LeftButton);
    EXPECT_EQ(items->SelectedCount(), 0);

    const QString noChoice = QStringLiteral("You must select an Item and location.");
    const QString reversed = QStringLiteral("Begin Month/Year must be less than or equal to end Month/Year.");
    const QString tooLong = QStringLiteral("You cannot select more than twelve months.");
    struct Case {
        const char* location;  // "" for none
        QList<int> ticked;     // indexes in lstItem (Ash Chair, Elm Desk, Iron Lamp, Oak Table, Pine Stool)
        QDate from, to;
        QString refusal;       // empty: accepted
    };
    // The first two cases break two rules at once to fix the order of the checks: a missing choice
    // is reported ahead of reversed dates and ahead of a long period. March 15 to March 14 is
    // refused although both lie in one month, so whole dates are compared. The last two cases span
    // exactly twelve calendar months, one of them across a year's end.
    const QList<Case> cases {
        {"", {3}, QDate(2025, 3, 15), QDate(2025, 3, 14), noChoice},
        {"North", {}, QDate(2025, 1, 31), QDate(2026, 1, 1), noChoice},
        {"North", {3}, QDate(2025, 3, 15), QDate(2025, 3, 14), reversed},
        {"North", {3}, QDate(2025, 1, 31), QDate(2026, 1, 1), tooLong},
        {"North", {0, 3}, QDate(2025, 1, 1), QDate(2025, 12, 31), QString()},
        {"North", {3}, QDate(2025, 2, 1), QDate(2026, 1, 31), QString()},
    };
    for (const Case& c : cases) {
        mdi.SalesByItemMonth_Click();
        dialog = toolkit::findWindow<reports::frmSalesByItemMonthReport>();
        ASSERT_TRUE(dialog);
        location = dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbLocation"));
        items = dialog->findChild<toolkit::CheckList*>(QStringLiteral("lstItem"));
        // A refused dialog stays open into the next case with its choices intact, so the location
        // and the ticks are cleared before this case's own are set.
        location->setListIndex(-1);
        if (*c.location)
            location->selectText(QLatin1String(c.location));
        items->SelectNone();
        for (int i : c.ticked)
            items->setSelected(i, true);
        dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtBegin"))->setValue(c.from);
        dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->setValue(c.to);
        // Cleared right before the click, so whatever is in the list afterwards was caused by this
        // case.
        messages.clear();
        clickOk(dialog);
        const std::string what = c.from.toString(Qt::ISODate).toStdString() + " " + c.to.toString(Qt::ISODate).toStdString();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages.empty()) << what;
            EXPECT_FALSE(toolkit::findWindow<reports::frmSalesByItemMonthReport>()) << what;
            continue;
        }
        testsupport::expectOneMessage(messages, c.refusal, QStringLiteral("Invalid Selection"), toolkit::Icon::None);
        // The open window must be the one that was filled in, which makes the checks of its
        // location, ticks and begin date below meaningful.
        EXPECT_EQ(toolkit::findWindow<reports::frmSalesByItemMonthReport>(), dialog) << what;
        EXPECT_EQ(location->Text(), QLatin1String(c.location)) << "the choices stay";
        EXPECT_EQ(items->SelectedCount(), c.ticked.size());
        EXPECT_EQ(dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtBegin"))->Value(), c.from);
    }
    // The last run: the table alone, February 2025 to January 2026.
    ASSERT_TRUE(shownReport());
    // The table shipped 3 and 1 from North in February 2025, and its 9 of March left from South,
    // so one month with 4 remains. This reads the report of the last case above, which therefore
    // has to stay an accepted one.
    EXPECT_EQ(cells(), QStringList {"Oak Table: 4"});
    EXPECT_EQ(texts(QStringLiteral("hdrMonth1")), QStringList {"2025-02"});
}

// A parameterised suite runs only when it is instantiated under its own name, so the derived
// fixture needs its own line in addition to its base's.
INSTANTIATE_DB_TEST(SalesByItemTest);
INSTANTIATE_DB_TEST(MonthTableTest);
