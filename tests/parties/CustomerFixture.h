#pragma once
// Base of the customer window tests: a database on each engine with states, terms, users and
// three customers, an administrator signed in, the window open in a shown MDI area, and the
// message box recorded.
#include "PartyWindowFixture.h"
#include "parties/frmCustomerEntry.h"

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

class CustomerFixture : public partytest::PartyWindowFixture<parties::frmCustomerEntry> {
protected:
    void seed() override
    {
        zed = insert(s("User"), {{"Name", "Zed Rep"}, {"Username", "zed"}, {"Type", "User"}, {"SalesRep", 1}, {"Inactive", 0}});
        amy = insert(s("User"), {{"Name", "Amy Rep"}, {"Username", "amy"}, {"Type", "User"}, {"SalesRep", 1}, {"Inactive", 1}});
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
    }

    void TearDown() override
    {
        parties::frmCustomerEntry::setOrderHandBack({});
        PartyWindowFixture::TearDown();
    }

    // A stored customer row, by lower-case column name.
    QVariantMap row(qint64 id) const { return PartyWindowFixture::row(s("Customer"), id); }
    // Every stored customer, in ID order.
    QList<QVariantMap> table() const { return rows(s("Customer")); }
    qint64 customerCount() const { return count(s("Customer")); }
    qint64 idOf(const QString& name) const { return PartyWindowFixture::idOf(s("Customer"), name); }

    QPlainTextEdit* notes() const { return control<QPlainTextEdit>("txtNotes"); }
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
    // Picks the entry at that index of the customer list, as the user does.
    void pick(int index) const { list("cmbCustomer")->setListIndex(index); }
    void pickFirst(const QString& name) const { ASSERT_TRUE(list("cmbCustomer")->selectText(name)); }

    qint64 zed = 0, amy = 0;
    qint64 alpha = 0, beta = 0, alpha2 = 0;
};

}  // namespace customertest
