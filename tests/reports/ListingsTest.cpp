// The ten listings on a small fixture: each statement feeds its definition column for column,
// in the order the listing promises, behind its permission.
#include "ReportDbTest.h"

#include "reports/Reports.h"

#include <functional>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Holds the rows the three tests share. They are inserted out of alphabetical order and with mixed
// letter case, so a listing can only match its expected order by sorting for itself.
class ListingsTest : public ReportDbTest {
protected:
    void SetUp() override
    {
        ReportDbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        fillFixture();
    }

    // Parameters bind to the question marks by position; the returned ID lets later rows refer to
    // this one.
    qint64 insert(const QString& sql, const QVariantList& params) { return db::insertReturningId(conn(), sql, params); }

    void fillFixture()
    {
        // The ID is kept because Alpha Inc and the three vendors refer to this term. COD is
        // inserted after it but must be listed before it.
        const qint64 net30 = insert(QStringLiteral("INSERT INTO Term (Name, Description, DueDays, DiscountDays, Discount) "
                                                   "VALUES (?, ?, 30, 10, 2)"),
                                    {QStringLiteral("Net 30"), QStringLiteral("Due in 30 days")});
        insert(QStringLiteral("INSERT INTO Term (Name, Description, DueDays, DiscountDays, Discount) VALUES (?, ?, 0, 0, 0)"),
               {QStringLiteral("COD"), QStringLiteral("Cash on delivery")});

        // The username is derived from the name, so "Zed Rep" becomes "zedrep". The password is a
        // marker text that a later test searches for in the rows of the sales rep listing.
        auto user = [&](const char* name, int salesRep, int inactive) {
            return insert(QStringLiteral("INSERT INTO \"User\" (Name, Username, Type, SalesRep, Inactive, Password) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"),
                          {QString::fromLatin1(name), QString::fromLatin1(name).toLower().remove(QLatin1Char(' ')),
                           QStringLiteral("User"), salesRep, inactive, QStringLiteral("hash-not-listed")});
        };
        const qint64 zed = user("Zed Rep", 1, 0);
        // Amy is an inactive rep. The sales rep listing still shows her, but after the active
        // ones: Bob, Zed, Amy.
        user("Amy Rep", 1, 1);
        const qint64 bob = user("Bob Rep", 1, 0);
        // Carl is no sales rep, so he must be missing from that listing, yet he still gets a row
        // in the user listing.
        user("Carl Clerk", 0, 0);
        // Only Bob gets permissions, and in reverse alphabetical order. The SELECT finds each
        // permission by name, so a name absent from Permission would insert nothing and raise no
        // error here; the user listing's expected rows would then fail.
        for (const char* p : {"Vendor Listing Report", "Customer Listing Report"})
            db::exec(conn(),
                     QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) SELECT ?, ID FROM Permission WHERE Name = ?"),
                     {bob, QString::fromLatin1(p)});

        // The flag, the rep and the terms are variants so that a caller can store NULL in them.
        auto customer = [&](const char* name, const QVariant& inactive, const QVariant& rep, const QVariant& terms) {
            return insert(QStringLiteral("INSERT INTO Customer (Name, City, Contact, Phone1, Inactive, SalesRepID, TermsID, "
                                         "Taxable, EnteredDate, EnteredBy) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                          {QString::fromLatin1(name), QStringLiteral("Springfield"), QStringLiteral("Pat"),
                           QStringLiteral("555-0100"), inactive, rep, terms, QDateTime(QDate(2024, 1, 2), QTime(9, 0)),
                           QStringLiteral("admin")});
        };
        customer("beta Co", 0, QVariant(), QVariant());
        m_alpha = customer("Alpha Inc", 0, zed, net30);
        m_gamma = customer("Gamma LLC", 1, QVariant(), QVariant());
        // A NULL flag is neither 0 nor 1: Delta comes first in the full listing, ahead of the
        // active customers, and is absent from the active listing and the contact list.
        customer("Delta", db::nullInt(), QVariant(), QVariant());

