// The company settings window: opening, the checks on leaving a box, Save and its effects.
#include "support/WindowTest.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "app/MDI.h"
#include "app/frmCompanyInfo.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::MessageRecorder;

namespace {

// The order of these 25 names is binding: insertCompany puts them into its INSERT and passes 25
// values by position. A column added or moved here needs the same change in the placeholders and
// in the values.
const QString kCompanyColumns = QStringLiteral(
    "Name, Address1, Address2, City, State, Zip, Phone, Fax, Email, Website, TaxID, KeyPressDelay, "
    "SalesOrderFooter, InvoiceFooter, PackingSlipFooter, AcknowledgementFooter, SalesOrderPrintQty, "
    "InvoicePrintQty, PackingSlipPrintQty, PickTicketPrintQty, DistributorMarkup, WholesaleMarkup, "
    "RetailMarkup, DefaultLocationID, TaxRate");

// The tests drive the window by the object names of its boxes and read the result straight from
// the database. The helpers look the window up anew on each call, so window() returning nullptr is
// how a test sees that the window has closed.
class CompanyInfoTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the inserts below need its connection. A skip in
        // there leaves only the base SetUp, so it has to be asked for here before the database is
        // touched.
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        // The tests run as an administrator unless they set another user type; the ones about
        // permissions do so themselves.
        MainMod::g_UserType = QStringLiteral("Admin");
        // The states go in out of alphabetical order, so a list that shows them as CA, IL, TX must
        // have sorted them.
        for (const char* state : {"TX", "CA", "IL"})
            db::exec(conn(), QStringLiteral("INSERT INTO State (State) VALUES (?)"), {QString::fromLatin1(state)});
        // Warehouse is inserted before Showroom for the same reason: by name Showroom comes first,
        // by insertion it would come second.
        warehouse = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Location (Name) VALUES (?)"),
                                          {QStringLiteral("Warehouse")});
        showroom = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Location (Name) VALUES (?)"),
                                         {QStringLiteral("Showroom")});
    }

    // A complete company row as the window itself writes one.
    void insertCompany(const QString& name = QStringLiteral("Acme Supply"), double taxRate = 0.08)
    {
        // Most values differ from one another (quantities 2, 3, 4, 5 and markups 0.25, 0.5, 0.75),
        // so that two mixed-up columns would show. The default location is the ID of Showroom,
        // which SetUp must have inserted before.
        db::exec(conn(),
                 QStringLiteral("INSERT INTO Company (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?)")
                     .arg(kCompanyColumns),
                 {name, QStringLiteral("1 Main St"), QStringLiteral("Suite 2"), QStringLiteral("Springfield"),
                  QStringLiteral("IL"), QStringLiteral("62701"), QStringLiteral("2175550100"),
                  QStringLiteral("2175550101"), QStringLiteral("info@acme.test"), QStringLiteral("acme.test"),
                  QStringLiteral("12-3456789"), 1.5, QStringLiteral("SO footer"), QStringLiteral("Invoice footer"),
                  QStringLiteral("Slip footer"), QStringLiteral("Ack footer"), 2, 3, 4, 5, 0.25, 0.5, 0.75, showroom,
                  taxRate});
    }

    int companyRows() { return db::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(); }
    // The column name is put into the SQL text because a placeholder can only stand for a value.
    // There is no ORDER BY, so the answer is definite only while the table holds one row; the test
    // with two rows asks by name instead.
    QVariant stored(const QString& column)
    {
        return db::scalar(conn(), QStringLiteral("SELECT %1 FROM Company LIMIT 1").arg(column));
    }

    app::frmCompanyInfo* open() { return toolkit::openWindow<app::frmCompanyInfo>(); }
    // Gives nullptr when no such window is open. box(), list() and save() use the result
    // unchecked, so they may be called only while the window is open.
    app::frmCompanyInfo* window() { return toolkit::findWindow<app::frmCompanyInfo>(); }
    // FormattedEdit boxes are found too, since findChild also accepts classes derived from
    // QLineEdit; a test that needs the displayed text casts the result.
    QLineEdit* box(const char* name) { return window()->findChild<QLineEdit*>(QLatin1String(name)); }
    toolkit::IdCombo* list(const char* name) { return window()->findChild<toolkit::IdCombo*>(QLatin1String(name)); }
    // click() presses the button without moving the focus to it, so the check on leaving a box is
    // not set off by this. Tests that want that check use a real mouse click or the Tab key.
    void save() { window()->findChild<QPushButton*>(QStringLiteral("btnSave"))->click(); }

    // Types a complete set of valid entries into an opened window.
    void fillValid()
    {
        // These are the name and the number boxes for which an empty text is refused. The four
        // quantities differ, so PickTicketPrintQty = 4 in the row shows that the right box reached
        // the right column. State and location are left unchosen.
        box("txtCompany")->setText(QStringLiteral("New Co"));
        box("txtKeyPressDelay")->setText(QStringLiteral("1.5"));
        box("txtSalesOrderPrintQty")->setText(QStringLiteral("1"));
        box("txtInvoicePrintQty")->setText(QStringLiteral("2"));
        box("txtPackingSlipPrintQty")->setText(QStringLiteral("3"));
        box("txtPickTicketPrintQty")->setText(QStringLiteral("4"));
        box("txtTaxRate")->setText(QStringLiteral("0.0725"));
    }

    // An empty string when nothing has the focus, so that a comparison fails plainly and no null
    // pointer is followed.
    static QString focusName()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    // One recorder serves the whole test and its count grows from step to step; a test with
    // several refusals either clears it or expects the running total.
    MessageRecorder messages;
    qint64 warehouse = 0;
    qint64 showroom = 0;
};

