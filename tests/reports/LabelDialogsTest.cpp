// The label request dialogs driven as a user: their lists, the permission asked before the
// choice, the "Invalid Selection" texts, the quantity box's warning, Select All / None, the
// call each makes, preview and close; and the menu commands that open them.
#include "DocumentFixture.h"

#include "reports/frmItemInvTagReport.h"
#include "reports/frmKitBCTags.h"
#include "reports/frmPOBCLabels.h"
#include "reports/frmShipBCLabels.h"
#include "app/MDI.h"
#include "toolkit/CheckList.h"
#include "toolkit/IdCombo.h"
#include "support/DocumentRecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Holds no data of its own, only helpers that find controls by object name, read lists in order
// and press buttons, so that the tests go through the dialogs as a user would.
class LabelDialogsTest : public DocumentTest {
protected:
    // Records a failure naming the missing control and still returns the null pointer, because
    // gtest's ASSERT macros cannot be used in a function that returns a value. Callers that go on
    // to use the control in several steps assert on it themselves.
    template <class T = QWidget>
    static T* control(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }

    static QStringList entries(QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    // The same reading for the tick list as for the combo box above. Both keep the display order,
    // so a comparison with an expected list also checks the sorting.
    static QStringList entries(toolkit::CheckList* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i);
        return out;
    }

    // Sends a mouse press and release to the button, so the dialog's own click handling runs
    // instead of a direct call of its slot.
    static void click(QWidget* dialog, const char* button)
    {
        QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
    }

    QString id(qint64 v) const { return QString::number(v); }

    qint64 addKit(const QList<QPair<const char*, QVariant>>& values)
    {
        insertKeyless(QStringLiteral("Kit"), values);
        // The new kit's ID is read back as the largest one. That holds only while IDs rise and
        // nothing else inserts a kit in between.
        return db::scalar(conn(), QStringLiteral("SELECT MAX(KitID) FROM Kit")).toLongLong();
    }
};

// One row of the table that drives the test below. The opener returns the base type, which lets
// two different dialog classes share the same steps.
struct OrderDialogCase {
    std::function<reports::ReportDialog*()> open;
    QString caption;
    // The permission OK asks for; it is granted halfway through the case, so both answers are
    // seen.
    QString permission;
    QStringList entries;
    QString message;
    // The operation the dialog must call once the permission and the choice are both there.
    QString operation;
};

