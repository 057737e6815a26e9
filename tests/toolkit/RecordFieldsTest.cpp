// A record's fields described once (RecordFields): the form's controls, the columns and values
// of a save's statements, the row a load reads and the width check's names all come from the
// one description, parts of a record (an address) included.
#include "toolkit/RecordFields.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"
#include "toolkit/EntryForm.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

using testsupport::s;

namespace {

// A supplier kept in the Vendor table, its town and post code a part of its own.
struct Place {
    QString city;
    QString zip;
};

struct Supplier {
    qint64 id = 0;
    QString name;
    Place place;
    qint64 termsId = 0;
    bool inactive = false;
    QString email;
};

const toolkit::RecordFields<Place>& placeFields()
{
    static const toolkit::RecordFields<Place> fields({
        {"City", &Place::city},
        {"Zip", &Place::zip},
    });
    return fields;
}

const toolkit::RecordFields<Supplier>& supplierFields()
{
    static const toolkit::RecordFields<Supplier> fields("Vendor", {
        {"Name", &Supplier::name, toolkit::Trimmed},
        {&Supplier::place, placeFields().savedWhenGiven()},
        {"TermsID", &Supplier::termsId},
        {"Inactive", &Supplier::inactive},
        {"Email", &Supplier::email},
    });
    return fields;
}

// The controls are named unlike their columns on purpose: the columns are what the statements
// and the width check know them by.
const toolkit::ControlTable& supplierControls()
{
    static const toolkit::ControlTable controls({
        toolkit::textBox("Supplier", "txtSupplier").column("Name").withoutTypingLimit(),
        toolkit::textBox("Town", "txtTown").column("City"), toolkit::textBox("Post Code", "txtPostCode").column("Zip"),
        toolkit::listBox("Terms", "cmbPayment").column("TermsID"), toolkit::checkBox("Inactive", "chkGone").column("Inactive"),
        toolkit::textBox("E-mail", "txtMail").column("Email"),
    });
    return controls;
}

}  // namespace

