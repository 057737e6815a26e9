// A NUL character typed or pasted into a box: whatever the window, the text is refused before
// it reaches the database, the user is told why, and nothing is written, on both engines. A
// save refuses it before it opens its transaction: no writer lock is taken for it.
#include "app/frmCompanyInfo.h"
#include "app/frmUserEntry.h"
#include "inventory/frmItemNavigator.h"
#include "parties/frmCustomerEntry.h"
#include "parties/frmTermsEntry.h"
#include "parties/frmLocationEntry.h"
#include "parties/frmShipMethodEntry.h"
#include "parties/frmVendorEntry.h"
#include "reports/ReportTestSupport.h"
#include "reports/frmCustomerStatementReport.h"
#include "sales/frmOrderNavigator.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"
#include "toolkit/IdCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using testsupport::s;

namespace {

// Looked for within the message rather than compared with all of it, so a window may add words of
// its own, such as the name of the box.
const QString kRefusal = s("A text holds an invisible NUL character (code 0), which the database cannot take.");

class NulCharacterTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip in the base SetUp only ends that function. Without this return, the sign-in below
        // would go on without a database to work on.
        if (IsSkipped())
            return;
        // The signed-in user is a row in the User table too, which is why the user case below
        // counts only rows named Zed.
        signIn(addUser(s("boss"), s("Admin")), s("boss"), s("Admin"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }
    qint64 count(const char* sql) const { return db::toId(db::scalar(conn(), QLatin1String(sql))); }
};

}  // namespace

TEST_P(NulCharacterTest, ABoxHoldingANulIsRefusedWithAMessageAndNothingWritten)
{
    // The NUL stands in the middle, with text on both sides. Code that read this as a C string
    // would stop at "Gr" and could store the shortened text unnoticed.
    const QString nul = s("Gr") + QChar(0) + s("ound");
    // The customer case needs a term to pick. As this row is there from the start, the terms case
    // counts only the name Net 45.
    db::exec(conn(), s("INSERT INTO Term (Name, DueDays) VALUES ('Net 30', 30)"));
    // Combos are tried first, then plain boxes, so the table can name either kind. A wrong name
    // fails the test instead of leaving the box empty and the case meaningless.
    const auto type = [](QWidget* w, const char* name, const QString& text) {
        if (auto* combo = w->findChild<QComboBox*>(QLatin1String(name)))
            combo->setEditText(text);
        else if (auto* box = w->findChild<QLineEdit*>(QLatin1String(name)))
            box->setText(text);
        else
            ADD_FAILURE() << "no box " << name;
    };
    const auto pick = [](QWidget* w, const char* name, const char* entry) {
        // The assertion leaves only this lambda, not the whole test, so the case goes on after a
        // failed pick and reports that too.
        ASSERT_TRUE(w->findChild<toolkit::IdCombo*>(QLatin1String(name))->selectText(QLatin1String(entry))) << entry;
    };
    // Each row opens a window, fills what a save needs, puts the NUL in one box and presses one
    // button. The last three rows search or print instead of saving, so they have no count to
    // check.
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> fill;  // what else a save requires
        const char* box;
        const char* button;
        const char* written;  // the rows a save would have added
    } cases[] = {
        {"one-list window", [] { return toolkit::openWindow<parties::frmShipMethodEntry>(); }, {}, "cmbName", "btnSave",
         "SELECT COUNT(*) FROM ShipMethod"},
        {"vendor", [] { return toolkit::openWindow<parties::frmVendorEntry>(); }, [&](QWidget* w) { type(w, "txtName", s("Acme")); },
         "txtCity", "btnSave", "SELECT COUNT(*) FROM Vendor"},
        {"location", [] { return toolkit::openWindow<parties::frmLocationEntry>(); }, {}, "txtName", "btnSave",
         "SELECT COUNT(*) FROM Location"},
        {"customer", [] { return toolkit::openWindow<parties::frmCustomerEntry>(); },
         [&](QWidget* w) {
             // Name and terms are valid, so the NUL in the address is the only thing left to
             // refuse. Otherwise a message about a missing entry could come first.
             type(w, "txtName", s("Acme"));
             pick(w, "cmbTerms", "Net 30");
         },
         "txtAddress1", "btnSave", "SELECT COUNT(*) FROM Customer"},
        {"terms", [] { return toolkit::openWindow<parties::frmTermsEntry>(); },
         [&](QWidget* w) {
             type(w, "txtName", s("Net 45"));
             type(w, "txtDueDays", s("45"));
         },
         "txtDescription", "btnSave", "SELECT COUNT(*) FROM Term WHERE Name = 'Net 45'"},
        {"user", [] { return toolkit::openWindow<app::frmUserEntry>(); },
         [&](QWidget* w) {
             type(w, "txtName", s("Zed"));
             pick(w, "cmbType", "User");
         },
         "txtAddress1", "btnSave", "SELECT COUNT(*) FROM \"User\" WHERE Name = 'Zed'"},
        {"company settings", [] { return toolkit::openWindow<app::frmCompanyInfo>(); },
         [&](QWidget* w) {
             type(w, "txtCompany", s("Acme"));
             // The delay and the four print quantities must be filled as well; 1 is the smallest
             // quantity the settings take.
             for (const char* quantity : {"txtKeyPressDelay", "txtSalesOrderPrintQty", "txtInvoicePrintQty",
                                          "txtPackingSlipPrintQty", "txtPickTicketPrintQty"})
                 type(w, quantity, s("1"));
         },
         "txtCity", "btnSave", "SELECT COUNT(*) FROM Company"},
        {"item navigator", [] { return toolkit::openWindow<inventory::frmItemNavigator>(); }, {}, "txtPartNumber", "btnFind", nullptr},
        {"order navigator", [] { return toolkit::openWindow<sales::frmOrderNavigator>(); }, {}, "txtOrderNumber", "btnFind", nullptr},
        {"statements", [] { return toolkit::openWindow<reports::frmCustomerStatementReport>(); }, {}, "cmbCustomer", "btnOK", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // A new recorder for each window, so the single message expected below belongs to this
        // case alone.
        testsupport::MessageRecorder messages;
        QWidget* w = c.open();
        ASSERT_TRUE(w);
        if (c.fill)
            c.fill(w);
        // The NUL goes in after the other boxes, so nothing filled in later can replace it.
        type(w, c.box, nul);
        // The statements the refused save runs: none that begins a transaction or takes the
        // writer lock.
        QStringList locking;
        // The hook is set only now, so what the window ran while opening and filling does not
        // count. The prefix also catches longer forms such as BEGIN IMMEDIATE, and pg_advisory the
        // advisory lock functions of PostgreSQL.
        const db::StatementHook previous = db::setStatementHook([&locking](const QString& sql) {
            if (sql.startsWith(s("BEGIN"), Qt::CaseInsensitive) || sql.contains(s("pg_advisory"), Qt::CaseInsensitive))
                locking << sql;
        });
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        // The hook refers to the local list, so it is taken out before any assertion can leave the
        // function and end that list.
        db::setStatementHook(previous);
        // Exactly one message: the user is told once. The test stops here otherwise, because
        // last() below needs a message to return.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.contains(kRefusal)) << messages.last().text.toStdString();
        if (c.written) {
            EXPECT_EQ(count(c.written), 0);
            EXPECT_EQ(locking, QStringList()) << "refused before the writer lock";
        }
        // For the statements window, this is the sign that no report was produced from the refused
        // text.
        EXPECT_EQ(reporttest::viewer(), nullptr);
        toolkit::closeAllWindows();
    }
}

INSTANTIATE_DB_TEST(NulCharacterTest);