        // The first element spells out std::pair to fix the type of the list; the others convert
        // to it. Vend C is inactive and is still expected, as the vendor listing does not filter
        // on the flag.
        for (auto [name, inactive] : {std::pair {"Vend B", 0}, {"vend A", 0}, {"Vend C", 1}})
            insert(QStringLiteral("INSERT INTO Vendor (Name, Inactive, TermsID) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(name), inactive, net30});

        const qint64 tables = insert(QStringLiteral("INSERT INTO ItemCategory (Name) VALUES (?)"), {QStringLiteral("Tables")});
        insert(QStringLiteral("INSERT INTO ItemCategory (Name) VALUES (?)"), {QStringLiteral("chairs")});

        for (const char* name : {"Warehouse", "Showroom"})
            insert(QStringLiteral("INSERT INTO Location (Name, City) VALUES (?, ?)"),
                   {QString::fromLatin1(name), QStringLiteral("Springfield")});

        // The ID is given explicitly, so plain exec is enough. The listing test also expects
        // Container and Regular, which this fixture does not insert, so they must already be in
        // the database.
        db::exec(conn(), QStringLiteral("INSERT INTO SalesType (ID, Name, Description) VALUES (3, ?, ?)"),
                 {QStringLiteral("Export"), QStringLiteral("Sales abroad")});

        insert(QStringLiteral("INSERT INTO Item (Name, CategoryID, Inactive, ReorderPoint, RetailPrice) VALUES (?, ?, 0, 5, 19.5)"),
               {QStringLiteral("Widget"), tables});
        // The anvil has no category, reorder point or price, which shows how the item listing
        // treats missing values.
        insert(QStringLiteral("INSERT INTO Item (Name, Inactive) VALUES (?, 0)"), {QStringLiteral("anvil")});
        insert(QStringLiteral("INSERT INTO Item (Name, CategoryID, Inactive) VALUES (?, ?, 1)"),
               {QStringLiteral("Old Thing"), tables});
    }

    // The values of one field of the report on view, row by row, as text.
    static QStringList column(const QString& field)
    {
        QStringList out;
        const auto report = shownReport();
        // With no report on view the result is an empty list, so a comparison fails normally
        // instead of dereferencing null.
        if (!report)
            return out;
        const int i = report->definition().fieldIndex(field);
        // Values are found by the field's position in the definition. As text, NULL and an empty
        // string both become "", so this helper cannot tell them apart.
        for (const reportengine::Row& row : report->rows())
            out << row.value(i).toString();
        return out;
    }

    // Both IDs stay 0 until fillFixture has stored the customers.
    qint64 m_alpha = 0;
    qint64 m_gamma = 0;
};

// One row of the table below. The argument of run is Gamma's ID, which only one case uses. The
// label is more than a trace text: the test compares it to pick the expected title, so renaming a
// customer label changes what is checked.
struct ListingCase {
    const char* label;
    std::function<void(qint64 gammaId)> run;
    const char* definition;
    const char* keyField;
    QStringList expected;
};

}  // namespace

