// The customer and vendor rename windows: the refusals, the rename of the customer and its
// copies in one transaction, and the customer window showing the new name, on both engines.
#include "PartyWindowFixture.h"

#include "parties/frmCustomerEntry.h"
#include "parties/frmCustomerNameChange.h"
#include "parties/frmVendorNameChange.h"

#include <QApplication>

using namespace partytest;

namespace {
// The customer-name columns a rename writes, with the customer window's table first.
const char* const kCopies[] = {"Invoice", "Orders", "Payments", "Shipment"};
}  // namespace

// Acme's name is held in the customer table, in the four tables of kCopies, in the bill-to column
// and in the price history, so a test can tell which places a rename reaches. Tests fill the
// window through prepare(), press Change, and compare allNames() with a list taken before or
// written out. The second customer "ACME " checks how names are matched, and Other must keep its
// name unless it is the one renamed.
class NameChangeTest : public PartyWindowFixture<parties::frmCustomerNameChange> {
protected:
    void seed() override
    {
        acme = insert(s("Customer"), {{"Name", "Acme"}, {"City", "Austin"}});
        acme2 = insert(s("Customer"), {{"Name", "ACME "}});  // the same name by the database's comparison
        other = insert(s("Customer"), {{"Name", "Other"}});
        for (const char* table : kCopies)
            for (const char* name : {"Acme", "Other"})
                insert(QLatin1String(table), {{"Customer", name}});
        // Runs after the loop, when the Orders rows exist, and gives each row its own customer as
        // bill-to: one Acme and one Other.
        db::exec(conn(), s("UPDATE Orders SET BillTo = Customer"));
        db::exec(conn(), s("INSERT INTO CustomerPriceHistory (Customer, ItemID) VALUES (?, ?)"), {s("Acme"), 1});
        vendor = insert(s("Vendor"), {{"Name", "Vend Co"}});
    }
    // The old name goes in through setOldName, as from a window's opener, because its box is
    // disabled. The new name is set untrimmed, so tests can see what the window does with blanks.
    void prepare(const QString& oldName, const QString& newName) const
    {
        w->setOldName(oldName);
        box("txtNewName")->setText(newName);
    }
    // Every customer name held anywhere, table by table.
    QStringList allNames() const
    {
        // The order is fixed: three customers by ID, two rows for each of the four tables, then
        // one bill-to and one price entry, 13 in all. AFailingLaterUpdateLeavesEveryNameAsItWas
        // relies on these positions.
        QStringList names;
        QSqlQuery q = db::exec(conn(), s("SELECT Name FROM Customer ORDER BY ID"));
        while (q.next())
            names << q.value(0).toString();
        for (const char* table : kCopies) {
            QSqlQuery c = db::exec(conn(), s("SELECT Customer FROM %1 ORDER BY ID").arg(QLatin1String(table)));
            while (c.next())
                names << s("%1:%2").arg(QLatin1String(table), c.value(0).toString());
        }
        // MIN picks Acme from Acme and Other. Had the rename reached this column, the smallest of
        // Other and Zenith would be Other, so the entry would still change.
        names << s("BillTo:") + db::scalar(conn(), s("SELECT MIN(BillTo) FROM Orders")).toString();
        names << s("Prices:") + db::scalar(conn(), s("SELECT Customer FROM CustomerPriceHistory")).toString();
        return names;
    }

    qint64 acme = 0, acme2 = 0, other = 0, vendor = 0;
};

