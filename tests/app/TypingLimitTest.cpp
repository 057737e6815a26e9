// The text boxes of the company settings and document windows stop typing at the width of the
// column they are saved to, so that what a box takes and what a save's width check allows
// cannot disagree; the company's hidden footers are cut at their columns' widths.
#include "app/frmCompanyInfo.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "sales/frmOrderEntry.h"
#include "schema/Schema.h"
#include "shipping/frmShipmentEntry.h"
#include "support/WindowTest.h"
#include "toolkit/EntryWindow.h"

#include <QLineEdit>

#include <functional>

namespace {

// Opens entry windows one after another, finds their line edits by object name, and compares what
// a box takes with the width the schema gives the column paired with it. A visible box is asked
// for its typing limit, while a hidden one is handed text and must cut it itself. The order window
// has two rows because its boxes are saved to two tables, Orders and OrderItems.
class TypingLimitTest : public testsupport::WindowTest {};

TEST_P(TypingLimitTest, EachBoxTakesItsColumnsWidth)
{
    // The test signs nobody in and grants nothing; this user type is all it sets before the
    // windows open.
    MainMod::g_UserType = QStringLiteral("Admin");
    // The window text is just a label for failure output. The opener is a function, so a window is
    // created when its row's turn comes and not while the table is built.
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        QList<std::pair<const char*, const char*>> boxes;  // box name, column
        const char* table;
    } windows[] = {
        {"company settings", [] { return toolkit::openWindow<app::frmCompanyInfo>(); },
         {{"txtCompany", "Name"},
          {"txtAddress1", "Address1"},
          {"txtAddress2", "Address2"},
          {"txtCity", "City"},
          {"txtZip", "Zip"},
          {"txtEmail", "Email"},
          {"txtWebsite", "Website"},
          {"txtTaxID", "TaxID"},
          {"txtSalesOrderFooter", "SalesOrderFooter"},
          {"txtInvoiceFooter", "InvoiceFooter"},
          {"txtPackingSlipFooter", "PackingSlipFooter"},
          {"txtAcknowledgementFooter", "AcknowledgementFooter"}},
         "Company"},
        {"order", [] { return toolkit::openWindow<sales::frmOrderEntry>(); },
         {{"txtMemo", "Memo"},
          {"txtBillPhone2", "BillToPhone2"},
          {"txtBillCell", "BillToCell"},
          {"txtBillEmail", "BillToEmail"},
          {"txtShipPhone2", "ShipToPhone2"},
          {"txtShipCell", "ShipToCell"},
          {"txtShipEmail", "ShipToEmail"}},
         "Orders"},
        {"order line", [] { return toolkit::openWindow<sales::frmOrderEntry>(); },
         {{"txtDescription", "ItemDescription"}, {"txtPOLineItem", "PONumber"}, {"txtJobNumber", "JobNumber"}},
         "OrderItems"},
        {"shipment", [] { return toolkit::openWindow<shipping::frmShipmentEntry>(); },
         {{"txtTrackNumber", "TrackNumber"},
          {"txtShipTo", "ShipTo"},
          {"txtShipAddress1", "ShipToAddress1"},
          {"txtShipAddress2", "ShipToAddress2"},
          {"txtShipCity", "ShipToCity"},
          {"txtShipZip", "ShipToZip"},
          {"txtBillTo", "BillTo"},
          {"txtBillAddress1", "BillToAddress1"},
          {"txtBillAddress2", "BillToAddress2"},
          {"txtBillCity", "BillToCity"},
          {"txtBillZip", "BillToZip"}},
         "Shipment"},
        {"purchase order", [] { return toolkit::openWindow<purchasing::frmPurchaseOrderEntry>(); },
         {{"txtETA", "ETA"},
          {"txtTrackNumber", "TrackNumber"},
          {"txtAddress1", "ShipToAddress1"},
          {"txtAddress2", "ShipToAddress2"},
          {"txtCity", "ShipToCity"},
          {"txtZip", "ShipToZip"}},
         "PurchaseOrder"},
    };
    for (const auto& w : windows) {
        QWidget* window = w.open();
        ASSERT_TRUE(window) << w.window;
        const schema::Table* table = schema::findTable(QLatin1String(w.table));
        ASSERT_TRUE(table) << w.table;
        for (const auto& [name, columnName] : w.boxes) {
            SCOPED_TRACE(QStringLiteral("%1 window, %2").arg(QLatin1String(w.window), QLatin1String(name)).toStdString());
            const auto* box = window->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_TRUE(box);
            const schema::Column* column = table->column(QLatin1String(columnName));
            ASSERT_TRUE(column) << w.table << "." << columnName;
            // The hidden branch builds width - 1 letters, so a width of 0 would ask for a negative
            // length.
            ASSERT_GT(column->width, 0) << "a text column of a fixed width";
            // A hidden box the user never types into cuts what it carries, in characters as the
            // width check counts them, a character beyond the 16-bit range whole; the others
            // stop typing.
            if (box->isHidden()) {
                // This character takes two 16-bit units in a QString but counts as one. For a
                // width of 50, the kept text is 49 letters plus this one: 50 characters in 51
                // units, which must pass uncut.
                const QString beyond = QString::fromUcs4(U"\U0001F600");
                const QString kept = QString(column->width - 1, QLatin1Char('x')) + beyond;
                // Both pointers name the same box, so text set through this one is read back
                // through the const one.
                auto* carried = const_cast<QLineEdit*>(box);
                carried->setText(kept);
                EXPECT_EQ(box->text(), kept);
                // One character over the width: the second wide character must vanish whole, with
                // no half of its pair left behind.
                carried->setText(kept + beyond);
                EXPECT_EQ(box->text(), kept);
            } else {
                EXPECT_EQ(toolkit::typingLimit(box), column->width);
            }
        }
        // The row's window pointer is not used after this call.
        toolkit::closeAllWindows();
    }
}

}  // namespace

INSTANTIATE_DB_TEST(TypingLimitTest);
