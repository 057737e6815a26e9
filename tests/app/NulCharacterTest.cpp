// A NUL character typed or pasted into a box: whatever the window, the text is refused before
// it reaches the database, the user is told why, and nothing is written, on both engines.
#include "inventory/frmItemNavigator.h"
#include "parties/frmLocationEntry.h"
#include "parties/frmShipMethodEntry.h"
#include "parties/frmVendorEntry.h"
#include "reports/ReportTestSupport.h"
#include "reports/frmCustomerStatementReport.h"
#include "sales/frmOrderNavigator.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using testsupport::s;

namespace {

const QString kRefusal = s("A text holds an invisible NUL character (code 0), which the database cannot take.");

class NulCharacterTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        signIn(addUser(s("boss"), s("Admin")), s("boss"), s("Admin"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell::mdiArea()));
    }
    qint64 count(const char* sql) const { return db::toId(db::scalar(conn(), QLatin1String(sql))); }
};

}  // namespace

TEST_P(NulCharacterTest, ABoxHoldingANulIsRefusedWithAMessageAndNothingWritten)
{
    const QString nul = s("Gr") + QChar(0) + s("ound");
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        const char* box;
        const char* button;
        const char* written;  // the rows a save would have added
    } cases[] = {
        {"one-list window", [] { return shell::openWindow<frmShipMethodEntry>(); }, "cmbName", "btnSave",
         "SELECT COUNT(*) FROM ShipMethod"},
        {"vendor", [] { return shell::openWindow<frmVendorEntry>(); }, "txtCity", "btnSave", "SELECT COUNT(*) FROM Vendor"},
        {"location", [] { return shell::openWindow<frmLocationEntry>(); }, "txtName", "btnSave",
         "SELECT COUNT(*) FROM Location"},
        {"item navigator", [] { return shell::openWindow<frmItemNavigator>(); }, "txtPartNumber", "btnFind", nullptr},
        {"order navigator", [] { return shell::openWindow<frmOrderNavigator>(); }, "txtOrderNumber", "btnFind", nullptr},
        {"statements", [] { return shell::openWindow<frmCustomerStatementReport>(); }, "cmbCustomer", "btnOK", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        testsupport::MessageRecorder messages;
        QWidget* w = c.open();
        ASSERT_TRUE(w);
        if (auto* combo = w->findChild<QComboBox*>(QLatin1String(c.box)))
            combo->setEditText(nul);
        else if (auto* box = w->findChild<QLineEdit*>(QLatin1String(c.box)))
            box->setText(nul);
        else
            FAIL() << "no box " << c.box;
        if (QLatin1String(c.box) == QLatin1String("txtCity"))
            w->findChild<QLineEdit*>(s("txtName"))->setText(s("Acme"));
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.contains(kRefusal)) << messages.last().text.toStdString();
        if (c.written)
            EXPECT_EQ(count(c.written), 0);
        EXPECT_EQ(reporttest::viewer(), nullptr);
        shell::closeAllWindows();
    }
}

INSTANTIATE_DB_TEST(NulCharacterTest);