TEST_P(LabelDialogsTest, TheDocumentDialogsListOpenDocumentsNewestFirstAskThePermissionThenTheChoice)
{
    // IDs are kept in insertion order, so the expected lists can name them by index. Orders 0, 2
    // and 4 (Open, Partially Shipped, Open) are to appear, last one first; Shipped and Void are
    // left out.
    QList<qint64> orders;
    for (const char* status : {"Open", "Shipped", "Partially Shipped", "Void", "Open"})
        orders << insertRow(QStringLiteral("Orders"), {{"Status", status}});
    QList<qint64> pos;
    for (const char* status : {"Open", "Closed", "Open"})
        pos << insertRow(QStringLiteral("PurchaseOrder"), {{"Status", status}});

    const QList<OrderDialogCase> cases {
        {[] { return toolkit::openWindow<reports::frmShipBCLabels>(); }, "Shipment Barcode Labels", "Order Entry",
         {id(orders[4]), id(orders[2]), id(orders[0])}, "You must select an Order.", "PrintOrderBoxLabels"},
        {[] { return toolkit::openWindow<reports::frmPOBCLabels>(); }, "PO Barcode Labels", "Purchase Order Entry",
         {id(pos[2]), id(pos[0])}, "You must select a Purchase Order.", "PrintPOBoxLabels"},
    };
    // Signed in once for both cases. The first case grants only "Order Entry", so the second
    // dialog, which asks for "Purchase Order Entry", still starts without its permission.
    signInUserWith({});
    for (const OrderDialogCase& c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        // A new recorder for each case, in place before the first click, so that its first call
        // belongs to this dialog.
        DocumentRecorder recorder;
        reports::ReportDialog* dialog = c.open();
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        auto* list = control<toolkit::IdCombo>(dialog, "cmbOrders");
        ASSERT_TRUE(list);
        EXPECT_EQ(entries(list), c.entries);
        // Nothing is chosen when the dialog opens; the user has to pick a document.
        EXPECT_EQ(list->currentIndex(), -1);

        // Without the permission the refusal comes first, chosen or not.
        for (int index : {-1, 1}) {
            list->setListIndex(index);
            messages.clear();
            click(dialog, "btnOK");
            testsupport::expectOneMessage(messages, QStringLiteral("You do not have permission to run this report."),
                                          QStringLiteral("Invalid Permission"), toolkit::Icon::Exclamation);
        }
        grant(MainMod::g_UserID, c.permission);
        // With the permission now granted, the missing choice is the only thing left to stop OK,
        // so its own message must appear.
        list->setListIndex(-1);
        messages.clear();
        click(dialog, "btnOK");
        testsupport::expectOneMessage(messages, c.message, QStringLiteral("Invalid Selection"), toolkit::Icon::None);
        // None of the three attempts so far, two refused and one without a choice, may have
        // reached the operation.
        EXPECT_TRUE(recorder.calls.empty());

        // Entry 1 is the partly shipped order in the first case and the oldest purchase order in
        // the second. The argument passed on is the ID as text, the same as the entry shown.
        list->setListIndex(1);
        click(dialog, "btnOK");
        ASSERT_EQ(recorder.operations(), QStringList {c.operation});
        EXPECT_EQ(recorder.calls[0].args, QVariantList {c.entries.at(1)});
        EXPECT_EQ(toolkit::openWindowCount(), 0);
    }
}