TEST_P(CompanyInfoTest, AFirstStartOpensEmptyAndTheFirstSaveAddsTheRow)
{
    open();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Setup"));
    // Without a company row the delay and the print quantities open empty and must be filled in
    // before a save, while the rate and the markups below open as "0".
    for (const char* name : {"txtCompany", "txtAddress1", "txtAddress2", "txtCity", "txtZip", "txtPhone", "txtFax",
                             "txtEmail", "txtWebsite", "txtTaxID", "txtKeyPressDelay", "txtSalesOrderPrintQty",
                             "txtInvoicePrintQty", "txtPackingSlipPrintQty", "txtPickTicketPrintQty",
                             "txtSalesOrderFooter"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(box(name)->text().isEmpty());
    }
    for (const char* name : {"txtTaxRate", "txtDistributorMarkup", "txtWholesaleMarkup", "txtRetailMarkup"})
        EXPECT_EQ(box(name)->text(), QStringLiteral("0")) << name;
    EXPECT_EQ(list("cmbState")->ListIndex(), -1);
    EXPECT_EQ(list("cmbLocation")->ListIndex(), -1);
    // The lists in name order, the location IDs beside their names.
    ASSERT_EQ(list("cmbState")->ListCount(), 3);
    EXPECT_EQ(list("cmbState")->List(0), QStringLiteral("CA"));
    EXPECT_EQ(list("cmbState")->List(2), QStringLiteral("TX"));
    ASSERT_EQ(list("cmbLocation")->ListCount(), 2);
    EXPECT_EQ(list("cmbLocation")->List(0), QStringLiteral("Showroom"));
    // The ID must move with the name when the list is sorted: entry 0 is Showroom, although it was
    // the second location inserted.
    EXPECT_EQ(list("cmbLocation")->IdAt(0), showroom);

    fillValid();
    list("cmbState")->selectText(QStringLiteral("TX"));
    save();
    // The text after << is evaluated only when the expectation fails, and then there is a message
    // for last() to return.
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_EQ(window(), nullptr);
    // The later checks read the row through stored(), which needs exactly one row to be
    // unambiguous.
    ASSERT_EQ(companyRows(), 1);
    EXPECT_EQ(stored(QStringLiteral("Name")).toString(), QStringLiteral("New Co"));
    EXPECT_EQ(stored(QStringLiteral("State")).toString(), QStringLiteral("TX"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("KeyPressDelay")).toDouble(), 1.5);
    EXPECT_EQ(stored(QStringLiteral("PickTicketPrintQty")).toInt(), 4);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("TaxRate")).toDouble(), 0.0725);
    // Empty boxes write empty texts, not NULL; nothing chosen writes location 0.
    EXPECT_FALSE(stored(QStringLiteral("Address1")).isNull());
    EXPECT_EQ(stored(QStringLiteral("Address1")).toString(), QString());
    EXPECT_FALSE(stored(QStringLiteral("SalesOrderFooter")).isNull());
    EXPECT_EQ(stored(QStringLiteral("DefaultLocationID")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("DistributorMarkup")).toDouble(), 0.0);

    // The next save changes that row.
    open();
    EXPECT_EQ(box("txtCompany")->text(), QStringLiteral("New Co"));
    // The stored number comes back in its shortest form: 1.5 as "1.5" and, below, 2 as "2" without
    // decimals.
    EXPECT_EQ(box("txtKeyPressDelay")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(box("txtInvoicePrintQty")->text(), QStringLiteral("2"));
    EXPECT_EQ(list("cmbState")->Text(), QStringLiteral("TX"));
    box("txtCompany")->setText(QStringLiteral("Renamed Co"));
    save();
    // Still one row: the window has updated the row it loaded and not added another.
    EXPECT_EQ(companyRows(), 1);
    EXPECT_EQ(stored(QStringLiteral("Name")).toString(), QStringLiteral("Renamed Co"));
}