TEST_P(NameChangeTest, TheFormHasADisabledOldNameThatTheOpenerFills)
{
    EXPECT_EQ(w->windowTitle(), s("Change Customer Name"));
    EXPECT_FALSE(box("txtOldName")->isEnabled());
    EXPECT_EQ(box("txtOldName")->text(), QString());
    w->setOldName(s("Acme"));
    EXPECT_EQ(box("txtOldName")->text(), s("Acme"));
    EXPECT_EQ(control<QPushButton>("btnChange")->text(), s("Change"));
    box("txtNewName")->setText(s("Typed"));
    box("txtNewName")->setFocus();
    // Lets queued events run first, so that any selecting of the text on focus is finished before
    // it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(box("txtNewName")->selectedText(), s("Typed"));
    click("btnExit");
    // The window is closed from here on, so nothing after this may use w.
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerNameChange>(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_P(NameChangeTest, RefusalsAndNoChangeNothing)
{
    const QStringList before = allNames();
    // " other " is refused against the stored "Other", so the check ignores case and outer blanks.
    // Entering the present name "Acme" is refused too, because the customer matches itself.
    const struct {
        const char* label;
        const char* newName;
        const char* text;
        const char* title;
        toolkit::Icon icon;
        bool permitted;
    } cases[] = {
        {"no permission", "Zenith", "You do not have permission to save this record.", "Invalid Permission",
         toolkit::Icon::Exclamation, false},
        {"no new name", "", "New Name is a required field.", "Required Field", toolkit::Icon::None, true},
        {"a name another customer has", " other ",
         "The new customer name you have entered already exists in the database.  Please choose another name.",
         "Customer Exists", toolkit::Icon::None, true},
        {"its own present name", "Acme",
         "The new customer name you have entered already exists in the database.  Please choose another name.",
         "Customer Exists", toolkit::Icon::None, true},
        {"a name longer than the column", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "New Name is too long: it can hold at most 50 characters, and it holds 51.", "Invalid Entry",
         toolkit::Icon::Exclamation, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The permitted cases use an ordinary user with just this permission, so their refusals
        // come from the entry and not from the user's rights.
        signInUserWith(c.permitted ? QStringList {s("Customer Name Change")} : QStringList {});
        prepare(s("Acme"), QLatin1String(c.newName));
        // Puts the focus elsewhere first; otherwise the later check that a refused name gets the
        // focus could pass without the window doing anything.
        control<QPushButton>("btnExit")->setFocus();
        messages.clear();
        click("btnChange");
        testsupport::expectOneMessage(messages, QLatin1String(c.text), QLatin1String(c.title), c.icon);
        EXPECT_EQ(allNames(), before);
        EXPECT_EQ(box("txtNewName")->text(), QLatin1String(c.newName));
        if (QLatin1String(c.title) == s("Customer Exists"))
            EXPECT_EQ(QApplication::focusWidget(), box("txtNewName"));
        // Takes back the grant so the next case starts without permissions. It also leaves none
        // behind for the last part of this test, where the user must be refused.
        db::exec(conn(), s("DELETE FROM UserPermission"));
    }

    // No to the question.
    MainMod::g_UserType = s("Admin");
    prepare(s("Acme"), s("  Zenith "));
    messages.clear();
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is handled.
    messages.answerNext(toolkit::Answer::No);
    click("btnChange");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, s("Are you sure you want to change this customer's name to   Zenith ?"))
        << "the name as typed";
    EXPECT_EQ(messages.last().title, s("Confirm Change"));
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(allNames(), before);
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerNameChange>(), w);

    // Refused by the permission, the window asks nothing of the database: without a customer
    // table the refusal is still the only message.
    db::exec(conn(), s("DROP TABLE Customer"));
    signInUserWith({});
    messages.clear();
    click("btnChange");
    testsupport::expectOneMessage(messages, s("You do not have permission to save this record."),
                                  s("Invalid Permission"), toolkit::Icon::Exclamation);
}

TEST_P(NameChangeTest, YesRenamesTheCustomerAndItsCopiesAndShowsItInTheCustomerWindow)
{
    prepare(s("Acme"), s("  Zenith "));
    messages.answerNext(toolkit::Answer::Yes);
    click("btnChange");
    // The question comes first and the notice of success second, so last() is the notice.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, s("The customer's name has been changed"));
    EXPECT_EQ(messages.last().title, s("Name Changed"));

    EXPECT_EQ(allNames(), (QStringList {"Zenith", "Zenith", "Other", "Invoice:Zenith", "Invoice:Other", "Orders:Zenith",
                                        "Orders:Other", "Payments:Zenith", "Payments:Other", "Shipment:Zenith",
                                        "Shipment:Other", "BillTo:Acme", "Prices:Acme"}))
        << "both customers of the old name take the trimmed new one; bill-to and prices keep the old";

    // The customer window opened and shows the first customer of the new name.
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerNameChange>(), nullptr);
    parties::frmCustomerEntry* customers = toolkit::findWindow<parties::frmCustomerEntry>();
    ASSERT_TRUE(customers);
    // Two customers are now called Zenith, and the one with the lower ID is expected. Its city,
    // Austin, confirms the choice, since the other was seeded without one.
    EXPECT_EQ(customers->findChild<QLabel*>(s("lblID"))->text(), QString::number(acme));
    EXPECT_EQ(customers->findChild<QLineEdit*>(s("txtCity"))->text(), s("Austin"));
    EXPECT_EQ(customers->findChild<toolkit::IdCombo*>(s("cmbCustomer"))->Text(), s("Zenith"));
}

