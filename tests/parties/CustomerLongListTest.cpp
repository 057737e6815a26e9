// The customer window with a long customer list: the list holds every customer in the
// database's name order with each ID beside its own name (twins included), the type-ahead
// finds entries anywhere in it, and the refills after Save and Delete leave it equal to a
// fresh reading of the table, changes made at other workstations included. Both engines.
#include "CustomerFixture.h"

#include "toolkit/TypeAhead.h"

#include <QApplication>
#include <QSqlQuery>

#include <algorithm>

using namespace customertest;

namespace {

constexpr int kCustomers = 1500;  // beyond what a short list holds

struct Entry {
    QString name;
    qint64 id = 0;
    bool operator==(const Entry&) const = default;
};

}  // namespace

class CustomerLongListTest : public CustomerFixture {
protected:
    void seed() override
    {
        CustomerFixture::seed();
        db::Transaction tx(conn());
        for (int i = 0; i < kCustomers; ++i)
            insertCustomer(QStringLiteral("Client %1").arg(i, 4, 10, QLatin1Char('0')));
        twin = insertCustomer(s("Client 0700"));  // a second customer of that name
        insertCustomer(s("client 0700b"));
        last = insertCustomer(s("Zeta Last"));
        tx.commit();
        MainMod::g_KeyPressDelay = 1.0;
    }

    void SetUp() override
    {
        m_previousClock = toolkit::setTypeAheadClock([this] { return m_now; });
        CustomerFixture::SetUp();
    }
    void TearDown() override
    {
        toolkit::setTypeAheadClock(std::move(m_previousClock));
        CustomerFixture::TearDown();
    }

    qint64 insertCustomer(const QString& name)
    {
        return insert(s("Customer"), {{"Name", name}, {"TermsID", net30}, {"Inactive", 0}});
    }

    // The customers as the table holds them now, by name without regard to case (twins by ID).
    QList<Entry> stored() const
    {
        QList<Entry> all;
        QSqlQuery q = db::exec(conn(), s("SELECT ID, Name FROM Customer ORDER BY %1, ID").arg(db::nameOrder(conn(), s("Name"))));
        while (q.next())
            all.append({db::toText(q.value(1)), db::toId(q.value(0))});
        return all;
    }
    QList<Entry> listed() const
    {
        QList<Entry> all;
        toolkit::IdCombo* customers = list("cmbCustomer");
        for (int i = 0; i < customers->ListCount(); ++i)
            all.append({customers->List(i), customers->IdAt(i)});
        return all;
    }
    // The list holds what the table holds, each ID beside its own name, and nothing is chosen.
    void expectListIsTheTable(const char* when) const
    {
        const QList<Entry> table = stored();
        const QList<Entry> shown = listed();
        EXPECT_EQ(shown.size(), table.size()) << when;
        const auto differs = std::mismatch(shown.begin(), shown.end(), table.begin(), table.end());
        if (differs.first != shown.end() || differs.second != table.end())
            ADD_FAILURE() << when << ": the first difference is at entry " << (differs.first - shown.begin());
        EXPECT_EQ(list("cmbCustomer")->ListIndex(), -1) << when;
    }

    void type(const QString& keys, double at)
    {
        for (const QChar key : keys) {
            m_now = at;
            QTest::keyClick(list("cmbCustomer"), key.toLatin1());
            at += 0.1;
        }
    }

    qint64 twin = 0, last = 0;
    double m_now = 36000.0;
    toolkit::TypeAheadClock m_previousClock;
};