TEST_P(CompanyInfoTest, SavingReloadsTheSharedSettings)
{
    insertCompany();
    // A signed-in user with quantities of their own.
    MainMod::g_SalesOrderPrintQty = 9;
    // 9 differs from the company's 2 and 5, so the test can tell whether the save has replaced the
    // user's own quantities.
    MainMod::g_PickTicketPrintQty = 9;
    open();
    box("txtCompany")->setText(QStringLiteral("Acme Two"));
    box("txtKeyPressDelay")->setText(QStringLiteral("2"));
    box("txtInvoicePrintQty")->setText(QStringLiteral("6"));
    box("txtTaxRate")->setText(QStringLiteral("0.09"));
    save();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(MainMod::g_CompanyName, QStringLiteral("Acme Two"));
    // The city was not edited here. It comes from the stored row, so the reload takes in the whole
    // record and not only the changed boxes.
    EXPECT_EQ(MainMod::g_CompanyCity, QStringLiteral("Springfield"));
    EXPECT_DOUBLE_EQ(MainMod::g_KeyPressDelay, 2.0);
    EXPECT_DOUBLE_EQ(MainMod::g_TaxRate, 0.09);
    EXPECT_EQ(MainMod::g_InvoicePrintQty, 6);
    // The company's quantities are in force now, also for that user.
    EXPECT_EQ(MainMod::g_SalesOrderPrintQty, 2);
    // The 5 comes from insertCompany and was not touched in the window, so it too can only have
    // been read back from the row.
    EXPECT_EQ(MainMod::g_PickTicketPrintQty, 5);
}

TEST_P(CompanyInfoTest, OfTwoRowsTheFirstIsShownSavedAndReadAgain)
{
    // Both rows hold the same values apart from the name, the city Springfield included, so a city
    // changed in the wrong row can be seen.
    insertCompany(QStringLiteral("First Co"));
    insertCompany(QStringLiteral("Second Co"));
    open();
    EXPECT_EQ(box("txtCompany")->text(), QStringLiteral("First Co"));
    box("txtCity")->setText(QStringLiteral("Changed"));
    save();
    ASSERT_EQ(companyRows(), 2);
    // Each row is asked for by its name, because stored() could return either of the two.
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT City FROM Company WHERE Name = ?"), {QStringLiteral("First Co")}).toString(),
              QStringLiteral("Changed"));
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT City FROM Company WHERE Name = ?"), {QStringLiteral("Second Co")}).toString(),
              QStringLiteral("Springfield"));
    // The reload after the save, and every later reader, still take the same row, although
    // an update may move it behind the other row in the engine's own order.
    EXPECT_EQ(MainMod::g_CompanyCity, QStringLiteral("Changed"));
    MainMod::LoadCompanySettings();
    EXPECT_EQ(MainMod::g_CompanyName, QStringLiteral("First Co"));
    EXPECT_EQ(MainMod::g_CompanyCity, QStringLiteral("Changed"));
}

TEST_P(CompanyInfoTest, NullColumnsShowEmptyAndAreWrittenBackAsEmptyTexts)
{
    // The columns not named here stay NULL. The delay and the four quantities are given because an
    // empty box among them would stop the save further down.
    db::exec(conn(), QStringLiteral("INSERT INTO Company (Name, KeyPressDelay, SalesOrderPrintQty, InvoicePrintQty, "
                                    "PackingSlipPrintQty, PickTicketPrintQty) VALUES ('Sparse', 1, 1, 1, 1, 1)"));
    open();
    EXPECT_TRUE(box("txtAddress1")->text().isEmpty());
    EXPECT_EQ(list("cmbState")->ListIndex(), -1);
    // A NULL rate or markup is shown as "0", as in a first opening, and is therefore written back
    // as the number 0.
    EXPECT_EQ(box("txtTaxRate")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("txtRetailMarkup")->text(), QStringLiteral("0"));
    save();
    EXPECT_TRUE(messages.empty());
    for (const char* column : {"Address1", "City", "State", "Phone", "InvoiceFooter"}) {
        SCOPED_TRACE(column);
        // Both checks are needed: a NULL also turns into an empty string, so only isNull() tells
        // it from an empty text.
        const QVariant v = stored(QLatin1String(column));
        EXPECT_FALSE(v.isNull());
        EXPECT_TRUE(v.toString().isEmpty());
    }
    EXPECT_EQ(stored(QStringLiteral("TaxRate")).toDouble(), 0.0);
    EXPECT_FALSE(stored(QStringLiteral("RetailMarkup")).isNull());
}

