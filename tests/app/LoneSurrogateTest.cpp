// Half of a character: a character beyond the basic set is typed as a pair of UTF-16
// surrogates, and a box may hold one half alone (pasted, or left by an input method). Neither
// engine stores such a text as it is: SQLite joins a lone first half with the character after
// it into another character, PostgreSQL's driver writes "?". Whatever the box of the customer,
// vendor, company, item, order, purchase order and shipment windows (their lines included), the
// save refuses it as it refuses a NUL: the message before any transaction or writer lock,
// nothing written, on both engines. A whole pair is stored exactly as typed.
#include "app/frmCompanyInfo.h"
#include "inventory/frmItemEntry.h"
#include "parties/frmCustomerEntry.h"
#include "parties/frmVendorEntry.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "sales/frmOrderEntry.h"
#include "shipping/frmShipmentEntry.h"
#include "grid/FlexGrid.h"
#include "support/DocumentRecorder.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"
#include "toolkit/IdCombo.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace lonesurrogatetest {

using testsupport::s;

const QString kRefusal = s("A text holds a character that is only half of a pair (a lone UTF-16 surrogate), which cannot "
                           "be stored. Type the text again.");

// The ways a half stands alone, taken in turn by the boxes of a window.
QString withLoneHalf(int kind)
{
    switch (kind % 4) {
    case 0: return s("ab") + QChar(char16_t(0xD800)) + s("cd");  // a first half before an ordinary character
    case 1: return s("ab") + QChar(char16_t(0xD83D));            // a first half at the end
    case 2: return QChar(char16_t(0xDE00)) + s("cd");            // a second half at the start
    default: return s("a") + QChar(char16_t(0xDC00)) + s("b");   // a second half in the middle
    }
}

// A text of whole pairs, a different one for each box: a character beyond the basic set and a
// letter.
QString withWholePair(int box)
{
    const char32_t beyond = box % 2 == 0 ? U'\U0001F600' : U'\U00010063';
    return QString::fromUcs4(&beyond, 1) + QChar(char16_t(u'a' + box % 26));
}

// One box of a window: its control and the column its text is stored in. A line's box is the
// line editor's: the editor is readied, the box typed into, and the line added.
struct Box {
    const char* control;
    const char* column;
    bool line = false;
};

class LoneSurrogateTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        signIn(addUser(s("boss"), s("Admin")), s("boss"), s("Admin"));
        db::exec(conn(), s("INSERT INTO State (State) VALUES ('TX')"));
        db::exec(conn(), s("INSERT INTO ShipMethod (Name) VALUES ('UPS')"));
        terms = insertRow(s("Term"), {{"Name", s("Net 30")}, {"DueDays", 30}});
        rep = insertRow(s("User"), {{"Name", s("Amy Rep")}, {"Username", s("amy")}, {"Type", s("User")},
                                    {"SalesRep", 1}, {"Inactive", 0}});
        customer = insertRow(s("Customer"), {{"Name", s("Alpha Inc")}, {"TermsID", terms}, {"SalesRepID", rep},
                                             {"Inactive", 0}});
        vendor = insertRow(s("Vendor"), {{"Name", s("Acme Supply")}, {"Inactive", 0}});
        location = insertRow(s("Location"), {{"Name", s("Main")}});
        chair = insertRow(s("Item"), {{"Name", s("Chair")}, {"Inactive", 0}, {"Vendor", s("Acme Supply")}});
        desk = insertRow(s("Item"), {{"Name", s("Desk")}, {"Inactive", 0}, {"Vendor", s("Acme Supply")}});
        for (const auto& [item, part] : {std::pair {chair, "C-1"}, std::pair {desk, "D-1"}})
            insertKeyless(s("ItemVendor"), {{"ItemID", item}, {"VendorID", vendor}, {"VendorPartNumber", s(part)},
                                            {"Cost", 2}, {"Preferred", 1}});
        order = insertRow(s("Orders"), {{"CustomerID", customer}, {"Status", s("Open")}, {"OrderDate", QDate(2025, 3, 4)},
                                        {"TermsID", terms}, {"SalesRepID", rep}, {"ShipMethod", s("UPS")},
                                        {"LocationID", location}});
        insertKeyless(s("OrderItems"), {{"OrderID", order}, {"Row", 1}, {"ItemID", chair}, {"ItemName", s("Chair")},
                                        {"Quantity", 5}, {"Shipped", 0}, {"PriceEach", 10}, {"PriceExt", 50},
                                        {"Status", s("Entered")}});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }

    // How each window is driven: opened and filled so that its save takes it, a box typed
    // into, a line added from the line editor, saved.
    struct Window {
        const char* name;
        std::function<QWidget*()> open;
        QList<Box> boxes;
        std::function<void(QWidget*)> beginLine;  // the line editor readied for a line's box
        std::function<void(QWidget*)> endLine;    // the line added to the document
        const char* button;
        const char* header;  // the stored row: a statement with the column as %1
        const char* lines;   // the stored line the line boxes went into
        const char* rows;    // the count of the rows a save adds
    };

    template <class T>
    static T* control(QWidget* w, const char* name)
    {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void type(QWidget* w, const char* name, const QString& text)
    {
        if (auto* memo = w->findChild<QPlainTextEdit*>(QLatin1String(name)))
            memo->setPlainText(text);
        else if (QLineEdit* box = control<QLineEdit>(w, name))
            box->setText(text);
    }
    static void pick(QWidget* w, const char* list, const QString& entry)
    {
        ASSERT_TRUE(control<toolkit::IdCombo>(w, list)->selectText(entry)) << list << " " << entry.toStdString();
    }
    static void click(QWidget* w, const char* button)
    {
        QTest::mouseClick(control<QPushButton>(w, button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Moves the focus into a list and out again, as the user's Tab does.
    static void visit(QWidget* list, QWidget* next)
    {
        list->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    QList<Window> windows()
    {
        const auto orderLine = [](QWidget* w) {
            pick(w, "cmbItem", s("Chair"));
            type(w, "txtQty", s("1"));
            type(w, "txtPriceEach", s("10"));
        };
        // The item chosen and its list left fill the line editor, the vendor's part number too.
        // An item is on one line of a purchase order only: the line boxes go on a second.
        const auto purchaseLine = [](QWidget* w, const char* item) {
            pick(w, "cmbItem", s(item));
            visit(control<toolkit::IdCombo>(w, "cmbItem"), control<QLineEdit>(w, "txtQty"));
            type(w, "txtQty", s("2"));
            type(w, "txtPriceEach", s("3"));
        };
        const auto insert = [](QWidget* w) { click(w, "btnInsert"); };
        return {
            {"customer",
             [] {
                 auto* w = toolkit::openWindow<parties::frmCustomerEntry>();
                 type(w, "txtName", s("New Co"));
                 pick(w, "cmbTerms", s("Net 30"));
                 return w;
             },
             {{"txtName", "Name"},         {"txtAddress1", "Address1"},     {"txtAddress2", "Address2"},
              {"txtCity", "City"},         {"txtZip", "Zip"},               {"txtContact", "Contact"},
              {"txtPhone1", "Phone1"},     {"txtPhone2", "Phone2"},         {"txtCell", "Cell"},
              {"txtFax", "Fax"},           {"txtEmail", "Email"},           {"txtShipTo", "ShipTo"},
              {"txtShipAddress1", "ShipAddress1"}, {"txtShipAddress2", "ShipAddress2"}, {"txtShipCity", "ShipCity"},
              {"txtShipZip", "ShipZip"},   {"txtShipContact", "ShipContact"}, {"txtShipPhone1", "ShipPhone1"},
              {"txtShipPhone2", "ShipPhone2"}, {"txtShipCell", "ShipCell"}, {"txtShipFax", "ShipFax"},
              {"txtShipEmail", "ShipEmail"}, {"txtTaxID", "TaxID"},         {"txtNotes", "Notes"}},
             {}, {}, "btnSave", "SELECT %1 FROM Customer ORDER BY ID DESC LIMIT 1", nullptr, "SELECT COUNT(*) FROM Customer"},
            {"vendor",
             [] {
                 auto* w = toolkit::openWindow<parties::frmVendorEntry>();
                 type(w, "txtName", s("New Parts"));
                 return w;
             },
             {{"txtName", "Name"},       {"txtAddress1", "Address1"}, {"txtAddress2", "Address2"}, {"txtCity", "City"},
              {"txtZip", "Zip"},         {"txtCountry", "Country"},   {"txtContact", "Contact"},   {"txtPhone1", "Phone1"},
              {"txtPhone2", "Phone2"},   {"txtCell", "Cell"},         {"txtFax", "Fax"},           {"txtEmail", "Email"},
              {"txtWebsite", "Website"}, {"txtNotes", "Notes"}},
             {}, {}, "btnSave", "SELECT %1 FROM Vendor ORDER BY ID DESC LIMIT 1", nullptr, "SELECT COUNT(*) FROM Vendor"},
            {"company settings",
             [] {
                 auto* w = toolkit::openWindow<app::frmCompanyInfo>();
                 type(w, "txtCompany", s("Acme"));
                 for (const char* quantity : {"txtKeyPressDelay", "txtSalesOrderPrintQty", "txtInvoicePrintQty",
                                              "txtPackingSlipPrintQty", "txtPickTicketPrintQty"})
                     type(w, quantity, s("1"));
                 return w;
             },
             {{"txtCompany", "Name"}, {"txtAddress1", "Address1"}, {"txtAddress2", "Address2"}, {"txtCity", "City"},
              {"txtZip", "Zip"},      {"txtPhone", "Phone"},       {"txtFax", "Fax"},           {"txtEmail", "Email"},
              {"txtWebsite", "Website"}, {"txtTaxID", "TaxID"}},
             {}, {}, "btnSave", "SELECT %1 FROM Company ORDER BY ID LIMIT 1", nullptr, "SELECT COUNT(*) FROM Company"},
            {"item",
             [] {
                 auto* w = toolkit::openWindow<inventory::frmItemEntry>();
                 type(w, "txtItem", s("Table"));
                 return w;
             },
             {{"txtItem", "Name"},        {"txtDescription", "Description"}, {"txtVendorPartNumber", "VendorPartNumber"},
              {"txtWidth", "Width"},      {"txtHeight", "Height"},           {"txtDepth", "Depth"},
              {"txtBinLocation", "BinLocation"}, {"txtVendorPart", "VendorPartNumber", true}},
             [](QWidget* w) {
                 pick(w, "cmbVendor", s("Acme Supply"));
                 type(w, "txtVendorCost", s("1"));
             },
             [](QWidget* w) { click(w, "btnAddVendor"); },
             "btnSave", "SELECT %1 FROM Item ORDER BY ID DESC LIMIT 1",
             "SELECT %1 FROM ItemVendor ORDER BY ItemID DESC LIMIT 1", "SELECT COUNT(*) FROM Item"},
            {"order",
             [orderLine] {
                 auto* w = toolkit::openWindow<sales::frmOrderEntry>();
                 pick(w, "cmbCustomer", s("Alpha Inc"));
                 pick(w, "cmbShipMethod", s("UPS"));
                 orderLine(w);
                 click(w, "btnInsert");
                 return w;
             },
             {{"txtOrderNumber", "OrderNumber"}, {"txtMemo", "Memo"},
              {"txtBillTo", "BillTo"},           {"txtBillAddress1", "BillToAddress1"},
              {"txtBillAddress2", "BillToAddress2"}, {"txtBillCity", "BillToCity"},
              {"txtBillZip", "BillToZip"},       {"txtBillContact", "BillToContact"},
              {"txtBillPhone1", "BillToPhone1"}, {"txtBillPhone2", "BillToPhone2"},
              {"txtBillCell", "BillToCell"},     {"txtBillFax", "BillToFax"},
              {"txtBillEmail", "BillToEmail"},   {"txtShipTo", "ShipTo"},
              {"txtShipAddress1", "ShipToAddress1"}, {"txtShipAddress2", "ShipToAddress2"},
              {"txtShipCity", "ShipToCity"},     {"txtShipZip", "ShipToZip"},
              {"txtShipContact", "ShipToContact"}, {"txtShipPhone1", "ShipToPhone1"},
              {"txtShipPhone2", "ShipToPhone2"}, {"txtShipCell", "ShipToCell"},
              {"txtShipFax", "ShipToFax"},       {"txtShipEmail", "ShipToEmail"},
              {"txtDescription", "ItemDescription", true}, {"txtPOLineItem", "PONumber", true},
              {"txtJobNumber", "JobNumber", true}},
             orderLine, insert, "btnSave", "SELECT %1 FROM Orders ORDER BY ID DESC LIMIT 1",
             "SELECT %1 FROM OrderItems ORDER BY OrderID DESC, Row DESC LIMIT 1", "SELECT COUNT(*) FROM Orders"},
            {"purchase order",
             [purchaseLine] {
                 auto* w = toolkit::openWindow<purchasing::frmPurchaseOrderEntry>();
                 pick(w, "cmbVendor", s("Acme Supply"));
                 pick(w, "cmbLocation", s("Main"));
                 purchaseLine(w, "Chair");
                 click(w, "btnInsert");
                 return w;
             },
             {{"txtETA", "ETA"},           {"txtTrackNumber", "TrackNumber"}, {"txtAddress1", "ShipToAddress1"},
              {"txtAddress2", "ShipToAddress2"}, {"txtCity", "ShipToCity"},   {"txtZip", "ShipToZip"},
              {"txtMemo", "Memo"},         {"txtVendorPartNumber", "VendorPartNumber", true}},
             [purchaseLine](QWidget* w) { purchaseLine(w, "Desk"); }, insert, "btnSave", "SELECT %1 FROM PurchaseOrder ORDER BY ID DESC LIMIT 1",
             "SELECT %1 FROM PurchaseOrderItems ORDER BY POID DESC, Row DESC LIMIT 1", "SELECT COUNT(*) FROM PurchaseOrder"},
            {"shipment",
             [this] {
                 auto* w = shipping::frmShipmentEntry::NewShipment(order);
                 auto* g = control<grid::FlexGrid>(w, "vsfgItems");
                 g->setFocus();
                 g->setRow(1);
                 g->setCol(5);  // This Shipment
                 QTest::keyClick(g, Qt::Key_F2);
                 if (auto* editor = g->viewport()->findChild<QLineEdit*>()) {
                     editor->setText(s("1"));
                     QTest::keyClick(editor, Qt::Key_Return);
                 }
                 QCoreApplication::processEvents();
                 return w;
             },
             {{"txtTrackNumber", "TrackNumber"}, {"txtShipTo", "ShipTo"},     {"txtShipAddress1", "ShipToAddress1"},
              {"txtShipAddress2", "ShipToAddress2"}, {"txtShipCity", "ShipToCity"}, {"txtShipZip", "ShipToZip"},
              {"txtMemo", "Memo"}},
             {}, {}, "btnSave", "SELECT %1 FROM Shipment ORDER BY ID DESC LIMIT 1", nullptr, "SELECT COUNT(*) FROM Shipment"},
        };
    }

    testsupport::MessageRecorder messages;
    DocumentRecorder documents;
    qint64 terms = 0, rep = 0, customer = 0, vendor = 0, location = 0, chair = 0, desk = 0, order = 0;
};

TEST_P(LoneSurrogateTest, EveryBoxRefusesHalfAPairBeforeTheWriterLock)
{
    for (const Window& window : windows()) {
        int kind = 0;
        for (const Box& box : window.boxes) {
            const QString typed = withLoneHalf(kind++);
            SCOPED_TRACE(std::string(window.name) + " window, " + box.control + ", kind " + std::to_string(kind - 1));
            QWidget* w = window.open();
            ASSERT_TRUE(w);
            const qint64 before = db::toId(db::scalar(conn(), QLatin1String(window.rows)));
            if (box.line)
                window.beginLine(w);
            type(w, box.control, typed);
            if (box.line)
                window.endLine(w);
            messages.clear();
            // The statements the refused save runs: none that begins a transaction or takes
            // the writer lock.
            QStringList locking;
            const db::StatementHook previous = db::setStatementHook([&locking](const QString& sql) {
                if (sql.startsWith(s("BEGIN"), Qt::CaseInsensitive) || sql.contains(s("pg_advisory"), Qt::CaseInsensitive))
                    locking << sql;
            });
            click(w, window.button);
            db::setStatementHook(previous);
            ASSERT_EQ(messages.count(), 1) << (messages.empty() ? std::string() : messages.last().text.toStdString());
            EXPECT_EQ(messages.last().text, kRefusal);
            EXPECT_EQ(messages.last().title, s("Invalid Entry"));
            EXPECT_EQ(locking, QStringList()) << "refused before the writer lock";
            EXPECT_EQ(db::toId(db::scalar(conn(), QLatin1String(window.rows))), before) << "nothing written";
            if (auto* memo = w->findChild<QPlainTextEdit*>(QLatin1String(box.control))) {
                EXPECT_EQ(memo->toPlainText(), typed) << "the box keeps what was typed";
            } else if (!box.line) {
                EXPECT_EQ(control<QLineEdit>(w, box.control)->text(), typed) << "the box keeps what was typed";
            }
            toolkit::closeAllWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(documents.calls.empty());
}

TEST_P(LoneSurrogateTest, EveryBoxStoresWholePairsAsTyped)
{
    for (const Window& window : windows()) {
        SCOPED_TRACE(std::string(window.name) + " window");
        QWidget* w = window.open();
        ASSERT_TRUE(w);
        bool line = false;
        for (const Box& box : window.boxes)
            line = line || box.line;
        if (line)
            window.beginLine(w);
        int n = 0;
        for (const Box& box : window.boxes)
            type(w, box.control, withWholePair(n++));
        if (line)
            window.endLine(w);
        messages.clear();
        click(w, window.button);
        for (const testsupport::RecordedMessage& m : messages.messages())
            EXPECT_NE(m.title, s("Invalid Entry")) << m.text.toStdString();
        n = 0;
        for (const Box& box : window.boxes) {
            SCOPED_TRACE(box.control);
            const char* stored = box.line ? window.lines : window.header;
            EXPECT_EQ(db::toText(db::scalar(conn(), QLatin1String(stored).arg(QLatin1String(box.column)))),
                      withWholePair(n++));
        }
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_DB_TEST(LoneSurrogateTest);

}  // namespace lonesurrogatetest
