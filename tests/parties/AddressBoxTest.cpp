// The address box of the document windows: its controls named, captioned and placed as the
// order, shipment and purchase order windows lay out their address blocks, and the ways those
// windows show, read and empty an address.
#include "parties/AddressBox.h"
#include "parties/Customers.h"
#include "schema/Schema.h"
#include "support/QtText.h"
#include "toolkit/IdCombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::s;
using parties::AddressBox;

namespace addressboxtest {

// One half of these tests compares the address box with grids built by hand, control by control
// and place by place; the other half fills a box, reads it back and checks the columns it names.
// Both halves use these line names, in the order in which the box returns its controls. "To" must
// stay first, because mid(1) drops it wherever the window supplies its own control for that line.
const QStringList kStreet = {s("To"), s("Address1"), s("Address2"), s("City"), s("State"), s("Zip")};
const QStringList kContact = {s("Contact"), s("Phone1"), s("Phone2"), s("Cell"), s("Fax"), s("Email")};

// The state is a list and gets "cmb", every other line "txt": "Bill" with "State" gives
// cmbBillState, and an empty prefix with "City" gives txtCity.
QString controlName(const QString& prefix, const QString& line)
{
    return (line == s("State") ? s("cmb") : s("txt")) + prefix + line;
}

// The blocks as the windows laid them out by hand, control by control: the order's page (the
// street lines in one cell each, the contact lines beside them), the shipment's page (the
// street lines over two cells, the rows kept at the top) and the purchase order's frame (the
// same lines in a captioned frame, the location list on the first line).
QWidget* handMadeOrderPage(const QString& prefix, const QString& nameCaption)
{
    // Has no parent, so the caller owns the page and, through it, all its controls.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QList<QWidget*> c;
    // Places 0 to 5 of c become the street lines and 6 to 11 the contact lines; the fixed indexes
    // below depend on this.
    for (const QString& line : kStreet + kContact) {
        // The cast gives both branches of the conditional a common type.
        QWidget* control = line == s("State") ? static_cast<QWidget*>(new toolkit::IdCombo(page)) : new QLineEdit(page);
        control->setObjectName(controlName(prefix, line));
        c << control;
    }
    // Puts a caption in the given column and its control in the next one.
    const auto pairRow = [&](int row, int col, const QString& text, QWidget* control) {
        grid->addWidget(new QLabel(text, page), row, col);
        grid->addWidget(control, row, col + 1);
    };
    pairRow(0, 0, nameCaption, c[0]);
    pairRow(1, 0, s("Address 1"), c[1]);
    pairRow(2, 0, s("Address 2"), c[2]);
    pairRow(3, 0, s("City"), c[3]);
    grid->addWidget(new QLabel(s("State/Zip"), page), 4, 0);
    // State and zip share one cell of row 4. The stretch gives spare width to the zip, while the
    // state list keeps its own.
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(c[4]);
    stateZip->addWidget(c[5], 1);
    grid->addLayout(stateZip, 4, 1);
    const char* const right[] = {"Contact", "Phone 1", "Phone 2", "Cell", "Fax", "Email"};
    // The contact lines fill rows 0 to 5 on the right, so they reach one row below the street
    // lines.
    for (int i = 0; i < 6; ++i)
        pairRow(i, 2, QLatin1String(right[i]), c[6 + i]);
    // The two control columns share spare width equally and the caption columns get none.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Builds the five street rows in the given parent, with the caller's control on the first. It
// returns the grid so that the caller can still adjust it, as the shipment page does.
QGridLayout* handMadeStreetGrid(QWidget* parent, const QString& prefix, const QString& nameCaption, QWidget* first)
{
    auto* grid = new QGridLayout(parent);
    QList<QWidget*> c = {first};
    for (const QString& line : kStreet.mid(1)) {
        QWidget* control = line == s("State") ? static_cast<QWidget*>(new toolkit::IdCombo(parent)) : new QLineEdit(parent);
        control->setObjectName(controlName(prefix, line));
        c << control;
    }
    const QString captions[] = {nameCaption, s("Address 1"), s("Address 2"), s("City")};
    // Name, both address lines and city span two columns, so that in row 4 state and zip can each
    // have a column of their own.
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(new QLabel(captions[row], parent), row, 0);
        grid->addWidget(c[row], row, 1, 1, 2);
    }
    grid->addWidget(new QLabel(s("State/Zip"), parent), 4, 0);
    grid->addWidget(c[4], 4, 1);
    grid->addWidget(c[5], 4, 2);
    return grid;
}

QWidget* handMadeShipmentPage(const QString& prefix, const QString& nameCaption)
{
    auto* page = new QWidget;
    auto* name = new QLineEdit(page);
    name->setObjectName(controlName(prefix, s("To")));
    // Row 5 is the empty one below rows 0 to 4. As the only row with a stretch it takes the spare
    // height, which keeps the lines together at the top.
    handMadeStreetGrid(page, prefix, nameCaption, name)->setRowStretch(5, 1);
    return page;
}

QWidget* handMadePurchaseFrame()
{
    auto* frame = new QGroupBox(s("Ship Address"));
    auto* location = new toolkit::IdCombo(frame);
    location->setObjectName(s("cmbLocation"));
    // The prefix is empty here, so the controls are plainly txtAddress1, txtCity and so on; the
    // location list keeps the name set above.
    handMadeStreetGrid(frame, QString(), s("Ship To"), location);
    return frame;
}

// Every control (by name) and caption (by text) of a block, where it sits in the block.
QMap<QString, QRect> placesIn(QWidget* top)
{
    QMap<QString, QRect> places;
    // Searches all levels, so a control is found however deeply it is nested. Children with
    // neither a caption nor a name are left out, so helper widgets do not count as a difference.
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Positions are taken relative to the top widget, not the direct parent, so two blocks
        // nested differently can still compare equal.
        const QRect at(w->mapTo(top, QPoint(0, 0)), w->size());
        // Captions have no object name and go by their text; the "label " in front keeps them
        // apart from control names.
        if (auto* label = qobject_cast<QLabel*>(w))
            places.insert(s("label ") + label->text(), at);
        else if (!w->objectName().isEmpty())
            places.insert(w->objectName(), at);
    }
    return places;
}

