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

// The controls are named unlike their columns on purpose: the columns are what the statements
// and the width check know them by.
const toolkit::RecordFields<Place>& placeFields()
{
    static const toolkit::RecordFields<Place> fields({
        {"City", &Place::city, toolkit::textBox("Town", "txtTown")},
        {"Zip", &Place::zip, toolkit::textBox("Post Code", "txtPostCode")},
    });
    return fields;
}

const toolkit::RecordFields<Supplier>& supplierFields()
{
    static const toolkit::RecordFields<Supplier> fields("Vendor", {
        {"Name", &Supplier::name, toolkit::textBox("Supplier", "txtSupplier").trimmed().withoutTypingLimit()},
        {&Supplier::place, placeFields().savedWhenGiven()},
        {"TermsID", &Supplier::termsId, toolkit::listBox("Terms", "cmbPayment")},
        {"Inactive", &Supplier::inactive, toolkit::checkBox("Inactive", "chkGone")},
        {"Email", &Supplier::email, toolkit::textBox("E-mail", "txtMail")},
    });
    return fields;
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
    form.addRows(new QFormLayout(&window), {
        fields.field("Name", supplier),
        fields.field("City").captioned("City"),
        fields.field("Zip"),
        fields.field("TermsID", payment),
        fields.field("Inactive"),
        fields.field("Email"),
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