TEST_P(LabelDialogsTest, TheOrderDialogPreviewsTheLabelsAndCloses)
{
    const qint64 item = insertRow(QStringLiteral("Item"), {{"Name", "Lamp"}, {"Inactive", 0}});
    const qint64 order = insertRow(QStringLiteral("Orders"), {{"Status", "Open"}});
    // Three ordered and one shipped leave two units open, hence the two rows expected below.
    insertKeyless(QStringLiteral("OrderItems"), {{"OrderID", order}, {"Row", 1}, {"ItemID", item}, {"ItemName", "Lamp"},
                                                 {"Quantity", 3}, {"Shipped", 1}});
    // Unlike the test above there is no DocumentRecorder here, so the real operation runs; this
    // one only watches for print jobs.
    PrintRecorder printer;
    auto* dialog = toolkit::openWindow<reports::frmShipBCLabels>();
    control<toolkit::IdCombo>(dialog, "cmbOrders")->setListIndex(0);
    click(dialog, "btnOK");
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptItemBoxLabelRptShip"));
    EXPECT_EQ(shownReport()->rows().size(), 2);
    EXPECT_TRUE(printer.jobs().isEmpty()) << "labels are only previewed";
    EXPECT_EQ(toolkit::findWindow<reports::frmShipBCLabels>(), nullptr);
    // The run must leave no override cursor behind, or the application would go on showing it
    // after the preview.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(LabelDialogsTest, TheItemLabelDialogWarnsOnLeavingTheQuantityAndRequiresItemsAndAQuantity)
{
    // The items are inserted in the reverse of name order, so the list can match only if it is
    // sorted.
    const qint64 inactive = insertRow(QStringLiteral("Item"), {{"Name", "Old Stool"}, {"Inactive", 1}});
    const qint64 lamp = insertRow(QStringLiteral("Item"), {{"Name", "Lamp"}, {"Inactive", 0}});
    const qint64 desk = insertRow(QStringLiteral("Item"), {{"Name", "Desk"}, {"Inactive", 0}});
    signInUserWith({});  // no command, dialog or operation of the item labels asks a permission
    DocumentRecorder recorder;
    auto* dialog = toolkit::openWindow<reports::frmItemInvTagReport>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Item Inventory Tag Report"));
    auto* items = control<toolkit::CheckList>(dialog, "lstItem");
    auto* qty = control<QLineEdit>(dialog, "txtQty");
    auto* po = control<QRadioButton>(dialog, "optPO");
    ASSERT_TRUE(items && qty && po);
    EXPECT_EQ(entries(items), (QStringList {"Desk", "Lamp", "Old Stool"})) << "inactive items too, by name";
    EXPECT_EQ(items->SelectedCount(), 0);
    EXPECT_TRUE(po->isChecked());
    EXPECT_EQ(po->text(), QStringLiteral("Purchase Order Label"));
    EXPECT_EQ(control<QRadioButton>(dialog, "optShip")->text(), QStringLiteral("Shipment Label"));

    // Leaving the box: a warning for letters or nothing, none for a number; the text and the
    // focus stay as the user left them.
    struct Case {
        const char* text;
        bool warns;
    };
    // A comma counts only as a thousands separator: "1,000" is a number, while "2,5" has one digit
    // after the comma and is warned about. A currency sign is not accepted either.
    for (const Case& c : {Case {"abc", true}, Case {"", true}, Case {"1,000", false}, Case {"12", false},
                          Case {"2,5", true}, Case {"$5", true}}) {
        messages.clear();
        // The order matters: the box gets the focus first and the list takes it afterwards, since
        // the warning comes from the box losing it.
        qty->setFocus(Qt::OtherFocusReason);
        qty->setText(QString::fromLatin1(c.text));
        items->setFocus(Qt::TabFocusReason);
        if (c.warns)
            testsupport::expectOneMessage(messages, QStringLiteral("You must enter a number in this field."),
                                          QStringLiteral("Invalid Entry"), toolkit::Icon::None);
        else
            EXPECT_TRUE(messages.empty()) << c.text;
        EXPECT_EQ(qty->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(items->hasFocus()) << "the focus went where it was sent";
    }
    // Called directly as well, so the check holds whatever the platform does with focus.
    qty->setText(QStringLiteral("lots"));
    // The last case of the loop left its warning behind; without clearing, the count below would
    // not be that of the direct call.
    messages.clear();
    dialog->txtQty_LostFocus();
    EXPECT_EQ(messages.count(), 1);

    const QString missing = QStringLiteral("You must select an Item and specify a quantity.");
    // First a good quantity without an item, then all items without a quantity: both halves of the
    // condition give the same message.
    qty->setText(QStringLiteral("2"));
    messages.clear();
    click(dialog, "btnOK");
    testsupport::expectOneMessage(messages, missing, QStringLiteral("Invalid Selection"), toolkit::Icon::None);
    click(dialog, "btnSelectAll");
    EXPECT_EQ(items->SelectedCount(), 3);
    qty->clear();
    messages.clear();
    click(dialog, "btnOK");
    testsupport::expectOneMessage(messages, missing, QStringLiteral("Invalid Selection"), toolkit::Icon::None);
    EXPECT_TRUE(recorder.calls.empty());

    click(dialog, "btnSelectNone");
    EXPECT_EQ(items->SelectedCount(), 0);
    // Entries 0 and 2 are Desk and Old Stool. Their IDs are passed in list order, joined by a
    // comma without a space.
    items->setSelected(0, true);
    items->setSelected(2, true);
    // OK asks only for some text in the box, not for a number, so "letters" goes through. The
    // label operation decides what the text means.
    qty->setText(QStringLiteral("letters"));
    click(dialog, "btnOK");
    ASSERT_EQ(recorder.operations(), QStringList {"PrintItemLabelsPOFormat"});
    EXPECT_EQ(recorder.calls[0].args, (QVariantList {id(desk) + "," + id(inactive), QStringLiteral("letters")}))
        << "the text is passed on unchanged";
    EXPECT_EQ(toolkit::openWindowCount(), 0);

    // The first dialog closed itself after its call, so the pointer is replaced by that of a newly
    // opened one.
    dialog = toolkit::openWindow<reports::frmItemInvTagReport>();
    control<toolkit::CheckList>(dialog, "lstItem")->setSelected(1, true);
    control<QLineEdit>(dialog, "txtQty")->setText(QStringLiteral("3"));
    // Only the shipment button is set; radio buttons of one group exclude each other, so the
    // purchase order choice is cleared with it.
    control<QRadioButton>(dialog, "optShip")->setChecked(true);
    click(dialog, "btnOK");
    // The recorder has been in place since the start of the test, so this dialog's call is the
    // second entry.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[1].operation, QStringLiteral("PrintItemLabelsShipFormat"));
    EXPECT_EQ(recorder.calls[1].args, (QVariantList {id(lamp), QStringLiteral("3")}));
}

TEST_P(LabelDialogsTest, TheKitDialogListsActiveKitsAndPreviewsATagForEachChosen)
{
    // Zeta is inserted before Alpha and so differs in ID order and name order, which shows that
    // the list follows the name.
    const qint64 zeta = addKit({{"KitName", "Zeta Set"}, {"Status", "Active"}});
    addKit({{"KitName", "Gone Set"}, {"Status", "Inactive"}});
    const qint64 alpha = addKit({{"KitName", "Alpha Set"}, {"Status", "Active"}});
    auto* dialog = toolkit::openWindow<reports::frmKitBCTags>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kit Barcode Labels"));
    auto* kits = control<toolkit::CheckList>(dialog, "lstItem");
    ASSERT_TRUE(kits);
    EXPECT_EQ(entries(kits), (QStringList {"Alpha Set", "Zeta Set"}));
    // The twin list holds the kit ID at the same index as the name shown, and its first entry
    // belongs to Alpha Set.
    EXPECT_EQ(kits->twin()->item(0)->text(), id(alpha));

    // Ticking all and then none must leave nothing chosen, so OK answers with the message instead
    // of making tags.
    click(dialog, "btnSelectAll");
    click(dialog, "btnSelectNone");
    click(dialog, "btnOK");
    testsupport::expectOneMessage(messages, QStringLiteral("You must select a Kit."), QStringLiteral("Invalid Selection"),
                                  toolkit::Icon::None);

    messages.clear();
    click(dialog, "btnSelectAll");
    click(dialog, "btnOK");
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptKitTags"));
    ASSERT_EQ(shownReport()->rows().size(), 2);
    // Tags come by name, so row 1 is Zeta Set although it has the lower ID; column 0 is the kit
    // ID.
    EXPECT_EQ(shownReport()->rows().at(1).value(0), int(zeta));
    EXPECT_EQ(toolkit::findWindow<reports::frmKitBCTags>(), nullptr);
}

TEST_P(LabelDialogsTest, TheMenuCommandsOpenTheLabelDialogsWithoutACheck)
{
    app::MDI mdi;
    // A user without permissions opens every one of these dialogs. The two document dialogs ask
    // only when OK is pressed.
    signInUserWith({});
    (mdi.*(&app::MDI::ShipmentBCLabels_Click))();
    (mdi.*(&app::MDI::POBCLabels_Click))();
    (mdi.*(&app::MDI::BoxLabel_Click))();
    (mdi.*(&app::MDI::KitBCTags_Click))();
    (mdi.*(&app::MDI::KitBCTags_Click))();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(toolkit::findWindow<reports::frmShipBCLabels>());
    EXPECT_TRUE(toolkit::findWindow<reports::frmPOBCLabels>());
    EXPECT_TRUE(toolkit::findWindow<reports::frmItemInvTagReport>());
    EXPECT_TRUE(toolkit::findWindow<reports::frmKitBCTags>());
    // Five commands were run, the kit one twice; the second call must not open another window.
    EXPECT_EQ(toolkit::openWindowCount(), 4) << "one of each";
}

}  // namespace

INSTANTIATE_DB_TEST(LabelDialogsTest);