// Layouts settle once a widget is shown at its size, so positions are read only after the window
// is exposed.
void showAt(QWidget* w, const QSize& size)
{
    w->resize(size);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

// Holds functions instead of widgets, so each case builds its pair only when its turn comes. The
// first letter of use matters: the test takes the expected number of places from it.
struct LayoutCase {
    const char* use;
    std::function<QWidget*()> handMade;
    std::function<QWidget*()> boxed;
};

// Each window's block, made by the box, holds the controls of the block the window made by
// hand, of the same names and captions, at the same places, at its own size and at a larger one.
TEST(AddressBoxTest, PlacesTheControlsAsEachWindowsHandMadeBlock)
{
    const LayoutCase cases[] = {
        {"order's billing page", [] { return handMadeOrderPage(s("Bill"), s("Bill To")); },
         [] { return new AddressBox(AddressBox::Lines::StreetAndContact, s("Bill"), s("Bill To")); }},
        {"shipment's shipping page", [] { return handMadeShipmentPage(s("Ship"), s("Ship To")); },
         [] {
             auto* box = new AddressBox(AddressBox::Lines::Street, s("Ship"), s("Ship To"));
             // Has to match the stretch on row 5 of the handmade page. At the larger size the rows
             // would otherwise spread differently.
             box->keepLinesAtTop();
             return box;
         }},
        {"purchase order's ship address", [] { return handMadePurchaseFrame(); },
         [] {
             auto* location = new toolkit::IdCombo;
             location->setObjectName(s("cmbLocation"));
             // The box takes the window's own list for its first line and is then put in a
             // captioned frame, which the test owns.
             auto* box = new AddressBox(AddressBox::Lines::Street, QString(), s("Ship To"), location, nullptr);
             return static_cast<QWidget*>(box->inFrame(s("Ship Address")));
         }},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.use);
        std::unique_ptr<QWidget> handMade(c.handMade());
        std::unique_ptr<QWidget> boxed(c.boxed());
        // The size hints must agree first, because the sizes tried below come from the handmade
        // block alone.
        EXPECT_EQ(boxed->sizeHint(), handMade->sizeHint());
        EXPECT_EQ(boxed->minimumSizeHint(), handMade->minimumSizeHint());
        // At its own size a block has no room to spare. The extra 150 by 120 shows whether spare
        // width and height go to the same columns and rows.
        for (const QSize& size : {handMade->sizeHint(), handMade->sizeHint() + QSize(150, 120)}) {
            showAt(handMade.get(), size);
            showAt(boxed.get(), size);
            const QMap<QString, QRect> expected = placesIn(handMade.get());
            // The order's block has 12 controls and 11 captions, since state and zip share one:
            // 23. A street block has 6 and 5: 11. The check keeps two incomplete maps from passing
            // as equal.
            ASSERT_EQ(expected.size(), c.use[0] == 'o' ? 23 : 11);  // every control and caption
            EXPECT_EQ(placesIn(boxed.get()), expected);
        }
    }
}

