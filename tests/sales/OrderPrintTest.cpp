// The print selection over the orders selected in the order navigator.
#include "OrderFixture.h"

#include "sales/frmOrderNavigator.h"
#include "sales/frmOrderPrint.h"

#include <QHeaderView>
#include <QItemSelectionModel>

using namespace ordertest;

// Stores three orders, selects two of them in a real navigator and opens the print window over
// that selection. The third order must never turn up among the recorded calls.
class OrderPrintTest : public OrderFixture {
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        if (IsSkipped())
            return;
        first = storeOrder(s("Open"), {{chair, 1, 0}});
        second = storeOrder(s("Open"), {{desk, 1, 0}});
        unselected = storeOrder(s("Open"), {{desk, 1, 0}});
        // storeOrder writes no order number, so each order gets its own here: A for first, B for
        // second and C for the one left out. The selection below counts on them being listed in
        // that order.
        db::exec(conn(), s("UPDATE Orders SET OrderNumber = CASE WHEN ID = ? THEN 'A' WHEN ID = ? THEN 'B' ELSE 'C' END"),
                 {first, second});
        navigator = toolkit::openWindow<sales::frmOrderNavigator>();
        QTest::mouseClick(navigator->findChild<QPushButton*>(s("btnFind")), Qt::LeftButton);
        ordersGrid = navigator->findChild<grid::FlexGrid*>(s("vsfgOrders"));
        // Three orders and the heading row.
        ASSERT_EQ(ordersGrid->Rows(), 4);
        // The user drags "Order ID" to the end, then selects the first two rows.
        QHeaderView* header = ordersGrid->horizontalHeader();
        // Moving a section changes only its visual place; its logical index stays 0. Printing must
        // therefore still find the order ID after the user has rearranged the columns.
        header->moveSection(header->visualIndex(0), 8);
        ordersGrid->setRow(1);
        // The model counts from 0 without the heading row, so its row 1 is grid row 2. Select
        // without Clear adds to the selection that setRow made, which gives rows 1 and 2.
        ordersGrid->selectionModel()->select(ordersGrid->model()->index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(ordersGrid->SelectedRows(), (QList<int> {1, 2}));
        printWindow = toolkit::openWindow<sales::frmOrderPrint>();
    }
    QCheckBox* option(const char* name) const { return printWindow->findChild<QCheckBox*>(QLatin1String(name)); }
    QLineEdit* qty(const char* name) const { return printWindow->findChild<QLineEdit*>(QLatin1String(name)); }
    void print() const
    {
        QTest::mouseClick(printWindow->findChild<QPushButton*>(s("btnPrint")), Qt::LeftButton);
        // Deferred deletes are not run by the click itself. Flushing them makes sure a closed
        // window is really gone before a test looks for it or opens another; printWindow must not
        // be used after that.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    sales::frmOrderNavigator* navigator = nullptr;
    grid::FlexGrid* ordersGrid = nullptr;
    sales::frmOrderPrint* printWindow = nullptr;
    qint64 first = 0, second = 0, unselected = 0;
};

TEST_P(OrderPrintTest, EachDocumentForEverySelectedOrderInTurn)
{
    EXPECT_EQ(printWindow->windowTitle(), s("Print Selection"));
    EXPECT_FALSE(option("chkBCLabels")->isVisibleTo(printWindow));
    option("chkSalesOrder")->setChecked(true);
    option("chkAcknowledgement")->setChecked(true);
    option("chkPickTicket")->setChecked(true);
    // The acknowledgement quantity is left as the window opened with it, and 1 copy is expected.
    qty("txtSalesOrderQty")->setText(s("2"));
    qty("txtPickTicketQty")->setText(s("3"));
    print();
    const QString a = QString::number(first);
    const QString b = QString::number(second);
    ASSERT_EQ(documents.calls.size(), 6u);
    // The calls go document by document, and within each by order: both sales orders, both
    // acknowledgements, then both pick tickets. An acknowledgement is the same call as a sales
    // order with a heading as last argument. Copies are argument 1 there but argument 2 for a pick
    // ticket.
    const std::vector<std::pair<QString, QVariantList>> expected = {
        {s("PrintSalesOrder"), {a, 2, false, QString()}},
        {s("PrintSalesOrder"), {b, 2, false, QString()}},
        {s("PrintSalesOrder"), {a, 1, false, s("ACKNOWLEDGEMENT")}},
        {s("PrintSalesOrder"), {b, 1, false, s("ACKNOWLEDGEMENT")}},
        {s("PrintPickTicket"), {a, false, 3}},
        {s("PrintPickTicket"), {b, false, 3}},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(documents.calls[i].operation, expected[i].first) << i;
        EXPECT_EQ(documents.calls[i].args, expected[i].second) << i;
    }
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderPrint>(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_P(OrderPrintTest, QuantitiesEmptyOrRefused)
{
    // Set after SetUp has opened the window, so the test also shows that the value is taken when
    // printing.
    MainMod::g_SalesOrderPrintQty = 4;
    option("chkSalesOrder")->setChecked(true);
    option("chkAcknowledgement")->setChecked(true);
    option("chkPickTicket")->setChecked(true);
    qty("txtSalesOrderQty")->clear();
    qty("txtAcknowledgementQty")->setText(s("2"));
    qty("txtPickTicketQty")->clear();
    print();
    ASSERT_EQ(documents.calls.size(), 6u);
    // With two orders selected, calls 0 and 1 are sales orders, 2 and 3 acknowledgements, 4 and 5
    // pick tickets.
    EXPECT_EQ(documents.calls[0].args.at(1), 4) << "the user's sales order copies";
    EXPECT_EQ(documents.calls[1].args.at(1), 4);
    EXPECT_EQ(documents.calls[2].args.at(1), 2);
    EXPECT_EQ(documents.calls[4].args.at(2), 1) << "an empty pick ticket quantity is 1";

    // Each box read as every number box is; what is no whole number of 1 or more is refused
    // before anything prints, and the window stays open with the box as typed.
    const struct {
        const char* text;
        int copies;           // 0: refused
        const char* message;  // the refusal
    } typed[] = {{"1,000", 1000, nullptr},
                 {" 3 ", 3, nullptr},
                 {"4.0", 4, nullptr},
                 {"2,5", 0, "Print quantity must be greater than 0."},
                 {"$2", 0, "Print quantity must be greater than 0."},
                 {"0", 0, "Print quantity must be greater than 0."},
                 {"2.5", 0, "Sales Order Qty must be a whole number."}};
    // A comma passes as a thousands separator, so 1,000 is 1000 copies, but 2,5 is refused with
    // the same message as 0. 4.0 counts as whole, whereas 2.5 is a number above 0 and gets the
    // other message.
    for (const auto& c : typed) {
        SCOPED_TRACE(c.text);
        documents.calls.clear();
        messages.clear();
        // The window from the pass before is closed by now, either by printing or by the Unload
        // below, so each text starts in a new one.
        printWindow = toolkit::openWindow<sales::frmOrderPrint>();
        option("chkSalesOrder")->setChecked(true);
        option("chkAcknowledgement")->setChecked(false);
        option("chkPickTicket")->setChecked(false);
        qty("txtSalesOrderQty")->setText(s(c.text));
        print();
        if (c.copies) {
            // One call for each of the two selected orders, as only the sales order is ticked.
            ASSERT_EQ(documents.calls.size(), 2u);
            EXPECT_EQ(documents.calls[0].args.at(1), c.copies);
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_TRUE(documents.calls.empty());
            testsupport::expectOneMessage(messages, s(c.message), s("Invalid Entry"), toolkit::Icon::Exclamation);
            ASSERT_EQ(toolkit::findWindow<sales::frmOrderPrint>(), printWindow);
            EXPECT_EQ(qty("txtSalesOrderQty")->text(), s(c.text));
            // A refusal leaves the window open, so it is closed here for the next pass.
            printWindow->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_P(OrderPrintTest, NothingPrintsWithoutTheNavigatorOrASelection)
{
    navigator->Unload();
    // The navigator has to be destroyed, not just closed, before printing looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    option("chkSalesOrder")->setChecked(true);
    print();
    EXPECT_TRUE(documents.calls.empty());
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderPrint>(), nullptr);

    // The navigator open again, but no row current.
    navigator = toolkit::openWindow<sales::frmOrderNavigator>();
    // Find is not pressed this time, so the new navigator has no order selected.
    printWindow = toolkit::openWindow<sales::frmOrderPrint>();
    option("chkPickTicket")->setChecked(true);
    print();
    EXPECT_TRUE(documents.calls.empty());
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderPrint>(), nullptr);

    // Nothing ticked: the window closes all the same.
    printWindow = toolkit::openWindow<sales::frmOrderPrint>();
    // Leaves through Cancel, so print() with its flush of deferred deletes is not used here.
    QTest::mouseClick(printWindow->findChild<QPushButton*>(s("btnCancel")), Qt::LeftButton);
    EXPECT_EQ(toolkit::findWindow<sales::frmOrderPrint>(), nullptr);
}

// TEST_P only defines the tests; this line makes them run, once for each database engine.
INSTANTIATE_DB_TEST(OrderPrintTest);