TEST_P(CompanyInfoTest, LeavingADelayOrQuantityBoxChecksItsNumber)
{
    insertCompany();
    open();
    // The expected message for one text in one box; a null message means that the focus may move
    // on without any message.
    struct Case {
        const char* box;
        const char* text;
        const char* message;  // nullptr: passes
    };
    // A number below 1 is refused with the box's own message; a text that is no number is told
    // so, as in every number box.
    const char* delayMessage = "Quantity must be greater than 0.";
    const char* quantityMessage = "Print quantity must be greater than 0.";
    // 1e309 lies beyond the range of a double (about 1.8e308), and NaN and inf are spellings that
    // a number parser may accept; all three count as no number. "1,000" passes as grouped
    // thousands, but in "2,5" only one digit follows the comma, so it is no grouping and is
    // refused. Blanks in front, as in "  2", do no harm.
    const Case cases[] = {
        {"txtKeyPressDelay", "0.5", delayMessage},
        {"txtKeyPressDelay", "0", delayMessage},
        {"txtKeyPressDelay", "1", nullptr},
        {"txtKeyPressDelay", "1.5", nullptr},
        {"txtKeyPressDelay", "", "Keypress Delay must be a number."},
        {"txtKeyPressDelay", "-3", delayMessage},
        {"txtKeyPressDelay", "NaN", "Keypress Delay must be a number."},
        {"txtKeyPressDelay", "1e309", "Keypress Delay must be a number."},
        {"txtSalesOrderPrintQty", "abc", "Sales Order Print Qty must be a number."},
        // the whole text is read, as in every number box
        {"txtSalesOrderPrintQty", "3 copies", "Sales Order Print Qty must be a number."},
        {"txtSalesOrderPrintQty", "1,000", nullptr},
        {"txtInvoicePrintQty", "2,5", "Invoice Print Qty must be a number."},
        {"txtInvoicePrintQty", "0", quantityMessage},
        {"txtInvoicePrintQty", "-1", quantityMessage},
        {"txtPackingSlipPrintQty", "  2", nullptr},
        {"txtPackingSlipPrintQty", "inf", "Packing Slip Print Qty must be a number."},
        {"txtPickTicketPrintQty", "x2", "BOL Print Qty must be a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
        messages.clear();
        QLineEdit* checked = box(c.box);
        checked->setFocus();
        checked->setText(QLatin1String(c.text));
        QTest::keyClick(checked, Qt::Key_Tab);  // the focus moves on
        // The pending events are run so that a message or a return of the focus that the leaving
        // has queued is done before the checks.
        QApplication::processEvents();
        if (c.message) {
            testsupport::expectOneMessage(messages, QLatin1String(c.message),
                                          QStringLiteral("Invalid Entry"), toolkit::Icon::None);
            EXPECT_EQ(focusName(), QLatin1String(c.box));
            EXPECT_EQ(checked->text(), QLatin1String(c.text));  // the refused text stays
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_NE(focusName(), QLatin1String(c.box));
        }
        // A valid number is put in before the focus goes elsewhere; otherwise the refused text
        // would hold the focus in this box and spoil the next case.
        checked->setText(QStringLiteral("1"));
        box("txtCompany")->setFocus();
        QApplication::processEvents();
    }
    // No other box is checked on leaving.
    messages.clear();
    // The tax rate stands for the boxes without a check on leaving: "abc" may stay there for now
    // and is refused only by the save.
    box("txtTaxRate")->setFocus();
    box("txtTaxRate")->setText(QStringLiteral("abc"));
    box("txtCompany")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty());
}

TEST_P(CompanyInfoTest, TwoRefusedBoxesDoNotSendTheFocusBackAndForth)
{
    open();  // a first opening: the delay and every quantity box are empty
    // Leaving the empty delay box is refused and the focus sent back, which in turn leaves the
    // quantity box, also empty. If that second leaving were checked too, each box would keep
    // calling the focus back from the other.
    box("txtKeyPressDelay")->setFocus();
    box("txtSalesOrderPrintQty")->setFocus();
    // Two rounds, so that an event queued while the first one runs is handled as well and a second
    // message would have time to appear.
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Keypress Delay must be a number."));
    EXPECT_EQ(focusName(), QStringLiteral("txtKeyPressDelay"));
}

TEST_P(CompanyInfoTest, EnterInABoxSavesWithoutTheCheckOnLeaving)
{
    insertCompany();
    open();
    QLineEdit* delay = box("txtKeyPressDelay");
    delay->setFocus();
    // 0.5 is a number below 1: the check on leaving refuses it, as the table further up shows, but
    // the save itself accepts it for the delay.
    delay->setText(QStringLiteral("0.5"));
    // Enter sets off the save while the focus is still in the box, so the box is not left before
    // the value is written.
    QTest::keyClick(delay, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_EQ(window(), nullptr);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("KeyPressDelay")).toDouble(), 0.5);
}