TEST(RecordFieldsTest, TheStatementsNameTheDescribedColumnsAndBindTheMembersAsStored)
{
    const toolkit::RecordFields<Supplier>& fields = supplierFields();
    EXPECT_EQ(fields.table(), s("Vendor"));
    EXPECT_EQ(fields.columns(), (QStringList {"Name", "City", "Zip", "TermsID", "Inactive", "Email"}));

    // What a save writes: a trimmed name, a text of the part only when given, no terms as NULL,
    // a flag as 1 or 0, an empty text as empty text (never NULL).
    const struct {
        const char* what;
        Supplier supplier;
        QList<QPair<QString, QVariant>> written;
    } cases[] = {
        {"every field given",
         {7, s("  Acme  "), {s("Oslo"), s("0150")}, 4, true, s("a@acme.test")},
         {{s("Name"), s("Acme")}, {s("City"), s("Oslo")}, {s("Zip"), s("0150")}, {s("TermsID"), qint64(4)},
          {s("Inactive"), 1}, {s("Email"), s("a@acme.test")}}},
        {"nothing given",
         {0, QString(), {QString(), s("")}, 0, false, QString()},
         {{s("Name"), s("")}, {s("TermsID"), QVariant()}, {s("Inactive"), 0}, {s("Email"), s("")}}},
        {"terms below 1", {0, s("B"), {s("Rome"), QString()}, -3, false, s("")},
         {{s("Name"), s("B")}, {s("City"), s("Rome")}, {s("TermsID"), QVariant()}, {s("Inactive"), 0}, {s("Email"), s("")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QPair<QString, QVariant>> written;
        for (const toolkit::ColumnValue& v : fields.values(c.supplier)) {
            written.append({v.column, v.value});
            if (v.value.typeId() == QMetaType::QString)
                EXPECT_FALSE(v.value.isNull()) << v.column.toStdString();
        }
        ASSERT_EQ(written.size(), c.written.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].first, c.written[i].first);
            EXPECT_EQ(written[i].second.isNull(), c.written[i].second.isNull()) << written[i].first.toStdString();
            if (!c.written[i].second.isNull())
                EXPECT_EQ(written[i].second.toString(), c.written[i].second.toString()) << written[i].first.toStdString();
        }
    }

    // The width check sees every text, as it would be stored.
    const Supplier long_ {0, s(" Acme "), {QString(), s("9")}, 0, false, s("m")};
    QStringList checked;
    for (const schema::FieldValue& v : fields.texts(long_))
        checked << v.column + s("=") + v.value;
    EXPECT_EQ(checked, (QStringList {"Name=Acme", "City=", "Zip=9", "Email=m"}));
}

TEST(RecordFieldsTest, TheFormTakesItsControlsNamesAndTypingLimitsFromTheDescription)
{
    QWidget window;
    toolkit::EntryForm form(&window);
    QLineEdit* supplier = nullptr;
    toolkit::IdCombo* payment = nullptr;
    const toolkit::RecordFields<Supplier>& fields = supplierFields();
    const toolkit::ControlTable& controls = supplierControls();
    form.describe(fields);
    form.addRows(new QFormLayout(&window), {
        controls.field("Name", supplier),
        controls.field("City").captioned("City"),
        controls.field("Zip"),
        controls.field("TermsID", payment),
        controls.field("Inactive"),
        controls.field("Email"),
    });
    ASSERT_TRUE(supplier && payment);
    EXPECT_EQ(supplier->objectName(), s("txtSupplier"));
    EXPECT_EQ(payment->objectName(), s("cmbPayment"));
    EXPECT_EQ(form.control("Zip"), window.findChild<QLineEdit*>(s("txtPostCode")));
    EXPECT_EQ(form.control("Inactive"), window.findChild<QCheckBox*>(s("chkGone")));
    EXPECT_EQ(form.control("Website"), nullptr);

    // A box stops typing at its column's width in the schema, unless it types freely.
    const QList<QPair<const char*, int>> limits = {{"txtSupplier", 0}, {"txtTown", 50}, {"txtPostCode", 50}, {"txtMail", 50}};
    for (const auto& [name, limit] : limits)
        EXPECT_EQ(toolkit::typingLimit(window.findChild<QLineEdit*>(QLatin1String(name))), limit) << name;

    // The width check names each box by its column, whatever the control is called.
    EXPECT_EQ(form.labels(), (QHash<QString, QString> {{s("Name"), s("Supplier")},
                                                        {s("City"), s("City")},
                                                        {s("Zip"), s("Post Code")},
                                                        {s("TermsID"), s("Terms")},
                                                        {s("Inactive"), s("Inactive")},
                                                        {s("Email"), s("E-mail")}}));

    // The part's members are shown and read through the record that holds it.
    payment->setEntries({s("Net 30"), s("Net 60")}, {4, 5});
    form.show(Supplier {3, s("Acme"), {s("Oslo"), s("0150")}, 5, true, s("a@acme.test")});
    EXPECT_EQ(window.findChild<QLineEdit*>(s("txtTown"))->text(), s("Oslo"));
    EXPECT_EQ(payment->Text(), s("Net 60"));
    window.findChild<QLineEdit*>(s("txtPostCode"))->setText(s("0151"));
    Supplier read;
    form.read(read);
    EXPECT_EQ(read.place.city, s("Oslo"));
    EXPECT_EQ(read.place.zip, s("0151"));
    EXPECT_EQ(read.termsId, 5);
    EXPECT_TRUE(read.inactive);

    // A column the description does not hold is a mistake of the window's code.
    EXPECT_THROW(fields.field("Website"), std::logic_error);
}

namespace {

class RecordFieldsLoadTest : public testsupport::DbTest {};

}  // namespace

TEST_P(RecordFieldsLoadTest, ALoadReadsTheDescribedColumnsOfTheRow)
{
    const auto insert = [this](const QVariantList& values) {
        return db::insertReturningId(conn(), s("INSERT INTO Vendor (Name, City, Zip, TermsID, Inactive, Email) VALUES (?, ?, ?, ?, ?, ?)"),
                                     values);
    };
    const qint64 full = insert({s("Acme"), s("Oslo"), s("0150"), 4, 1, s("a@acme.test")});
    const qint64 empty = insert({s("Bare"), db::nullText(), db::nullText(), -2, db::nullInt(), db::nullText()});

    const std::optional<Supplier> acme = supplierFields().load(conn(), full);
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->id, full);
    EXPECT_EQ(acme->name, s("Acme"));
    EXPECT_EQ(acme->place.city, s("Oslo"));
    EXPECT_EQ(acme->place.zip, s("0150"));
    EXPECT_EQ(acme->termsId, 4);
    EXPECT_TRUE(acme->inactive);
    EXPECT_EQ(acme->email, s("a@acme.test"));

    const std::optional<Supplier> bare = supplierFields().load(conn(), empty);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->place.city, s(""));
    EXPECT_EQ(bare->termsId, 0) << "an ID below 1 reads as none";
    EXPECT_FALSE(bare->inactive);

    EXPECT_FALSE(supplierFields().load(conn(), empty + 100));
}

