// Rates, percents and print quantities have ranges that mean something, the same in every
// window that takes them: a tax rate or markup is a fraction (typed as 0.0825 or 8.25%), a
// terms discount a percent from 0 to 100, a print quantity a whole number of 1 or more. A box
// outside its range is refused with its message, nothing is stored or printed, and the box
// keeps what was typed; on both engines.
#include "app/frmCompanyInfo.h"
#include "app/frmUserEntry.h"
#include "parties/frmTermsEntry.h"
#include "sales/OrderFixture.h"
#include "sales/frmOrderNavigator.h"
#include "sales/frmOrderPrint.h"

#include <QItemSelectionModel>

#include <functional>

namespace rangestest {

using testsupport::s;

// The upper bound is excluded, so 1 is refused as well as 8.25. That catches a percent typed
// without its sign, which would otherwise be read as 825 %.
const QString kTaxRate = s("Tax Rate is out of range: it must be at least 0 and less than 1 (a fraction: type 8.25 % as "
                           "0.0825 or 8.25%).");
// The same range as the company's rate, but under the label of the order window's box, since a
// message names the box that was wrong.
const QString kTaxPercent = s("Tax % is out of range: it must be at least 0 and less than 1 (a fraction: type 8.25 % as "
                              "0.0825 or 8.25%).");
QString markup(const char* which)
{
    // The other percent signs in the text are not followed by a digit, so arg() replaces only %1.
    // Unlike the tax rate, a markup may be exactly 1.
    return s("%1 Markup is out of range: it must lie between 0 and 1 (a fraction: type 8.25 % as 0.0825 or 8.25%).")
        .arg(QLatin1String(which));
}
const QString kDiscount = s("Discount (%) is out of range: it must lie between 0 and 100.");
// This one names no box, so the same text serves the company, the user and the print selection.
const QString kPrintQuantity = s("Print quantity must be greater than 0.");

// The order window, the stored orders, the recorded messages and the recorded documents come from
// the base fixture; this class adds the rows and the drivers for five windows.
class RangesTest : public ordertest::OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        if (IsSkipped())
            return;
        // The only company row, with a different number in each column, so a value read from or
        // written to the wrong column would show.
        db::exec(conn(), s("INSERT INTO Company (Name, KeyPressDelay, SalesOrderPrintQty, InvoicePrintQty, "
                           "PackingSlipPrintQty, PickTicketPrintQty, DistributorMarkup, WholesaleMarkup, RetailMarkup, "
                           "TaxRate) VALUES ('Acme', 1, 2, 3, 4, 5, 0.1, 0.2, 0.3, 0.07)"));
        // Ann has valid quantities of her own, so a refused text can be shown to leave the old
        // value in place.
        ann = insert(s("User"), {{"Name", "Ann Able"}, {"Username", "ann"}, {"Type", "User"}, {"SalesRep", 0},
                                 {"Inactive", 0}, {"SalesOrderPrintQty", 2}, {"InvoicePrintQty", 3},
                                 {"PackingSlipPrintQty", 4}, {"PickTicketPrintQty", 5}});
        // The discount starts at 2, within its range, for the same reason.
        twoTen = insert(s("Term"), {{"Name", "2% 10 Net 30"}, {"DueDays", 30}, {"DiscountDays", 10}, {"Discount", 2}});
    }

    // How each window is driven: opened ready for the box, the text put in as the user puts
    // it, saved (or printed), and what the save wrote for that box (nothing: an invalid value).
    struct Driver {
        // The test calls these in a fixed order: open, stored for the old value, type, save, and
        // stored again. The box name goes to open and stored because one window may serve several
        // boxes.
        std::function<QWidget*(const QString& box)> open;
        std::function<void(QWidget* window, QLineEdit* box, const QString& text)> type;
        std::function<void(QWidget* window, QLineEdit* box)> save;
        std::function<QVariant(const QString& box)> stored;
    };

    // Drops the three letters in front, so txtTaxRate reads the column TaxRate. This works only
    // where box and column share a name; the terms box txtDiscountPercent does not, and its driver
    // names the column Discount itself.
    static QString columnOf(const QString& box) { return box.mid(3); }
    static void typeIn(QWidget*, QLineEdit* box, const QString& text)
    {
        // The focus comes first so that the Enter key sent afterwards acts on a box the user is
        // really in.
        box->setFocus();
        box->setText(text);
    }
    static void setText(QWidget*, QLineEdit* box, const QString& text) { box->setText(text); }
    // Enter saves without the box losing the focus: the save's own check must hold.
    static void enter(QWidget*, QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }
    static std::function<void(QWidget*, QLineEdit*)> click(const char* button)
    {
        // The button's name is kept as a pointer, so callers must pass a string literal, which
        // outlives the returned function.
        return [button](QWidget* window, QLineEdit*) {
            QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        };
    }

    QVariant scalarOrNothing(const QString& sql, const QVariantList& params = {}) const
    {
        QSqlQuery q = db::exec(conn(), sql, params);
        // No row and a NULL both give an invalid value, which stands for nothing stored. Anything
        // else becomes a number, so both engines' results compare alike whatever type their
        // drivers return.
        return q.next() && !q.value(0).isNull() ? QVariant(db::toNumber(q.value(0))) : QVariant();
    }

    // The order navigator with one order selected, for the print selection.
    void selectOneOrder()
    {
        // One open order with a single line is enough, as the print selection only needs something
        // to print.
        const qint64 order = storeOrder(s("Open"), {{chair, 1, 0}});
        auto* navigator = toolkit::openWindow<sales::frmOrderNavigator>();
        QTest::mouseClick(navigator->findChild<QPushButton*>(s("btnFind")), Qt::LeftButton);
        auto* orders = navigator->findChild<grid::FlexGrid*>(s("vsfgOrders"));
        // One row for the heading and one for the order. If the search found anything else, row 1
        // below might not be the stored order.
        ASSERT_EQ(orders->Rows(), 2);
        // The current row and the selection are two things in the grid, so both are set to the
        // order.
        orders->setRow(1);
        orders->selectionModel()->select(orders->model()->index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Set last, so a text in printedOrder means that the navigator is open with the order
        // selected.
        printedOrder = QString::number(order);
    }

    Driver driver(const QString& window)
    {
        // Each branch gives the four steps for one window. A name that matches none of them falls
        // through to the print selection at the end.
        if (window == u"company")
            return {[](const QString&) { return static_cast<QWidget*>(toolkit::openWindow<app::frmCompanyInfo>()); },
                    typeIn, enter,
                    [this](const QString& box) {
                        // The column name cannot be a bound parameter, so it is put into the text;
                        // it comes from the table of cases, not from input.
                        return scalarOrNothing(s("SELECT %1 FROM Company ORDER BY ID LIMIT 1").arg(columnOf(box)));
                    }};
        if (window == u"user")
            return {[](const QString&) {
                        auto* users = toolkit::openWindow<app::frmUserEntry>();
                        // Picking Ann first makes the save change her row, the one that stored
                        // reads. With nobody picked, there would be no existing row to compare.
                        users->findChild<toolkit::IdCombo*>(s("cmbUser"))->selectText(s("Ann Able"));
                        return static_cast<QWidget*>(users);
                    },
                    setText, click("btnSave"),
                    [this](const QString& box) {
                        // The table name is quoted because USER is a reserved word in PostgreSQL.
                        return scalarOrNothing(s("SELECT %1 FROM \"User\" WHERE ID = ?").arg(columnOf(box)), {ann});
                    }};
        if (window == u"terms")
            return {[](const QString&) {
                        auto* terms = toolkit::openWindow<parties::frmTermsEntry>();
                        // Picks the stored term, so the save updates the row whose discount is
                        // read back by its ID.
                        terms->findChild<toolkit::IdCombo*>(s("cmbName"))->selectText(s("2% 10 Net 30"));
                        return static_cast<QWidget*>(terms);
                    },
                    typeIn, enter,
                    [this](const QString&) { return scalarOrNothing(s("SELECT Discount FROM Term WHERE ID = ?"), {twoTen}); }};
        if (window == u"order")
            // A taxable order of 30.00; the percent typed and the box left, then Save.
            return {[this](const QString&) {
                        // Every order case starts a new order. Before the save there is none in
                        // the table, so the old value is nothing, and after a refusal it must
                        // still be nothing.
                        openOrderWindow();
                        fillHeader(s("Alpha Inc"));
                        insertLine(s("Chair"), s("1"), s("30"));
                        return static_cast<QWidget*>(w);
                    },
                    [](QWidget* window, QLineEdit* box, const QString& text) {
                        box->setFocus();
                        box->setText(text);
                        // Moving to another box makes the tax percent lose the focus, as when the
                        // user tabs on, so the check on leaving runs before Save is pressed.
                        window->findChild<QLineEdit*>(s("txtMemo"))->setFocus();
                        QCoreApplication::processEvents();
                    },
                    click("btnSave"), [this](const QString&) { return scalarOrNothing(s("SELECT Tax FROM Orders")); }};
        // The print selection: the copies the first document was printed in.
        return {[this](const QString& box) {
                    // The window prints what is selected in the navigator, so an order has to be
                    // selected there first.
                    if (printedOrder.isEmpty())
                        selectOneOrder();
                    MainMod::g_OrderNavigatorOpen = true;
                    auto* print = toolkit::openWindow<sales::frmOrderPrint>();
                    // Only the document that belongs to the box is ticked, so the first recorded
                    // call is the one whose copies are tested.
                    const QString option = box == u"txtSalesOrderQty"        ? s("chkSalesOrder")
                                           : box == u"txtAcknowledgementQty" ? s("chkAcknowledgement")
                                                                             : s("chkPickTicket");
                    print->findChild<QCheckBox*>(option)->setChecked(true);
                    // Forgets earlier calls, so a refused print leaves the list empty and stored
                    // answers nothing.
                    documents.calls.clear();
                    return static_cast<QWidget*>(print);
                },
                setText, click("btnPrint"),
                [this](const QString&) {
                    if (documents.calls.empty())
                        return QVariant();
                    const DocumentCall& call = documents.calls.front();
                    // The copies are the third argument of PrintPickTicket and the second of the
                    // other documents.
                    return QVariant(call.args.at(call.operation == u"PrintPickTicket" ? 2 : 1).toDouble());
                }};
    }

    qint64 ann = 0, twoTen = 0;
    QString printedOrder;
};