TEST_P(CompanyInfoTest, ClickingSaveChecksTheBoxItLeavesFirst)
{
    insertCompany();
    open();
    // The window is made visible and its events are run, since the test needs real mouse clicks
    // and real focus changes.
    window()->subWindow()->show();
    QApplication::processEvents();
    auto* saveButton = window()->findChild<QPushButton*>(QStringLiteral("btnSave"));
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"txtKeyPressDelay", "0.5", "Quantity must be greater than 0."},
        {"txtPickTicketPrintQty", "0", "Print quantity must be greater than 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        messages.clear();
        QLineEdit* checked = box(c.box);
        checked->setFocus();
        checked->setText(QLatin1String(c.text));
        // The changed city is the probe: as long as the row still says Springfield, nothing has
        // been saved.
        box("txtCity")->setText(QStringLiteral("Elsewhere"));
        // The mouse takes the focus to the button before the button is pressed.
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QApplication::processEvents();
        testsupport::expectOneMessage(messages, QLatin1String(c.message), QStringLiteral("Invalid Entry"),
                                      toolkit::Icon::None);
        // The rest of the loop needs the window, so the test has to stop if the click has closed
        // it.
        ASSERT_NE(window(), nullptr) << "the window saved and closed";
        EXPECT_EQ(focusName(), QLatin1String(c.box));
        EXPECT_EQ(stored(QStringLiteral("City")).toString(), QStringLiteral("Springfield"));
        // Makes the box valid again, so that the next case can leave it. For the delay this 2 is
        // also the value that the last save writes.
        checked->setText(QStringLiteral("2"));
    }

    // A box that passes its check lets the click save.
    messages.clear();
    // The delay now holds "2" from the loop and the city "Elsewhere". The check on leaving passes,
    // so this one click saves both.
    box("txtKeyPressDelay")->setFocus();
    QTest::mouseClick(saveButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(stored(QStringLiteral("City")).toString(), QStringLiteral("Elsewhere"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("KeyPressDelay")).toDouble(), 2.0);
}

TEST_P(CompanyInfoTest, TheTaxRateShowsAsAPercentUntilItHasTheFocus)
{
    insertCompany(QStringLiteral("Acme Supply"), 0.08);
    open();
    // The cast gives access to shownText(), the text on display; text() stays the plain value
    // whatever the display looks like.
    auto* rate = qobject_cast<toolkit::FormattedEdit*>(box("txtTaxRate"));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text(), QStringLiteral("0.08"));
    EXPECT_EQ(rate->shownText(), QStringLiteral("8.0%"));
    // With the focus in the box the plain value is shown for editing; the percentage comes back
    // when the focus leaves.
    rate->setFocus();
    EXPECT_EQ(rate->shownText(), QStringLiteral("0.08"));
    box("txtCompany")->setFocus();
    EXPECT_EQ(rate->shownText(), QStringLiteral("8.0%"));
    auto* phone = qobject_cast<toolkit::FormattedEdit*>(box("txtPhone"));
    ASSERT_NE(phone, nullptr);
    // The display groups the ten digits 2175550100 as (217) 555-0100, while the save below still
    // writes the bare digits.
    EXPECT_EQ(phone->shownText(), QStringLiteral("(217) 555-0100"));
    save();
    // The save has to use the plain value: written from the display, the rate would be a text such
    // as "8.0%" and not 0.08.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("TaxRate")).toDouble(), 0.08);
    EXPECT_EQ(stored(QStringLiteral("Phone")).toString(), QStringLiteral("2175550100"));
}

TEST_P(CompanyInfoTest, TheFootersAndUnchangedValuesSurviveEverySave)
{
    insertCompany();
    // The second round loads what the first one wrote, so a value that loses or changes something
    // on each pass would be found.
    for (int round = 0; round < 2; ++round) {
        open();
        box("txtCompany")->setText(QStringLiteral("Round %1").arg(round));
        save();
    }
    EXPECT_EQ(stored(QStringLiteral("SalesOrderFooter")).toString(), QStringLiteral("SO footer"));
    EXPECT_EQ(stored(QStringLiteral("AcknowledgementFooter")).toString(), QStringLiteral("Ack footer"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("DistributorMarkup")).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("WholesaleMarkup")).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("RetailMarkup")).toDouble(), 0.75);
    EXPECT_EQ(stored(QStringLiteral("DefaultLocationID")).toLongLong(), showroom);

    // A stored location that names no location is kept as well.
    db::exec(conn(), QStringLiteral("UPDATE Company SET DefaultLocationID = 999"));
    // No list entry has the ID 999, so nothing is selected. The save must then write the loaded ID
    // back; only where there was none, as in a first save, does an empty choice become 0.
    open();
    EXPECT_EQ(list("cmbLocation")->ListIndex(), -1);
    save();
    EXPECT_EQ(stored(QStringLiteral("DefaultLocationID")).toLongLong(), 999);
}