TEST_P(NameChangeTest, TheCustomerWindowAlreadyOpenIsRefilled)
{
    parties::frmCustomerEntry* customers = toolkit::openWindow<parties::frmCustomerEntry>();
    customers->findChild<toolkit::IdCombo*>(s("cmbCustomer"))->setListIndex(2);  // Other
    prepare(s("Other"), s("Another"));
    // No answer is queued, yet the rename goes through: the recorder's own answer counts as Yes
    // here.
    click("btnChange");
    // The same window must be refilled in place, keeping the renamed customer on show under its
    // unchanged ID.
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerEntry>(), customers);
    EXPECT_EQ(customers->findChild<QLabel*>(s("lblID"))->text(), QString::number(other));
    QStringList listed;
    const auto* list = customers->findChild<toolkit::IdCombo*>(s("cmbCustomer"));
    for (int i = 0; i < list->ListCount(); ++i)
        listed << list->List(i);
    // The entry for Other is replaced, not joined, by Another.
    EXPECT_EQ(listed, (QStringList {"Acme", "ACME ", "Another"}));
}

TEST_P(NameChangeTest, AFailingLaterUpdateLeavesEveryNameAsItWas)
{
    const QStringList before = allNames();
    db::exec(conn(), s("DROP TABLE Shipment"));
    // The CHECK refuses the new name, so the update of this table fails while the other tables
    // would accept it. The single row inserted next gives that update something to change.
    db::exec(conn(), s("CREATE TABLE Shipment (ID INTEGER, Customer VARCHAR(50) CHECK (Customer <> 'Zenith'))"));
    db::exec(conn(), s("INSERT INTO Shipment (ID, Customer) VALUES (1, 'Acme')"));
    prepare(s("Acme"), s("Zenith"));
    click("btnChange");
    // The question and then the error.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().title, s("Error"));
    QStringList after = allNames();
    // The first nine entries are three customers and two rows each of Invoice, Orders and
    // Payments. The whole lists cannot be compared, because the rebuilt Shipment has one row where
    // there were two. Any update not rolled back would show Zenith here.
    EXPECT_EQ(after.mid(0, 9), before.mid(0, 9)) << "the customer, invoice, order and payment names stay";
    EXPECT_TRUE(after.contains(s("Shipment:Acme")));
    EXPECT_EQ(toolkit::findWindow<parties::frmCustomerNameChange>(), w) << "the window stays open";
}

TEST_P(NameChangeTest, TheVendorWindowsChangeDoesNothing)
{
    auto* vendors = toolkit::openWindow<parties::frmVendorNameChange>();
    EXPECT_EQ(vendors->windowTitle(), s("Change Vendor Name"));
    vendors->setOldName(s("Vend Co"));
    vendors->findChild<QLineEdit*>(s("txtNewName"))->setText(s("New Vend"));
    // The controls are looked up from vendors because click() and box() search w, which is the
    // customer rename window.
    QTest::mouseClick(vendors->findChild<QPushButton*>(s("btnChange")), Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    // The click gives no message, writes nothing, and leaves the window open with its text.
    EXPECT_EQ(row(s("Vendor"), vendor).value(s("name")).toString(), s("Vend Co"));
    EXPECT_EQ(toolkit::findWindow<parties::frmVendorNameChange>(), vendors);
    EXPECT_EQ(vendors->findChild<QLineEdit*>(s("txtNewName"))->text(), s("New Vend"));
}

INSTANTIATE_DB_TEST(NameChangeTest);