TEST_P(RangesTest, EveryBoxOfARateAPercentOrAPrintQuantityRefusesWhatLiesOutsideItsRange)
{
    // A case with a message expects a refusal; one without expects the number in stored, which for
    // an order is the tax amount and not the rate.
    struct Case {
        const char* window;
        const char* box;
        const char* typed;
        QString message;  // empty: taken
        double stored = 0;  // what a taken text stores
    };
    // Commas count only as thousands separators: 32,767 and 1,000 are taken, but 2,5 is no number.
    // 1e309 is beyond the largest double and is no number either. For the order of 30.00, 5%
    // stores a tax of 1.5 and 0.1 stores 3. Messages use the label on screen, so
    // txtPickTicketPrintQty is called BOL Print Qty in the company settings.
    const Case cases[] = {
        // The company's tax rate: a fraction below 1, typed as a fraction or a percent.
        {"company", "txtTaxRate", "8.25", kTaxRate},
        {"company", "txtTaxRate", "9999999999999999999", kTaxRate},
        {"company", "txtTaxRate", "1", kTaxRate},
        {"company", "txtTaxRate", "-0.01", kTaxRate},
        {"company", "txtTaxRate", "825%", kTaxRate},
        {"company", "txtTaxRate", "8.25%", {}, 0.0825},
        {"company", "txtTaxRate", "0.0825", {}, 0.0825},
        {"company", "txtTaxRate", "0", {}, 0},
        // The markups: fractions up to 1 (100 %).
        {"company", "txtDistributorMarkup", "25", markup("Distributor")},
        {"company", "txtWholesaleMarkup", "-0.1", markup("Wholesale")},
        {"company", "txtRetailMarkup", "150%", markup("Retail")},
        {"company", "txtRetailMarkup", "100%", {}, 1},
        {"company", "txtWholesaleMarkup", "12.5%", {}, 0.125},
        // Print quantities: whole numbers of 1 or more, in the company settings ...
        {"company", "txtInvoicePrintQty", "$5.00", s("Invoice Print Qty must be a number.")},
        {"company", "txtInvoicePrintQty", "2,5", s("Invoice Print Qty must be a number.")},
        {"company", "txtSalesOrderPrintQty", "NaN", s("Sales Order Print Qty must be a number.")},
        {"company", "txtInvoicePrintQty", "-3", kPrintQuantity},
        {"company", "txtSalesOrderPrintQty", "0", kPrintQuantity},
        {"company", "txtPackingSlipPrintQty", "2.5", s("Packing Slip Print Qty must be a whole number.")},
        {"company", "txtPickTicketPrintQty", "40000",
         s("BOL Print Qty is out of range: it must lie between 1 and 32,767.")},
        {"company", "txtInvoicePrintQty", "32,767", {}, 32767},
        {"company", "txtInvoicePrintQty", "1", {}, 1},
        // ... and the user's own, the same way.
        {"user", "txtInvoicePrintQty", "$5.00", s("Invoice Qty must be a number.")},
        {"user", "txtInvoicePrintQty", "2,5", s("Invoice Qty must be a number.")},
        {"user", "txtSalesOrderPrintQty", "NaN", s("Sales Order Qty must be a number.")},
        {"user", "txtPickTicketPrintQty", "1e309", s("BOL Qty must be a number.")},
        {"user", "txtPackingSlipPrintQty", "letters", s("Pack. Slip Qty must be a number.")},
        {"user", "txtSalesOrderPrintQty", "-3", kPrintQuantity},
        {"user", "txtPickTicketPrintQty", "0", kPrintQuantity},
        {"user", "txtPackingSlipPrintQty", "2.5", s("Pack. Slip Qty must be a whole number.")},
        {"user", "txtPickTicketPrintQty", "40000", s("BOL Qty is out of range: it must lie between 1 and 32,767.")},
        {"user", "txtInvoicePrintQty", "1,000", {}, 1000},
        // The terms discount: a percent from 0 to 100.
        {"terms", "txtDiscountPercent", "1000", kDiscount},
        {"terms", "txtDiscountPercent", "-2", kDiscount},
        {"terms", "txtDiscountPercent", "100.5", kDiscount},
        {"terms", "txtDiscountPercent", "100", {}, 100},
        {"terms", "txtDiscountPercent", "1.5", {}, 1.5},
        // The order's tax percent: the company's rate or what the user types, a fraction too.
        {"order", "txtTaxPercent", "8.25", kTaxPercent},
        {"order", "txtTaxPercent", "-0.05", kTaxPercent},
        {"order", "txtTaxPercent", "5%", {}, 1.5},
        {"order", "txtTaxPercent", "0.1", {}, 3},
        // The print selection's copies.
        {"print", "txtSalesOrderQty", "0", kPrintQuantity},
        {"print", "txtAcknowledgementQty", "$2", kPrintQuantity},
        {"print", "txtPickTicketQty", "2.5", s("Pick Ticket Qty must be a whole number.")},
        {"print", "txtSalesOrderQty", "3", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box + " \"" + c.typed + "\"");
        const Driver d = driver(QLatin1String(c.window));
        QWidget* window = d.open(QLatin1String(c.box));
        ASSERT_TRUE(window);
        auto* box = window->findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_TRUE(box);
        // Read afresh in each case, because a value taken in an earlier case stays in the company,
        // user or term row.
        const QVariant before = d.stored(QLatin1String(c.box));
        // Only messages from typing and saving count, not those from opening the window.
        messages.clear();
        d.type(window, box, QLatin1String(c.typed));
        d.save(window, box);
        QCoreApplication::processEvents();
        if (c.message.isEmpty()) {
            // The text after the check is built only if it fails, so last() is not called on an
            // empty list.
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
            const QVariant after = d.stored(QLatin1String(c.box));
            // An invalid value converts to 0. Without this check, the case that stores a tax rate
            // of 0 would pass even if nothing had been stored.
            EXPECT_TRUE(after.isValid());
            // A percent is divided by 100 on its way to a fraction, so the result may differ from
            // 0.0825 in the last digits.
            EXPECT_NEAR(after.toDouble(), c.stored, 1e-9);
        } else {
            // The check may speak when the box is left and again at the save, so more than one
            // message is accepted, but each must be the same text under the same title.
            EXPECT_GE(messages.count(), 1);
            for (const testsupport::RecordedMessage& m : messages.messages()) {
                EXPECT_EQ(m.text, c.message);
                EXPECT_EQ(m.title, s("Invalid Entry"));
            }
            // For a new order or a print both sides are invalid values, which compare equal; for
            // the other windows this is the old number.
            EXPECT_EQ(d.stored(QLatin1String(c.box)), before) << "nothing stored or printed";
            EXPECT_EQ(box->text(), QLatin1String(c.typed)) << "the box keeps what was typed";
        }
        toolkit::closeAllWindows();
        // Closed windows wait to be deleted until an event loop gets to them, and processEvents()
        // alone may not do it. Deleting them now keeps the next case from finding an old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Every case starts without orders.
        db::exec(conn(), s("DELETE FROM OrderItems"));
        // The lines go before their orders, so no line is ever left pointing to an order that is
        // gone.
        db::exec(conn(), s("DELETE FROM Orders"));
        // The selected order no longer exists, so the next print case has to store and select a
        // new one.
        printedOrder.clear();
    }
}

INSTANTIATE_DB_TEST(RangesTest);

}  // namespace rangestest