TEST(AddressBoxTest, NamesItsControlsAfterThePrefixInTheOrderOfTheLines)
{
    AddressBox street(AddressBox::Lines::Street, s("Ship"), s("Ship To"));
    AddressBox full(AddressBox::Lines::StreetAndContact, s("Bill"), s("Bill To"));
    auto* location = new toolkit::IdCombo;
    location->setObjectName(s("cmbLocation"));
    AddressBox listed(AddressBox::Lines::Street, QString(), s("Ship To"), location, nullptr);

    const auto names = [](const QList<QWidget*>& controls) {
        QStringList texts;
        for (QWidget* c : controls)
            texts << c->objectName();
        return texts;
    };
    const auto expected = [](const QString& prefix, const QStringList& lines) {
        QStringList texts;
        for (const QString& line : lines)
            texts << controlName(prefix, line);
        return texts;
    };
    // Compared as lists, so the order counts as well as the names.
    EXPECT_EQ(names(street.controls()), expected(s("Ship"), kStreet));
    EXPECT_EQ(names(full.controls()), expected(s("Bill"), kStreet + kContact));
    // The window's list takes the place of the first line under its own name; only the other five
    // follow the naming rule.
    EXPECT_EQ(names(listed.controls()), QStringList{s("cmbLocation")} + expected(QString(), kStreet.mid(1)));

    // The text boxes are the box's own: not the state list, not the window's control.
    QStringList ownBoxes;
    for (QLineEdit* box : listed.boxes())
        ownBoxes << box->objectName();
    EXPECT_EQ(ownBoxes, (QStringList{s("txtAddress1"), s("txtAddress2"), s("txtCity"), s("txtZip")}));
    // The first line shows the window's control, so the box has no text box to give for it, and as
    // the next check shows it has not made a spare one.
    EXPECT_EQ(listed.box(AddressBox::Name), nullptr);
    EXPECT_EQ(listed.findChild<QLineEdit*>(s("txtTo")), nullptr);
    EXPECT_EQ(street.box(AddressBox::Email), nullptr) << "the street form has no contact lines";
    // The state is a list, so box has nothing to return for it; state gives access to it instead.
    EXPECT_EQ(street.box(AddressBox::State), nullptr);
    EXPECT_EQ(full.box(AddressBox::Phone2)->objectName(), s("txtBillPhone2"));
    EXPECT_EQ(full.state()->objectName(), s("cmbBillState"));
}