INSTANTIATE_DB_TEST(RecordFieldsLoadTest);

// ---- The kinds of a field: numbers, whole numbers, optional values, days, prefixes ----

namespace {

// An item as a record of every kind: a text stored as NULL when empty, an optional price stored
// as 0 when not given, an optional weight (NULL), an optional whole number, an ID written only
// when given, a day written with a new row only, and a landed cost written apart.
struct Goods {
    qint64 id = 0;
    QString name;
    std::optional<double> price;
    std::optional<double> weight;
    std::optional<int> reorder;
    qint64 category = 0;
    QString image;
    std::optional<double> landed;
    toolkit::Entered<QDate> entered;
};

const toolkit::RecordFields<Goods>& goodsFields()
{
    static const toolkit::RecordFields<Goods> fields("Item", {
        {"Name", &Goods::name, toolkit::Trimmed},
        {"Price", &Goods::price, toolkit::ZeroWhenAbsent}, {"Weight", &Goods::weight}, {"ReorderPoint", &Goods::reorder},
        {"CategoryID", &Goods::category, toolkit::WhenGiven},
        {"Image", &Goods::image, toolkit::EmptyAsNull}, {"LandedCost", &Goods::landed, toolkit::Apart},
        {&Goods::entered, toolkit::enteredFields<QDate>()},
    });
    return fields;
}

class RecordKindsTest : public testsupport::DbTest {};

}  // namespace