// A stored footer is carried whole up to its column's width in characters (a character beyond
// the 16-bit range counts once and is never cut in half), and a longer one cut there, so that
// the save writes what the next reading shows and never refuses a box the user cannot see.
TEST_P(CompanyInfoTest, AFooterIsCarriedUpToItsWidthInWholeCharacters)
{
    insertCompany();
    // This character takes two 16-bit units in a QString, so size() counts it as 2 while the
    // column counts it as 1.
    const QString beyond = QString::fromUcs4(U"\U0001F600");
    const QString full = QString(249, QLatin1Char('x')) + beyond;  // 250 characters in 251 units
    // The second footer is 248 + 2 = 250 characters in 252 units. Both texts fit the column
    // exactly, and a limit counted in units would shorten them wrongly.
    db::exec(conn(), QStringLiteral("UPDATE Company SET SalesOrderFooter = ?, InvoiceFooter = ?"),
             {full, QString(248, QLatin1Char('y')) + beyond + beyond});
    // Longer than the column, as another program may have left it on SQLite.
    if (engine() == db::Engine::SQLite)
        db::exec(conn(), QStringLiteral("UPDATE Company SET PackingSlipFooter = ?"), {full + beyond + QStringLiteral("z")});
    open();
    // An unrelated change, so that the check of the name below proves that the save went through
    // with these footers loaded.
    box("txtCompany")->setText(QStringLiteral("Acme Two"));
    save();
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("Name")).toString(), QStringLiteral("Acme Two"));
    EXPECT_EQ(stored(QStringLiteral("SalesOrderFooter")).toString(), full);
    EXPECT_EQ(stored(QStringLiteral("InvoiceFooter")).toString(), QString(248, QLatin1Char('y')) + beyond + beyond);
    // The stored text had 249 + 1 + 1 + 1 = 252 characters; cut after 250 it is exactly full. A
    // cut after 250 units would keep the 249 letters and half of the next character.
    if (engine() == db::Engine::SQLite) {
        EXPECT_EQ(stored(QStringLiteral("PackingSlipFooter")).toString(), full);
    }
}

// The default location new orders take and the markups of the price calculator are shown
// beside their captions, changed by the user and saved; the footers stay out of sight.
TEST_P(CompanyInfoTest, TheDefaultLocationAndTheMarkupsAreShownChangedAndSaved)
{
    insertCompany();
    open();
    // Tells whether the first label with exactly this text is visible; a caption that does not
    // exist counts as not visible.
    const auto caption = [this](const QString& text) {
        for (QLabel* label : window()->findChildren<QLabel*>())
            if (label->text() == text)
                return label->isVisible();
        return false;
    };
    for (const char* name : {"txtDistributorMarkup", "txtWholesaleMarkup", "txtRetailMarkup"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(box(name)->isVisible());
        EXPECT_TRUE(box(name)->isEnabled());
    }
    EXPECT_TRUE(list("cmbLocation")->isVisible());
    for (const char* text : {"Distributor Markup", "Wholesale Markup", "Retail Markup", "Default Location"})
        EXPECT_TRUE(caption(QLatin1String(text))) << text;
    // The hidden boxes still exist and can be found by name; they carry the stored footers from
    // loading to saving.
    for (const char* name : {"txtSalesOrderFooter", "txtInvoiceFooter", "txtPackingSlipFooter", "txtAcknowledgementFooter"})
        EXPECT_FALSE(box(name)->isVisible()) << name;

    EXPECT_EQ(list("cmbLocation")->Text(), QStringLiteral("Showroom"));
    auto* distributor = qobject_cast<toolkit::FormattedEdit*>(box("txtDistributorMarkup"));
    ASSERT_NE(distributor, nullptr);
    // The stored share 0.25 is shown as a percentage with one decimal.
    EXPECT_EQ(distributor->shownText(), QStringLiteral("25.0%"));

    // Keyboard order: after the tax rate come the location and the markups, then the buttons.
    const QStringList expectedOrder = {QStringLiteral("txtTaxRate"), QStringLiteral("cmbLocation"),
                                       QStringLiteral("txtDistributorMarkup"), QStringLiteral("txtWholesaleMarkup"),
                                       QStringLiteral("txtRetailMarkup"), QStringLiteral("btnSave")};
    QStringList order;
    // The walk follows the focus chain as the Tab key would, passing over widgets that take no
    // focus or are hidden, such as the labels and the footer boxes. The inner loop is sure to end
    // because the chain is a ring and the tax rate box itself can take the focus.
    QWidget* w = box("txtTaxRate");
    for (int i = 0; i < expectedOrder.size(); ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible())
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, expectedOrder);

    list("cmbLocation")->selectText(QStringLiteral("Warehouse"));
    // Sends real key strokes, unlike setText, so the entry goes through the box's own key handling
    // with the focus in it. The old text is selected first and so replaced by the first key.
    const auto type = [this](const char* name, const QString& text) {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    };
    type("txtDistributorMarkup", QStringLiteral("0.3"));
    // A percent sign divides by 100: 12.5% is stored as 0.125. The plain 1 typed next is taken as
    // it stands and means 100 percent, not 1 percent.
    type("txtWholesaleMarkup", QStringLiteral("12.5%"));
    type("txtRetailMarkup", QStringLiteral("1"));
    save();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    EXPECT_EQ(stored(QStringLiteral("DefaultLocationID")).toLongLong(), warehouse);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("DistributorMarkup")).toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("WholesaleMarkup")).toDouble(), 0.125);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("RetailMarkup")).toDouble(), 1.0);
    // The save also refreshes the shared settings, so the new location and markups hold without a
    // new start of the program.
    EXPECT_EQ(MainMod::g_DefaultLocationID, warehouse) << "in force at once";
    EXPECT_DOUBLE_EQ(MainMod::g_WholesaleMarkup, 0.125);

    open();
    EXPECT_EQ(list("cmbLocation")->Text(), QStringLiteral("Warehouse"));
    // On opening again the boxes hold the plain numbers, so the markup typed as 12.5% now reads
    // 0.125.
    EXPECT_EQ(box("txtDistributorMarkup")->text(), QStringLiteral("0.3"));
    EXPECT_EQ(box("txtWholesaleMarkup")->text(), QStringLiteral("0.125"));
    EXPECT_EQ(box("txtRetailMarkup")->text(), QStringLiteral("1"));

    // A markup that is no number is refused, naming it; nothing is written.
    type("txtRetailMarkup", QStringLiteral("lots"));
    // The save before this one gave no message, so the count of 1 below belongs to this refusal
    // alone.
    save();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Retail Markup must be a number."));
    // Still the 1 from the previous save; the refused text has changed nothing in the row.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("RetailMarkup")).toDouble(), 1.0);
}