// What show does with empty texts, an empty state and a state the list lacks, as each window
// needs it; the box then reads back what it shows, and clear empties it.
TEST(AddressBoxTest, ShowsAnAddressAsTheWindowAsksAndReadsItBack)
{
    using Texts = AddressBox::EmptyText;
    using State = AddressBox::StateChoice;
    // One call of show with its two choices. An empty expectedState means that no entry is chosen,
    // while "<empty>" means that the list's empty entry is.
    struct Case {
        const char* what;
        Texts texts;
        State choice;
        QString state;
        QString expectedState;
        int addedEntries;
    };
    // The list holds an empty entry, CA and TX; TX is chosen before.
    const Case cases[] = {
        {"a listed state is chosen", Texts::Shown, State::Listed, s("CA"), s("CA"), 0},
        {"an unlisted state chooses none", Texts::Shown, State::Listed, s("ZZ"), QString(), 0},
        {"an empty state chooses the list's empty entry", Texts::Shown, State::Listed, QString(), s("<empty>"), 0},
        {"unless empty, a listed state is chosen", Texts::Shown, State::ListedUnlessEmpty, s("CA"), s("CA"), 0},
        {"unless empty, an unlisted state chooses none", Texts::Shown, State::ListedUnlessEmpty, s("ZZ"), QString(), 0},
        {"unless empty, an empty state leaves the choice", Texts::Shown, State::ListedUnlessEmpty, QString(), s("TX"), 0},
        {"an unlisted state is added and chosen", Texts::Shown, State::Added, s("ZZ"), s("ZZ"), 1},
        {"a listed state is not added again", Texts::Shown, State::Added, s("CA"), s("CA"), 0},
        {"adding, an empty state chooses none", Texts::Shown, State::Added, QString(), QString(), 0},
        {"adding unless empty, an unlisted state is added", Texts::Kept, State::AddedUnlessEmpty, s("ZZ"), s("ZZ"), 1},
        {"adding unless empty, an empty state leaves the choice", Texts::Kept, State::AddedUnlessEmpty, QString(), s("TX"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddressBox box(AddressBox::Lines::StreetAndContact, s("Ship"), s("Ship To"));
        box.state()->setEntries({QString(), s("CA"), s("TX")});
        // TX is chosen beforehand so that leaving the choice alone can be told from choosing none.
        box.state()->selectText(s("TX"));
        // The name and the fax are empty in the address shown below, so these earlier texts reveal
        // whether show overwrote or kept them.
        box.box(AddressBox::Name)->setText(s("Earlier"));
        box.box(AddressBox::Fax)->setText(s("Earlier fax"));

        const parties::DocumentAddress shown = {QString(),
                                                {s("1 Pier Rd"), s("Gate 4"), s("Oakland"), c.state, s("94607")},
                                                {s("Dan"), s("555-1"), s("555-2"), s("555-3"), QString(), s("d@x.test")}};
        box.show(shown, c.texts, c.choice);

        // Text alone cannot tell no choice from the empty entry, as both read as an empty string,
        // so the index is looked at first.
        const QString chosen = box.state()->ListIndex() < 0 ? QString()
                               : box.state()->Text().isEmpty() ? s("<empty>")
                                                               : box.state()->Text();
        EXPECT_EQ(chosen, c.expectedState);
        // The list starts with three entries. Adding ZZ makes four, while CA is there already and
        // leaves three.
        EXPECT_EQ(box.state()->ListCount(), 3 + c.addedEntries);
        parties::DocumentAddress read = box.address();
        // An empty text empties its box, or leaves it as it was.
        EXPECT_EQ(read.name, c.texts == Texts::Kept ? s("Earlier") : QString());
        EXPECT_EQ(read.contact.fax, c.texts == Texts::Kept ? s("Earlier fax") : QString());
        EXPECT_EQ(read.address.address1, s("1 Pier Rd"));
        EXPECT_EQ(read.address.zip, s("94607"));
        EXPECT_EQ(read.contact.name, s("Dan"));
        EXPECT_EQ(read.contact.email, s("d@x.test"));

        box.clear();
        read = box.address();
        // Clearing drops the choice altogether; it does not fall back on the empty entry, which
        // would have an index of its own.
        EXPECT_EQ(box.state()->ListIndex(), -1);
        // Eleven of the twelve lines; the state is covered by the index check above.
        for (const QString& text : {read.name, read.address.address1, read.address.address2, read.address.city,
                                    read.address.zip, read.contact.name, read.contact.phone1, read.contact.phone2,
                                    read.contact.cell, read.contact.fax, read.contact.email})
            EXPECT_TRUE(text.isEmpty()) << qPrintable(text);
    }
}

TEST(AddressBoxTest, NamesItsColumnsForTheWidthCheck)
{
    AddressBox full(AddressBox::Lines::StreetAndContact, s("Bill"), s("Bill To"));
    // The first argument goes before the column names and the second before the captions: Address1
    // becomes BillToAddress1, labelled "Billing Address 1".
    const QHash<QString, QString> labels = full.labels(s("BillTo"), s("Billing "));
    EXPECT_EQ(labels.size(), 12);
    // The name has the bare prefix as its column and keeps the box's own caption, without "Billing
    // " in front.
    EXPECT_EQ(labels.value(s("BillTo")), s("Bill To"));
    EXPECT_EQ(labels.value(s("BillToAddress1")), s("Billing Address 1"));
    EXPECT_EQ(labels.value(s("BillToState")), s("Billing State"));
    EXPECT_EQ(labels.value(s("BillToPhone2")), s("Billing Phone 2"));
    EXPECT_EQ(labels.value(s("BillToEmail")), s("Billing Email"));

    // A box showing the window's control names no column for it.
    AddressBox listed(AddressBox::Lines::Street, QString(), s("Ship To"), new toolkit::IdCombo, nullptr);
    const QHash<QString, QString> listedLabels = listed.labels(s("ShipTo"), QString());
    // Comparing the whole map also shows that there is no plain ShipTo entry, and that an empty
    // caption prefix leaves the captions bare.
    EXPECT_EQ(listedLabels,
              (QHash<QString, QString>{{s("ShipToAddress1"), s("Address 1")}, {s("ShipToAddress2"), s("Address 2")},
                                       {s("ShipToCity"), s("City")}, {s("ShipToState"), s("State")}, {s("ShipToZip"), s("Zip")}}));
    // The state must be in the list first. Listed would otherwise choose none, and ShipToState
    // would come back empty.
    listed.state()->setEntries({s("TX")});
    listed.show({QString(), {s("A1"), s("A2"), s("Austin"), s("TX"), s("73301")}, {}}, AddressBox::EmptyText::Shown,
                AddressBox::StateChoice::Listed);
    QStringList values;
    for (const schema::FieldValue& v : listed.columnValues(s("ShipTo")))
        values << v.column + s("=") + v.value;
    // Five values for six lines: the first belongs to the window's control, so storing it is left
    // to the window.
    EXPECT_EQ(values, (QStringList{s("ShipToAddress1=A1"), s("ShipToAddress2=A2"), s("ShipToCity=Austin"),
                                   s("ShipToState=TX"), s("ShipToZip=73301")}));
}

// The address is described once; each record and document stores it under the prefix it gives,
// in columns its table holds, each of a fixed width.
TEST(AddressBoxTest, EveryTableKeepsTheAddressUnderThePrefixItGives)
{
    using parties::DocumentAddress;
    // Pairs a table with the columns that one use of the address needs there. A table appears
    // twice when it holds two addresses, such as the billing and shipping ones of Orders.
    const struct {
        const char* table;
        QStringList columns;
    } uses[] = {
        {"Customer", parties::addressFields().columns() + parties::contactFields().columns()},
        {"Customer", parties::addressFields().prefixed(parties::kShipColumns).columns() +
                         parties::contactFields().prefixed(parties::kShipColumns).columns()},
        {"Vendor", parties::addressFields().columns() + parties::contactFields().columns()},
        {"Location", parties::addressFields().columns()},
        {"Company", parties::addressFields().columns()},
        {"Orders", parties::documentAddressFields().prefixed(s("BillTo")).columns()},
        {"Orders", parties::documentAddressFields().prefixed(s("ShipTo")).columns()},
        {"Shipment", parties::documentNameAndStreetFields().prefixed(s("ShipTo")).columns()},
        {"Shipment", parties::documentNameAndStreetFields().prefixed(s("BillTo")).columns()},
        {"PurchaseOrder", parties::addressFields().prefixed(s("ShipTo")).columns()},
    };
    for (const auto& use : uses) {
        const schema::Table* table = schema::findTable(QLatin1String(use.table));
        // Stops at an unknown table, since the loop below reads its columns through this pointer.
        ASSERT_TRUE(table) << use.table;
        for (const QString& column : use.columns) {
            SCOPED_TRACE(std::string(use.table) + "." + column.toStdString());
            // Fatal so that the width is not read from a column the table lacks. The trace names
            // the table and column concerned.
            ASSERT_TRUE(table->column(column));
            EXPECT_GT(table->column(column)->width, 0);
        }
    }
    EXPECT_EQ(parties::documentAddressFields().prefixed(s("BillTo")).columns().mid(0, 3),
              (QStringList {s("BillTo"), s("BillToAddress1"), s("BillToAddress2")}))
        << "the name under the prefix alone";
    // One name, five street fields and six contact fields make 12; without the contact it is 6. A
    // field added to the description must be matched here and in the tables listed above.
    EXPECT_EQ(parties::documentAddressFields().columns().size(), 12);
    EXPECT_EQ(parties::documentNameAndStreetFields().columns().size(), 6);
}

}  // namespace addressboxtest
