#pragma once
// Base of the customer window tests: a database on each engine with states, terms, users and
// three customers, an administrator signed in, the window open in a shown MDI area, and the
// message box recorded.
#include "parties/frmCustomerEntry.h"
#include "support/QtText.h"
#include "shell/toolkit/ChildWindow.h"
#include "shell/toolkit/IdCombo.h"
#include "shell/MainMod.h"
#include "support/MessageRecorder.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace customertest {

using testsupport::s;

// The 23 single-line boxes, billing, shipping and tax ID.
inline const char* const kTextBoxes[] = {
    "txtName",         "txtAddress1",     "txtAddress2",    "txtCity",       "txtZip",         "txtContact",
    "txtPhone1",       "txtPhone2",       "txtCell",        "txtFax",        "txtEmail",       "txtShipTo",
    "txtShipAddress1", "txtShipAddress2", "txtShipCity",    "txtShipZip",    "txtShipContact", "txtShipPhone1",
    "txtShipPhone2",   "txtShipCell",     "txtShipFax",     "txtShipEmail",  "txtTaxID",
};
inline const char* const kLists[] = {"cmbState", "cmbShipState", "cmbTerms", "cmbSalesRep"};

class CustomerFixture : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        MainMod::g_UserType = s("Admin");
        MainMod::g_UserName = s("admin");
        for (const char* state : {"TX", "CA", "NY"})
            db::exec(conn(), s("INSERT INTO State (State) VALUES (?)"), {s(state)});
        net30 = insert(s("Term"), {{"Name", "Net 30"}});
        cod = insert(s("Term"), {{"Name", "COD"}});
        zed = insert(s("User"), {{"Name", "Zed Rep"}, {"Username", "zed"}, {"Type", "User"}, {"SalesRep", 1}, {"Inactive", 0}});
        amy = insert(s("User"), {{"Name", "Amy Rep"}, {"Username", "amy"}, {"Type", "User"}, {"SalesRep", 1}, {"Inactive", 1}});
        clerk = insert(s("User"), {{"Name", "Carl Clerk"}, {"Username", "carl"}, {"Type", "User"}, {"SalesRep", 0}, {"Inactive", 0}});
        alpha = insert(s("Customer"),
                       {{"Name", "Alpha Inc"},        {"Address1", "1 Main St"},      {"Address2", "Suite 2"},
                        {"City", "Albany"},           {"State", "NY"},                {"Zip", "12207"},
                        {"Contact", "Ann Able"},      {"Phone1", "5185550101"},       {"Phone2", "5185550102"},
                        {"Cell", "5185550103"},       {"Fax", "5185550104"},          {"Email", "ann@alpha.test"},
                        {"ShipTo", "Alpha Dock"},     {"ShipAddress1", "9 Pier Rd"},  {"ShipAddress2", "Gate 4"},
                        {"ShipCity", "Oakland"},      {"ShipState", "CA"},            {"ShipZip", "94607"},
                        {"ShipContact", "Dan Dock"},  {"ShipPhone1", "5105550201"},   {"ShipPhone2", "5105550202"},
                        {"ShipCell", "5105550203"},   {"ShipFax", "5105550204"},      {"ShipEmail", "dock@alpha.test"},
                        {"TaxID", "R-1234"},          {"TermsID", net30},             {"SalesRepID", zed},
                        {"Taxable", 1},               {"Inactive", 0},                {"Notes", "Line one\nLine two"},
                        {"EnteredDate", QDateTime(QDate(2024, 1, 2), QTime(9, 0))}, {"EnteredBy", "setup"},
                        {"RetainItemPrice", 1}});
        beta = insert(s("Customer"), {{"Name", "beta Co"}, {"SalesRepID", 0}, {"Inactive", 1}});
        alpha2 = insert(s("Customer"), {{"Name", "Alpha Inc"}, {"City", "Second City"}, {"TermsID", cod}});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell::mdiArea()));
        w = shell::openWindow<frmCustomerEntry>();
        ASSERT_TRUE(w);
    }

    void TearDown() override
    {
        frmCustomerEntry::setOrderHandBack({});
        WindowTest::TearDown();
    }

    // Inserts a row and returns its ID (tables with an identity column).
    qint64 insert(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        QStringList columns;
        QVariantList params;
        for (const auto& [column, value] : values) {
            columns << QLatin1String(column);
            params << value;
        }
        const QString name = table == s("User") ? s("\"User\"") : table;
        return db::insertReturningId(conn(),
                                     s("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(name, columns.join(s(", ")), QStringList(columns.size(), s("?")).join(s(", "))),
                                     params);
    }

    // Signs in an ordinary user holding only the permissions named.
    void signInUserWith(const QStringList& permissions)
    {
        signIn(clerk, s("carl"));
        for (const QString& p : permissions)
            grant(clerk, p);
    }

    // A stored customer row, by lower-case column name.
    QVariantMap row(qint64 id) const
    {
        QSqlQuery q = db::exec(conn(), s("SELECT * FROM Customer WHERE ID = ?"), {id});
        QVariantMap map;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                map.insert(q.record().fieldName(i).toLower(), q.value(i));
        return map;
    }
    // Every stored customer, in ID order.
    QList<QVariantMap> table() const
    {
        QList<QVariantMap> rows;
        QSqlQuery q = db::exec(conn(), s("SELECT ID FROM Customer ORDER BY ID"));
        while (q.next())
            rows << row(db::toId(q.value(0)));
        return rows;
    }
    qint64 customerCount() const { return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Customer"))); }
    qint64 idOf(const QString& name) const
    {
        return db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM Customer WHERE Name = ?"), {name}));
    }

    template <class T>
    T* control(const char* name) const
    {
        T* found = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    shell::IdCombo* list(const char* name) const { return control<shell::IdCombo>(name); }
    QCheckBox* tick(const char* name) const { return control<QCheckBox>(name); }
    QPlainTextEdit* notes() const { return control<QPlainTextEdit>("txtNotes"); }
    QString shownId() const { return control<QLabel>("lblID")->text(); }
    QStringList entries(const char* name) const
    {
        QStringList texts;
        shell::IdCombo* l = list(name);
        for (int i = 0; i < l->ListCount(); ++i)
            texts << l->List(i);
        return texts;
    }
    // The ID, every box, the four lists and the Taxable and Inactive boxes are empty.
    void expectCleared() const
    {
        EXPECT_EQ(shownId(), QString());
        for (const char* name : kTextBoxes)
            EXPECT_EQ(box(name)->text(), QString()) << name;
        EXPECT_EQ(notes()->toPlainText(), QString());
        for (const char* name : kLists)
            EXPECT_EQ(list(name)->ListIndex(), -1) << name;
        EXPECT_FALSE(tick("chkTaxable")->isChecked());
        EXPECT_FALSE(tick("chkInactive")->isChecked());
    }
    void click(const char* button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // Picks the entry at that index of the customer list, as the user does.
    void pick(int index) const { list("cmbCustomer")->setListIndex(index); }
    void pickFirst(const QString& name) const { ASSERT_TRUE(list("cmbCustomer")->selectText(name)); }

    testsupport::MessageRecorder messages;
    frmCustomerEntry* w = nullptr;
    qint64 net30 = 0, cod = 0, zed = 0, amy = 0, clerk = 0;
    qint64 alpha = 0, beta = 0, alpha2 = 0;
};

}  // namespace customertest