TEST_P(CompanyInfoTest, ANameIsRequired)
{
    insertCompany();
    open();
    box("txtCompany")->clear();
    // A second, valid change, to show that a missing name stops the whole save and not just its
    // own column.
    box("txtCity")->setText(QStringLiteral("Elsewhere"));
    save();
    testsupport::expectOneMessage(messages, QStringLiteral("Name is Required."),
                                  QStringLiteral("Required Fields"), toolkit::Icon::None);
    EXPECT_NE(window(), nullptr);
    EXPECT_EQ(stored(QStringLiteral("City")).toString(), QStringLiteral("Springfield"));

    // Blanks are a name.
    box("txtCompany")->setText(QStringLiteral("  "));
    // Only an empty name is refused, and blanks are not trimmed away, so the two blanks are stored
    // as they are. The count stays at 1, from the refusal above.
    save();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(stored(QStringLiteral("Name")).toString(), QStringLiteral("  "));
}

TEST_P(CompanyInfoTest, SavingNeedsCompanyInfo)
{
    insertCompany();
    // A user who has been granted nothing yet; both the user type and the ID must be set so that
    // the permission check falls back on this user's own rights.
    const qint64 clerk = addUser(QStringLiteral("clerk"));
    MainMod::g_UserType = QStringLiteral("User");
    MainMod::g_UserID = clerk;
    // Opening the window directly works without the permission; the question whether the user may
    // view it is asked by the main window's menu handler, as the last test shows.
    open();
    box("txtCity")->setText(QStringLiteral("Elsewhere"));
    save();
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to save this record."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_NE(window(), nullptr);
    EXPECT_EQ(box("txtCity")->text(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(stored(QStringLiteral("City")).toString(), QStringLiteral("Springfield"));

    // The permission is granted while the same window is open and the next save succeeds, so the
    // right is asked for at each save and not remembered from the opening.
    grant(clerk, QStringLiteral("Company Info"));
    save();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(stored(QStringLiteral("City")).toString(), QStringLiteral("Elsewhere"));
}

TEST_P(CompanyInfoTest, TextThatIsNoNumberNeverReachesANumberColumn)
{
    insertCompany();
    // The icon defaults to None, so that only the out-of-range case has to name another one.
    struct Case {
        const char* box;
        const char* text;
        const char* message;
        toolkit::Icon icon = toolkit::Icon::None;
    };
    // Each box that is no number says so, as the markups and the tax rate do; a print quantity
    // below 1 keeps its own message.
    const Case cases[] = {
        {"txtKeyPressDelay", "soon", "Keypress Delay must be a number."},
        {"txtKeyPressDelay", "", "Keypress Delay must be a number."},
        {"txtKeyPressDelay", "NaN", "Keypress Delay must be a number."},
        {"txtKeyPressDelay", "1e309", "Keypress Delay must be a number."},
        {"txtSalesOrderPrintQty", "2x", "Sales Order Print Qty must be a number."},
        {"txtSalesOrderPrintQty", "NaN", "Sales Order Print Qty must be a number."},
        {"txtPackingSlipPrintQty", "1e309", "Packing Slip Print Qty must be a number."},
        {"txtPickTicketPrintQty", "", "BOL Print Qty must be a number."},
        {"txtPickTicketPrintQty", "0", "Print quantity must be greater than 0."},
        {"txtInvoicePrintQty", "-2", "Print quantity must be greater than 0."},
        {"txtInvoicePrintQty", "99999", "Invoice Print Qty is out of range: it must lie between 1 and 32,767.",
         toolkit::Icon::Exclamation},
        {"txtTaxRate", "(5)", "Tax Rate must be a number."},
        {"txtKeyPressDelay", "$2", "Keypress Delay must be a number."},
        {"txtTaxRate", "8,25", "Tax Rate must be a number."},
        {"txtTaxRate", "8.25 percent", "Tax Rate must be a number."},
        {"txtTaxRate", "", "Tax Rate must be a number."},
        // Digit grouping is no decimal point: "1,5" is refused, not read as 15.
        {"txtKeyPressDelay", "1,5", "Keypress Delay must be a number."},
    };
    // Every case starts from a freshly loaded window and the unchanged row, so a refused text
    // cannot reach into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
        messages.clear();
        open();
        box("txtCity")->setText(QStringLiteral("Elsewhere"));
        // The text is set without the focus being in the box and save() does not move it, so the
        // refusal comes from the save itself and not from the check on leaving.
        box(c.box)->setText(QLatin1String(c.text));
        save();
        testsupport::expectOneMessage(messages, QLatin1String(c.message), QStringLiteral("Invalid Entry"), c.icon);
        // The save puts the focus into the box it refuses, so that the user lands where the entry
        // has to be corrected.
        EXPECT_EQ(focusName(), QLatin1String(c.box));
        EXPECT_EQ(stored(QStringLiteral("City")).toString(), QStringLiteral("Springfield"));
        // Closes the window without saving, which throws the refused text and the changed city
        // away.
        window()->Unload();
    }
    messages.clear();

    // A number with blanks around it, or a whole number written with decimals, is a number.
    open();
    box("txtKeyPressDelay")->setText(QStringLiteral(" 2 "));
    // A quantity is judged by its value and not its spelling: "3.0" is the whole number 3, and
    // "1,000" in the next box is 1000.
    box("txtSalesOrderPrintQty")->setText(QStringLiteral("3.0"));
    box("txtInvoicePrintQty")->setText(QStringLiteral("1,000"));
    // A rate typed as the box shows it, as a percentage.
    box("txtTaxRate")->setText(QStringLiteral("8.25%"));
    box("txtWholesaleMarkup")->setText(QStringLiteral("0.4"));
    save();
    EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("KeyPressDelay")).toDouble(), 2.0);
    EXPECT_EQ(stored(QStringLiteral("SalesOrderPrintQty")).toInt(), 3);
    EXPECT_EQ(stored(QStringLiteral("InvoicePrintQty")).toInt(), 1000);
    // 8.25% divided by 100 gives 0.0825; the small tolerance allows for rounding in the division
    // or in the column.
    EXPECT_NEAR(stored(QStringLiteral("TaxRate")).toDouble(), 0.0825, 1e-9);
    EXPECT_NEAR(stored(QStringLiteral("WholesaleMarkup")).toDouble(), 0.4, 1e-9);
}

