// The sales analysis by sales rep: the rep of the invoice's order, the four cases of rep and
// basis, what was paid within the period, hidden cost on the exported page; the dialog and the
// command that opens it.
#include "CustomerSalesFixture.h"

#include "reports/ReportFrame.h"
#include "reports/Reports.h"
#include "reports/frmSalesByRep.h"
#include "app/MDI.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Runs the sales report by rep on a handful of invoices whose right answers are known, then reads
// back its columns, its first-page texts and the exported page. SetUp() builds invoices that sit
// on the edges of the selection: paid after the period, paid back, adjusted, or without a rep.
// Most checks call reports::ShowSalesByRep() directly; the dialog test reaches the same report
// through the window's controls. shownReport() and column() speak of the latest run, so checks
// belong right after the call they judge.
class SalesByRepTest : public CustomerSalesTest {
protected:
    void SetUp() override
    {
        CustomerSalesTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it has to be asked here,
        // before the inserts that need a database.
        if (IsSkipped())
            return;
        rita = rep("Rita");
        sam = rep("Sam");
        const qint64 acme = customer("Acme", sam);  // the customer's own rep is not the invoice's
        const qint64 bell = customer("Bell");
        // Bell has no rep of its own, and its invoices below hang on orders of Rita, of Sam and of
        // nobody, so grouping by customer would give a different report.
        const qint64 ritaOrder = order(acme, rita), samOrder = order(bell, sam), noRepOrder = order(bell);

        // Paid within March: 100 + 20 + the adjustment of 5 = 125; the 70 of April 1 stays out. No
        // other invoice here has a cost.
        inPeriod = invoice(acme, QDate(2026, 3, 10), 500, ritaOrder, 0, 432.1);
        payment(inPeriod, QDate(2026, 3, 15), 100);
        // 17:45 is later than midnight of March 31, so a comparison with the bare end date would
        // lose these 25.
        payment(inPeriod, QDateTime(QDate(2026, 3, 31), QTime(17, 45)), 20, 5);  // late on the last day
        payment(inPeriod, QDate(2026, 4, 1), 70);  // after the end
        // Dated before the period: the accrual basis leaves it out, the cash basis takes it in
        // with 50.
        before = invoice(acme, QDate(2026, 2, 20), 50, ritaOrder);
        payment(before, QDate(2026, 3, 5), 0, 50);  // an adjustment alone, within the period
        // In the period by its date, but paid on April 2: listed with 0 on the accrual basis,
        // dropped on the cash basis.
        paidLater = invoice(bell, QDate(2026, 3, 20), 80, ritaOrder);
        payment(paidLater, QDate(2026, 4, 2), 80);
        cancelled = invoice(bell, QDate(2026, 3, 12), 90, samOrder);
        payment(cancelled, QDate(2026, 3, 14), 90);
        payment(cancelled, QDate(2026, 3, 16), -90);  // the payment reversed
        pennies = invoice(bell, QDate(2026, 3, 25), 30, samOrder);
        // In binary reals 0.1 + 0.2 - 0.3 gives about 5.6e-17 and not 0, so a plain test for
        // unequal to zero would keep this invoice on the cash basis.
        payment(pennies, QDate(2026, 3, 26), 0.1, 0.2);
        payment(pennies, QDate(2026, 3, 27), -0.3);  // sums to 0 but for the last bits of a real
        noRep = invoice(bell, QDate(2026, 3, 11), 60, noRepOrder);
        // The missing adjustment has to count as 0: in SQL 10 + NULL is NULL, and the 10 would
        // vanish.
        payment(noRep, QDate(2026, 3, 11), 10);  // adjustment empty
    }

    qint64 rita = 0, sam = 0, inPeriod = 0, before = 0, paidLater = 0, cancelled = 0, pennies = 0, noRep = 0;
};

}  // namespace