TEST_P(ListingsTest, EachListingFeedsItsDefinitionInItsOrder)
{
    // For all customers the order is by flag, then by name without regard to case: Delta (NULL),
    // Alpha and beta (0), Gamma (1). Asking for Gamma by ID returns it although inactive customers
    // were not requested. The user case has five rows: one empty permission each for Amy, Carl and
    // Zed, and two rows for Bob.
    const QList<ListingCase> cases = {
        {"customers, all", [](qint64) { reports::ShowCustomerListing(true, QString()); }, "crptCustomerListing", "Name",
         {"Delta", "Alpha Inc", "beta Co", "Gamma LLC"}},
        {"customers, active", [](qint64) { reports::ShowCustomerListing(false, QString()); }, "crptCustomerListing",
         "Name", {"Alpha Inc", "beta Co"}},
        {"one inactive customer", [](qint64 gamma) { reports::ShowCustomerListing(false, QString::number(gamma)); },
         "crptCustomerListing", "Name", {"Gamma LLC"}},
        {"customer contacts", [](qint64) { reports::ShowCustomerContactList(); }, "crptCustomerContact", "Name",
         {"Alpha Inc", "beta Co"}},
        {"vendors", [](qint64) { reports::ShowVendorListing(); }, "crptVendorListing", "Name",
         {"vend A", "Vend B", "Vend C"}},
        {"sales reps", [](qint64) { reports::ShowSalesRepListing(); }, "crptSalesRepListing", "Name",
         {"Bob Rep", "Zed Rep", "Amy Rep"}},
        {"categories", [](qint64) { reports::ShowCategoryListing(); }, "crptCategoryListing", "Name", {"chairs", "Tables"}},
        {"locations", [](qint64) { reports::ShowLocationListing(); }, "crptLocationListing", "Name",
         {"Showroom", "Warehouse"}},
        {"terms", [](qint64) { reports::ShowTermsListing(); }, "crptTermsListing", "Name", {"COD", "Net 30"}},
        {"sales types", [](qint64) { reports::ShowSalesTypeListing(); }, "crptSalesTypeListing", "Name",
         {"Container", "Export", "Regular"}},
        {"users and permissions", [](qint64) { reports::ShowUserPrivilegeListing(); }, "crptUserPrivilegeList",
         "Permission.Name", {"", "Customer Listing Report", "Vendor Listing Report", "", ""}},
        {"items", [](qint64) { reports::ShowItemListing(); }, "crptItemDetailReport", "Name",
         {"anvil", "Widget", "Old Thing"}},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied for each case so that a message from an earlier listing is not blamed on this
        // one.
        messages.clear();
        c.run(m_gamma);
        ASSERT_TRUE(messages.empty()) << messages.last().text.toStdString();
        const auto report = shownReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->name(), QLatin1String(c.definition));
        // Rows are matched to fields by position alone, so a column too many or too few in a
        // statement would shift the values after it.
        for (const reportengine::Row& row : report->rows())
            ASSERT_EQ(row.size(), report->definition().fields.size());
        EXPECT_EQ(column(QString::fromLatin1(c.keyField)), c.expected);
        EXPECT_EQ(report->pages().count(), 1);
        // The two customer listings of the menu say which one was printed.
        const QString label = QLatin1String(c.label);
        // The listing of a single customer falls into the last branch and keeps the definition's
        // own title.
        const QString title = label == u"customers, all"      ? QStringLiteral("Customer Listing - All")
                              : label == u"customers, active" ? QStringLiteral("Customer Listing - Active")
                                                              : report->definition().title;
        EXPECT_EQ(report->text(QStringLiteral("Title")), title);
    }
    // All the cases ran without closing anything, so one window means that each listing reused the
    // viewer.
    EXPECT_EQ(viewerWindowCount(), 1);
}