TEST_P(CompanyInfoTest, ExitClosesWithoutSaving)
{
    insertCompany();
    open();
    box("txtCity")->setText(QStringLiteral("Elsewhere"));
    // Exit must drop the changed city without asking: the window is gone, no message has come and
    // the row is as before.
    window()->findChild<QPushButton*>(QStringLiteral("btnExit"))->click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(stored(QStringLiteral("City")).toString(), QStringLiteral("Springfield"));
}

TEST_P(CompanyInfoTest, FileSetupAsksForCompanyInfo)
{
    insertCompany();
    app::MDI* main = app::MDI::load();
    MainMod::g_UserType = QStringLiteral("User");
    // With the user type "User" and the ID 0, which this test has given no permission, the check
    // must refuse.
    MainMod::g_UserID = 0;
    // The handler is called directly and not through the menu, so its own permission check is
    // tested whatever the state of the menu entry.
    main->CompanyInfo_Click();
    testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to view this screen."),
                                  QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
    EXPECT_EQ(window(), nullptr);

    MainMod::g_UserType = QStringLiteral("Admin");
    // The entry is enabled by hand because a disabled action may ignore trigger().
    main->entry(QStringLiteral("CompanyInfo"))->setEnabled(true);
    main->entry(QStringLiteral("CompanyInfo"))->trigger();
    // The total is still 1, the refusal from before; opening as an administrator has added no
    // message.
    EXPECT_EQ(messages.count(), 1);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(box("txtCompany")->text(), QStringLiteral("Acme Supply"));
    EXPECT_EQ(list("cmbState")->Text(), QStringLiteral("IL"));
    EXPECT_EQ(list("cmbLocation")->CurrentId(), showroom);
    EXPECT_EQ(box("txtSalesOrderFooter")->text(), QStringLiteral("SO footer"));
    // The windows are closed before the main window that holds them is deleted.
    toolkit::closeAllWindows();
    delete main;
}

// Tests written with TEST_P do not run until they are instantiated with parameters; this line does
// that, and engine() tells a test which database it is running on.
INSTANTIATE_DB_TEST(CompanyInfoTest);

}  // namespace