TEST_P(CustomerLongListTest, TheListHoldsEveryCustomerInOrderWithItsOwnId)
{
    ASSERT_EQ(list("cmbCustomer")->ListCount(), kCustomers + 6);
    expectListIsTheTable("opened");

    // Each of the two twins loads its own row.
    toolkit::IdCombo* customers = list("cmbCustomer");
    const int first = customers->findText(s("Client 0700"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(first, 0);
    EXPECT_EQ(customers->List(first + 1), s("Client 0700"));
    QSet<QString> loaded;
    for (int index : {first, first + 1}) {
        pick(index);
        EXPECT_EQ(box("txtName")->text(), s("Client 0700"));
        EXPECT_EQ(shownId(), QString::number(customers->IdAt(index)));
        loaded << shownId();
    }
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_TRUE(loaded.contains(QString::number(twin)));
}

TEST_P(CustomerLongListTest, TheTypeAheadFindsEntriesAnywhereInTheList)
{
    toolkit::IdCombo* customers = list("cmbCustomer");
    customers->setFocus();
    // The first entry that begins with the keys, without regard to case.
    const auto firstBeginningWith = [customers](const QString& keys) {
        for (int i = 0; i < customers->ListCount(); ++i)
            if (customers->List(i).startsWith(keys, Qt::CaseInsensitive))
                return i;
        return -1;
    };

    const struct {
        const char* keys;
        const char* chosen;
    } cases[] = {
        {"client 07", "Client 0700"},  // the first of the twins
        {"CLIENT 0700B", "client 0700b"},
        {"zeta", "Zeta Last"},  // the last entry
        {"client 1499", "Client 1499"},
    };
    double at = 100.0;
    for (const auto& c : cases) {
        type(s(c.keys), at);
        at += 10;
        const int index = firstBeginningWith(s(c.keys));
        EXPECT_EQ(customers->ListIndex(), index) << c.keys;
        EXPECT_EQ(customers->Text(), s(c.chosen)) << c.keys;
        EXPECT_EQ(shownId(), QString::number(customers->IdAt(index))) << c.keys << ": the customer is loaded";
        EXPECT_EQ(box("txtName")->text(), s(c.chosen)) << c.keys;
    }
    EXPECT_EQ(customers->ListIndex(), firstBeginningWith(s("client 1499")));
    // A search that matches nothing leaves the customer shown.
    const QString shown = shownId();
    type(s("q"), at);
    EXPECT_EQ(shownId(), shown);
    EXPECT_EQ(customers->List(customers->ListCount() - 1), s("Zeta Last"));
    EXPECT_EQ(customers->IdAt(customers->ListCount() - 1), last);
}

TEST_P(CustomerLongListTest, RefillsAfterSaveAndDeleteLeaveTheListEqualToTheTable)
{
    toolkit::IdCombo* customers = list("cmbCustomer");

    // The second twin renamed, so that it moves to the top; meanwhile another workstation adds
    // one customer and deletes another.
    customers->selectId(twin);
    ASSERT_EQ(shownId(), QString::number(twin));
    box("txtName")->setText(s("Aardvark Supplies"));
    insertCustomer(s("Middle Elsewhere"));
    db::exec(conn(), s("DELETE FROM Customer WHERE Name = ?"), {s("Client 1200")});
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    expectListIsTheTable("after renaming");
    EXPECT_EQ(customers->List(0), s("Aardvark Supplies"));
    EXPECT_EQ(customers->IdAt(0), twin);
    EXPECT_GE(customers->findText(s("Middle Elsewhere"), Qt::MatchExactly), 0);
    EXPECT_LT(customers->findText(s("Client 1200"), Qt::MatchExactly), 0);

    // A new customer.
    click("btnNew");
    box("txtName")->setText(s("Newcomer"));
    list("cmbTerms")->setListIndex(0);
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    expectListIsTheTable("after adding");

    // A customer deleted, then the type-ahead over the refilled list.
    customers->selectText(s("Client 0001"));
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    expectListIsTheTable("after deleting");
    EXPECT_LT(customers->findText(s("Client 0001"), Qt::MatchExactly), 0);

    customers->setFocus();
    type(s("aard"), 500.0);
    EXPECT_EQ(shownId(), QString::number(twin));
    type(s("newc"), 600.0);
    EXPECT_EQ(box("txtName")->text(), s("Newcomer"));
    type(s("client 0002"), 700.0);
    EXPECT_EQ(box("txtName")->text(), s("Client 0002"));
}

INSTANTIATE_DB_TEST(CustomerLongListTest);