TEST_P(SalesByRepTest, TheFourCasesOfRepAndBasis)
{
    struct Case {
        const char* what;
        bool oneRep;
        bool cash;
        QList<qint64> invoices;
        QStringList paid;
    };
    // The cash case of all reps stays last, because the checks after the loop read the report it
    // leaves shown.
    const QList<Case> cases {
        {"Rita, accrual: her invoices of the period, paid or not", true, false, {inPeriod, paidLater}, {"125", "0"}},
        {"Rita, cash: whatever the date, paid within the period", true, true, {before, inPeriod}, {"50", "125"}},
        {"all, accrual: no rep first", false, false, {noRep, inPeriod, paidLater, cancelled, pennies},
         {"10", "125", "0", "0", "0"}},
        {"all, cash: reversed and rounding-only sums left out", false, true, {noRep, before, inPeriod}, {"10", "50", "125"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports::ShowSalesByRep(c.oneRep ? QString::number(rita) : QString(), QStringLiteral("3/1/2026"),
                                QStringLiteral("3/31/2026"), c.cash, false);
        ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
        ASSERT_TRUE(shownReport());
        EXPECT_EQ(shownReport()->name(), QStringLiteral("crptSalesByRep"));
        QStringList expected;
        for (qint64 id : c.invoices)
            expected << QString::number(id);
        // The order counts too: before precedes inPeriod although SetUp() inserted it second, as
        // February 20 is earlier than March 10.
        EXPECT_EQ(column(2), expected);
        EXPECT_EQ(column(12), c.paid);
        EXPECT_EQ(firstPageText(QStringLiteral("PeriodStart")), QStringLiteral("3/1/2026"));
        EXPECT_EQ(firstPageText(QStringLiteral("PeriodEnd")), QStringLiteral("3/31/2026"));
    }
    // The rep and customer names and the cost, in the cash report of all reps.
    EXPECT_EQ(column(0), (QStringList {"-", "Rita", "Rita"}));
    EXPECT_EQ(column(1), (QStringList {"Bell", "Acme", "Acme"}));
    EXPECT_EQ(column(11), (QStringList {"-", "-", "432.1"}));
    // One paid total for each rep group: 10 without a rep, and 50 + 125 = 175 for Rita.
    EXPECT_EQ(firstPageText(QStringLiteral("grpPaid")), QStringLiteral("$10.00|$175.00"));

    // Sam's invoices cancel out or round to nothing: on the cash basis he has none; a start
    // after the end leaves the report empty on either basis.
    reports::ShowSalesByRep(QString::number(sam), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"), true, false);
    EXPECT_TRUE(shownReport()->rows().isEmpty());
    for (bool cash : {false, true}) {
        reports::ShowSalesByRep(QString(), QStringLiteral("3/31/2026"), QStringLiteral("3/1/2026"), cash, false);
        EXPECT_TRUE(shownReport()->rows().isEmpty()) << cash;
        // Even a report without rows has a first page with its heading.
        EXPECT_EQ(firstPageText(reportengine::headerObject::CompanyName), QStringLiteral("Oak Furniture"));
    }
}

TEST_P(SalesByRepTest, HidingTheCostTakesItOffThePage)
{
    reports::ShowSalesByRep(QString::number(rita), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"), false, false);
    ASSERT_TRUE(shownReport());
    QString text = pdfText(shownReport()->pages());
    EXPECT_TRUE(text.contains(QStringLiteral("Cost"))) << text.toStdString();
    // Rita's other invoice of the period, paidLater, has no cost, so both totals equal the single
    // invoice's figure.
    EXPECT_EQ(text.count(QStringLiteral("$432.10")), 3) << "the invoice, the rep and the report" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$125.00")));

    reports::ShowSalesByRep(QString::number(rita), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"), false, true);
    text = pdfText(shownReport()->pages());
    EXPECT_FALSE(text.contains(QStringLiteral("Cost"))) << text.toStdString();
    // The bare digits are searched, so the cost would be found in another format as well.
    EXPECT_FALSE(text.contains(QStringLiteral("432"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$125.00"))) << "what was paid stays";
    EXPECT_TRUE(text.contains(QStringLiteral("$500.00")));
}

TEST_P(SalesByRepTest, ACustomersWholeNameStandsOnThePage)
{
    // A name of the full fifty characters, longer than its column is wide.
    const qint64 longName = customer("Northwestern Hospitality Supply Cooperative Ltd.");
    invoice(longName, QDate(2026, 3, 18), 40, order(longName, rita));
    reports::ShowSalesByRep(QString::number(rita), QStringLiteral("3/1/2026"), QStringLiteral("3/31/2026"), false, false);
    ASSERT_TRUE(shownReport());
    const QString text = pdfText(shownReport()->pages());
    // Checked word by word, since a name wrapped over several lines need not come out of the page
    // as one run of text.
    for (const char* word : {"Northwestern", "Hospitality", "Cooperative", "Ltd."})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " in " << text.toStdString();
}

TEST_P(SalesByRepTest, TheDialogPassesRepPeriodBasisAndHideCostAfterItsPermission)
{
    const auto ok = [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton); };
    const auto setPeriod = [](QWidget* w) {
        w->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->setValue(QDate(2026, 3, 1));
        w->findChild<toolkit::DatePicker*>(QStringLiteral("dtEnd"))->setValue(QDate(2026, 3, 31));
    };
    addUser(QStringLiteral("nonrep"));  // not a sales rep: not listed

    auto* dialog = toolkit::openWindow<reports::frmSalesByRep>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sales By Rep Report"));
    auto* reps = dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbSalesRep"));
    ASSERT_TRUE(reps);
    EXPECT_EQ(reps->Text(), QStringLiteral("**All Sales Reps**"));
    ASSERT_EQ(reps->ListCount(), 3);
    EXPECT_EQ(reps->List(1), QStringLiteral("Rita"));
    EXPECT_EQ(reps->List(2), QStringLiteral("Sam"));
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("optAccrual"))->isChecked());
    EXPECT_FALSE(dialog->findChild<QRadioButton*>(QStringLiteral("optCash"))->isChecked());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("chkHideCost"))->isChecked());
    // Both checks on the rows need setPeriod() first; with today's date left standing the result
    // would depend on the day of the run.
    EXPECT_EQ(dialog->findChild<toolkit::DatePicker*>(QStringLiteral("dtStart"))->Value(), QDate::currentDate());
    setPeriod(dialog);
    ok(dialog);
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(column(2), ids({noRep, inPeriod, paidLater, cancelled, pennies})) << "all reps, accrual";
    EXPECT_FALSE(shownReport()->isSuppressed(QStringLiteral("fldTotalCost")));
    // A report that was shown closes the dialog, so the next step opens a fresh one.
    EXPECT_EQ(toolkit::findWindow<reports::frmSalesByRep>(), nullptr);

    dialog = toolkit::openWindow<reports::frmSalesByRep>();
    dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbSalesRep"))->selectText(QStringLiteral("Rita"));
    dialog->findChild<QRadioButton*>(QStringLiteral("optCash"))->click();
    dialog->findChild<QCheckBox*>(QStringLiteral("chkHideCost"))->setChecked(true);
    setPeriod(dialog);
    ok(dialog);
    EXPECT_EQ(column(2), ids({before, inPeriod})) << "Rita, cash";
    EXPECT_TRUE(shownReport()->isSuppressed(QStringLiteral("fldTotalCost")));

    // The command asks nothing; OK asks "Sales By Rep" and a refusal keeps the choices.
    signInUserWith({QStringLiteral("Sales By Customer")});
    messages.clear();
    app::MDI mdi;
    mdi.SalesByRep_Click();
    EXPECT_TRUE(messages.empty());
    dialog = toolkit::findWindow<reports::frmSalesByRep>();
    ASSERT_TRUE(dialog);
    dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbSalesRep"))->selectText(QStringLiteral("Sam"));
    // Rep and basis both differ from the defaults, so finding them again below shows that the
    // refusal kept them.
    dialog->findChild<QRadioButton*>(QStringLiteral("optCash"))->click();
    // Taken before OK: the same report afterwards means that the refused run replaced nothing.
    const auto shown = shownReport();
    ok(dialog);
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to run this report."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_EQ(shownReport(), shown);
    ASSERT_EQ(toolkit::findWindow<reports::frmSalesByRep>(), dialog);
    EXPECT_EQ(dialog->findChild<toolkit::IdCombo*>(QStringLiteral("cmbSalesRep"))->Text(), QStringLiteral("Sam"));
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("optCash"))->isChecked());
}

// TEST_P bodies are patterns; without an instantiation none of them would run.
INSTANTIATE_DB_TEST(SalesByRepTest);