TEST(RecordFieldKindsTest, EachKindIsBoundAsItsColumnStoresIt)
{
    const toolkit::RecordFields<Goods>& fields = goodsFields();
    const QDate day(2026, 3, 14);
    const struct {
        const char* what;
        Goods goods;
        bool inserting;
        QStringList written;  // column=value, NULL for NULL
    } cases[] = {
        {"a new row: the stamp written, nothing given as NULL, no price as 0",
         {0, s(" Nut "), {}, {}, {}, 0, QString(), 9.5, {day, s("ann")}},
         true,
         {"Name=Nut", "Price=0", "Weight=NULL", "ReorderPoint=NULL", "Image=NULL", "EnteredDate=2026-03-14",
          "EnteredBy=ann"}},
        {"an update: no stamp, every value given as itself",
         {4, s("Bolt"), 2.5, 0.125, 12, 3, s("bolt.png"), 9.5, {day, s("ann")}},
         false,
         {"Name=Bolt", "Price=2.5", "Weight=0.125", "ReorderPoint=12", "CategoryID=3", "Image=bolt.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList written;
        for (const toolkit::ColumnValue& v : fields.values(c.goods, c.inserting))
            written << v.column + s("=") + (v.value.isNull() ? s("NULL") : v.value.toString());
        EXPECT_EQ(written, c.written);
    }

    // The range check sees the numbers given, the landed cost written apart among them.
    QStringList numbers;
    for (const schema::NumberValue& v : fields.numbers(cases[1].goods))
        numbers << v.column + s("=") + QString::number(v.value);
    EXPECT_EQ(numbers, (QStringList {"Price=2.5", "Weight=0.125", "ReorderPoint=12", "LandedCost=9.5"}));
    EXPECT_TRUE(fields.numbers(cases[0].goods).size() == 1) << "only the landed cost is given";
}

TEST(RecordFieldKindsTest, APartIsStoredUnderThePrefixGivenWhereItIsUsed)
{
    struct Order {
        qint64 id = 0;
        Place billTo;
        Place shipTo;
    };
    const toolkit::RecordFields<Order> fields("Orders", {
        {&Order::billTo, placeFields().prefixed(s("BillTo"))},
        {&Order::shipTo, placeFields().prefixed(s("ShipTo"))},
    });
    EXPECT_EQ(fields.columns(), (QStringList {"BillToCity", "BillToZip", "ShipToCity", "ShipToZip"}));
    EXPECT_EQ(fields.columns(s("o.")).first(), s("o.BillToCity"));
    EXPECT_EQ(placeFields().columns(), (QStringList {"City", "Zip"})) << "the part itself keeps its columns";

    // Read from a row's values found by column, and written under the same columns.
    const QHash<QString, QVariant> stored = {{s("BillToCity"), s("Oslo")}, {s("ShipToZip"), s("0150")}};
    Order order;
    fields.read(order, [&](const QString& column) { return stored.value(column); });
    EXPECT_EQ(order.billTo.city, s("Oslo"));
    EXPECT_EQ(order.billTo.zip, s("")) << "NULL reads as empty";
    EXPECT_EQ(order.shipTo.zip, s("0150"));
    QStringList texts;
    for (const schema::FieldValue& v : fields.texts(order))
        texts << v.column + s("=") + v.value;
    EXPECT_EQ(texts, (QStringList {"BillToCity=Oslo", "BillToZip=", "ShipToCity=", "ShipToZip=0150"}));
}

TEST_P(RecordKindsTest, AWriteAndALoadKeepEachKindAndItsNull)
{
    const toolkit::RecordFields<Goods>& fields = goodsFields();
    Goods goods {0, s("Nut"), {}, 0.25, 7, 0, QString(), 4.5, {QDate(2026, 3, 14), s("ann")}};
    qint64 id = 0;
    ASSERT_EQ(fields.write(conn(), goods, id), toolkit::SaveResult::Inserted);
    ASSERT_GT(id, 0);
    QSqlQuery q = db::exec(conn(), s("SELECT Price, CategoryID, Image, LandedCost, EnteredDate FROM Item WHERE ID = ?"), {id});
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.value(0).isNull()) << "no price stored as 0";
    EXPECT_EQ(db::toNumber(q.value(0)), 0.0);
    EXPECT_TRUE(q.value(1).isNull()) << "an ID not given left out of a new row";
    EXPECT_TRUE(q.value(2).isNull()) << "an empty picture stored as NULL";
    EXPECT_TRUE(q.value(3).isNull()) << "written apart";
    EXPECT_EQ(db::toDate(q.value(4)), QDate(2026, 3, 14));

    std::optional<Goods> loaded = fields.load(conn(), id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->price, 0.0);
    EXPECT_EQ(loaded->weight, 0.25);
    EXPECT_EQ(loaded->reorder, 7);
    EXPECT_EQ(loaded->landed, std::nullopt) << "NULL reads as nothing";
    EXPECT_EQ(loaded->entered.date, QDate(2026, 3, 14));
    EXPECT_EQ(loaded->entered.by, s("ann"));

    // An update leaves the stamp and an ID not given as stored, and writes nothing as NULL.
    db::exec(conn(), s("UPDATE Item SET CategoryID = 9 WHERE ID = ?"), {id});
    loaded->weight.reset();
    loaded->category = 0;
    loaded->entered = {QDate(2030, 1, 1), s("bob")};
    ASSERT_EQ(fields.write(conn(), *loaded, id), toolkit::SaveResult::Updated);
    const std::optional<Goods> again = fields.load(conn(), id);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->weight, std::nullopt);
    EXPECT_EQ(again->category, 9);
    EXPECT_EQ(again->entered.date, QDate(2026, 3, 14));
    EXPECT_EQ(again->entered.by, s("ann"));

    qint64 gone = id + 100;
    EXPECT_EQ(fields.write(conn(), *loaded, gone), toolkit::SaveResult::Missing);
}

INSTANTIATE_DB_TEST(RecordKindsTest);