TEST_P(ListingsTest, JoinedNamesAndEmptyValuesAreListedAsTheListingSays)
{
    reports::ShowCustomerListing(true, QString::number(m_alpha));
    ASSERT_EQ(column(QStringLiteral("Name")), QStringList {"Alpha Inc"});
    EXPECT_EQ(column(QStringLiteral("SalesRep")), QStringList {"Zed Rep"});
    EXPECT_EQ(column(QStringLiteral("TermsName")), QStringList {"Net 30"});
    // The fixture stored 1. The text "true" therefore requires the row to carry a boolean, since
    // an integer variant would read "1".
    EXPECT_EQ(column(QStringLiteral("Taxable")), QStringList {"true"});
    // Read by position and compared as a date with its time, so losing the 9:00 would fail.
    EXPECT_EQ(shownReport()->rows().at(0).at(29).toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(9, 0)));

    reports::ShowUserPrivilegeListing();
    EXPECT_EQ(column(QStringLiteral("User.Name")),
              (QStringList {"Amy Rep", "Bob Rep", "Bob Rep", "Carl Clerk", "Zed Rep"}))
        << "a user without permissions once; a permission nobody holds never";

    reports::ShowItemListing();
    EXPECT_EQ(column(QStringLiteral("CategoryName")), (QStringList {"", "Tables", "Tables"}));
    // Rows run anvil, Widget, Old Thing. A missing reorder point is listed as 0, while a missing
    // price stays blank on the page below.
    EXPECT_EQ(column(QStringLiteral("ReorderPoint")), (QStringList {"0", "5", "0"}));
    const QStringList firstPage = shownReport()->pages()[0].textsOf(QStringLiteral("fldReorderPoint"));
    EXPECT_EQ(firstPage, (QStringList {"0", "5", "0"}));
    EXPECT_EQ(shownReport()->pages()[0].textsOf(QStringLiteral("fldRetailPrice")), (QStringList {"", "$19.50", ""}));

    reports::ShowSalesRepListing();
    for (const reportengine::Row& row : shownReport()->rows())
        for (const QVariant& v : row)
            EXPECT_NE(v.toString(), QStringLiteral("hash-not-listed")) << "no password reaches a listing";
}

TEST_P(ListingsTest, EachListingAsksItsOwnPermission)
{
    const struct {
        const char* permission;
        std::function<void()> run;
        const char* definition;
    } cases[] = {
        {"Customer Listing Report", [] { reports::ShowCustomerListing(true, QString()); }, "crptCustomerListing"},
        {"Customer Listing Report", [] { reports::ShowCustomerContactList(); }, "crptCustomerContact"},
        {"Vendor Listing Report", [] { reports::ShowVendorListing(); }, "crptVendorListing"},
        {"Sales Rep Listing Report", [] { reports::ShowSalesRepListing(); }, "crptSalesRepListing"},
        {"Category Listing Report", [] { reports::ShowCategoryListing(); }, "crptCategoryListing"},
        {"Location Listing Report", [] { reports::ShowLocationListing(); }, "crptLocationListing"},
        {"Terms Listing Report", [] { reports::ShowTermsListing(); }, "crptTermsListing"},
        {"Sales Type Listing Report", [] { reports::ShowSalesTypeListing(); }, "crptSalesTypeListing"},
        {"User/Privilege Listing Report", [] { reports::ShowUserPrivilegeListing(); }, "crptUserPrivilegeList"},
    };
    // The first pass runs every case for a user without permissions, the second grants exactly the
    // one each case names.
    signInUserWith({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permission);
        messages.clear();
        c.run();
        // An assertion that stops the test, because the next lines read the last message.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this report."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
        EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
        // Holds only while no report has been shown in this test, so the refused cases must come
        // before the item listing.
        EXPECT_EQ(viewer(), nullptr);
    }
    // The item listing leaves the check to the menu command that calls it.
    reports::ShowItemListing();
    ASSERT_TRUE(shownReport());
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptItemDetailReport"));
    // Leaves no report on view that the second pass could mistake for its own.
    closeWindows();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.permission);
        // Old grants go first, so a listing that checked another permission's name would be
        // refused. The table changes without a new sign-in, so the check has to see the current
        // rows.
        db::exec(conn(), QStringLiteral("DELETE FROM UserPermission WHERE UserID = ?"), {MainMod::g_UserID});
        db::exec(conn(),
                 QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) SELECT ?, ID FROM Permission WHERE Name = ?"),
                 {MainMod::g_UserID, QString::fromLatin1(c.permission)});
        messages.clear();
        c.run();
        EXPECT_TRUE(messages.empty());
        ASSERT_TRUE(shownReport());
        EXPECT_EQ(shownReport()->name(), QLatin1String(c.definition));
    }
}

INSTANTIATE_DB_TEST(ListingsTest);
