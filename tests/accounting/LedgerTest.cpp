// The local ledger that stands in for the accounting package: what it keeps, what it refuses.
#include "accounting/LocalLedger.h"
#include "session/MainMod.h"
#include "support/QtText.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using accounting::AccountingControls;
using accounting::AccountingError;
using testsupport::s;
namespace errors = accounting::errors;

namespace {

// The number of the failure the work raises, or 0.
template <class F>
int failureOf(F&& work)
{
    // Only AccountingError is turned into a number; an exception of another type leaves the
    // function and fails the test.
    try {
        work();
    } catch (const AccountingError& e) {
        return e.number();
    }
    return 0;
}

// Gives each test its own temporary folder, in which no ledger file exists until something is
// added. Every call of open() makes new controls on the same path, so a test can close the ledger
// and read it back.
class LedgerTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(s("ledger.db")); }
    AccountingControls open() const { return accounting::openLedger(path()); }

    void addCustomer(AccountingControls& c, const QString& name) const
    {
        c.customer->Reset();
        c.customer->setName(name);
        // The name goes into the tagged address unescaped, so a name passed here must not contain
        // characters such as & or <, which would make the address malformed.
        c.customer->setBillAddress(s("<Addr1>%1</Addr1><City>Austin</City>").arg(name));
        c.customer->Add();
    }
    // Sets an invoice or credit memo with the given lines (item, rate) on the control.
    static void build(accounting::DocumentControl& doc, const QString& customer, const QList<QPair<QString, int>>& lines)
    {
        // Only fills the control; nothing is stored until the caller calls Add, which leaves room
        // to change a value first.
        doc.Reset();
        doc.setRefNumber(s("1001"));
        doc.setCustomer(customer);
        doc.setTxnDate(s("1/5/2024"));
        doc.setPONumber(s("PO-7"));
        doc.setFlag(true);
        // The count comes before the lines, because setting a line outside it fails with
        // LineOutOfRange: with two lines, the indexes are 0 and 1.
        doc.setLineCount(static_cast<qint16>(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            doc.setLineItem(i, lines[i].first);
            doc.setLineQuantity(i, 2);
            doc.setLineRate(i, lines[i].second);
            doc.setLineTaxCode(i, s("NON"));
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(LedgerTest, KeepsDocumentsByReferenceAcrossReopeningAndUpdatesAndDeletesThem)
{
    // Declared outside the block so that the references outlive the controls. Those are destroyed
    // at its end, and what is loaded afterwards has to come from the file.
    QString invoiceRef, memoRef;
    {
        AccountingControls c = open();
        addCustomer(c, s("Alpha Inc"));
        // The customer was added as "Alpha Inc"; the lower-case name must still find it.
        build(*c.invoice, s("alpha inc"), {{s("Widget"), 1999}, {s("Gadget"), 500}});
        c.invoice->setTerms(s("Net 30"));
        c.invoice->Add();
        invoiceRef = c.invoice->Reference();
        build(*c.creditMemo, s("Alpha Inc"), {{s("Widget"), -1999}});
        c.creditMemo->Add();
        memoRef = c.creditMemo->Reference();
    }
    ASSERT_FALSE(invoiceRef.isEmpty());
    // Both documents have number 1001 and the same customer, so the reference is what tells them
    // apart.
    EXPECT_NE(invoiceRef, memoRef);

    AccountingControls c = open();
    c.customer->LookUp(s("Alpha Inc"));
    c.invoice->Reset();
    c.invoice->Get(invoiceRef);
    EXPECT_EQ(c.invoice->Reference(), invoiceRef);
    // Save after Get: the members set replace theirs; a line count replaces every line.
    c.invoice->setPONumber(s("PO-8"));
    c.invoice->setLineCount(1);
    c.invoice->setLineItem(0, s("Freight"));
    c.invoice->setLineTaxCode(0, s("TAX"));
    c.invoice->Save();
    EXPECT_EQ(c.invoice->Reference(), invoiceRef);

    // The other kind does not load it; delete removes it.
    EXPECT_EQ(failureOf([&] { c.creditMemo->Get(invoiceRef); }), errors::NotFound);
    EXPECT_EQ(failureOf([&] { c.invoice->Get(memoRef); }), errors::NotFound);
    // Loaded again after the failed calls, since Delete works on the loaded document and raises
    // NothingLoaded without one.
    c.invoice->Reset();
    c.invoice->Get(invoiceRef);
    c.invoice->Delete();
    EXPECT_EQ(failureOf([&] { c.invoice->Get(invoiceRef); }), errors::NotFound);
    EXPECT_EQ(failureOf([&] { c.invoice->Get(s("NO-SUCH-REF")); }), errors::NotFound);
    c.creditMemo->Get(memoRef);  // the credit memo stays
}

TEST_F(LedgerTest, FindsDocumentsByNumberAndCustomerOfItsOwnKindOldestFirst)
{
    AccountingControls c = open();
    // With no ledger file yet, a search gives an empty list, whereas Get raises LedgerMissing.
    EXPECT_TRUE(c.invoice->FindByRefNumber(s("1001"), s("Alpha Inc")).isEmpty());
    EXPECT_FALSE(QFile::exists(path()));  // a look-up creates no file

    addCustomer(c, s("Alpha Inc"));
    addCustomer(c, s("Beta Co"));
    // Stores one document and returns its reference. The number is set after build, which has put
    // 1001 there.
    const auto add = [&](accounting::DocumentControl& doc, const QString& customer, const QString& number) {
        build(doc, customer, {{s("Widget"), 100}});
        doc.setRefNumber(number);
        doc.Add();
        return doc.Reference();
    };
    // Number 1001 is used four times: by two invoices and a credit memo of Alpha Inc and by an
    // invoice of Beta Co. A number alone therefore does not identify a document.
    const QString first = add(*c.invoice, s("Alpha Inc"), s("1001"));
    const QString memo = add(*c.creditMemo, s("Alpha Inc"), s("1001"));
    const QString beta = add(*c.invoice, s("Beta Co"), s("1001"));
    const QString second = add(*c.invoice, s("alpha inc"), s("1001"));
    add(*c.invoice, s("Alpha Inc"), s("1002"));

    struct Case {
        accounting::DocumentControl* doc;
        const char* number;
        const char* customer;
        QStringList found;
    };
    // The first case expects two references in the order they were added, although the second
    // invoice named its customer in small letters and the search uses capitals.
    const Case cases[] = {
        {c.invoice.get(), "1001", "ALPHA INC", {first, second}},
        {c.creditMemo.get(), "1001", "Alpha Inc", {memo}},
        {c.invoice.get(), "1001", "Beta Co", {beta}},
        {c.invoice.get(), "1003", "Alpha Inc", {}},
        {c.creditMemo.get(), "1001", "Beta Co", {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.doc->FindByRefNumber(s(k.number), s(k.customer)), k.found) << k.number << " " << k.customer;

    // A look-up leaves the loaded document loaded; a deleted one is no longer found.
    c.invoice->Reset();
    c.invoice->Get(first);
    c.invoice->FindByRefNumber(s("1002"), s("Alpha Inc"));
    EXPECT_EQ(c.invoice->Reference(), first);
    c.invoice->Delete();
    EXPECT_EQ(c.invoice->FindByRefNumber(s("1001"), s("Alpha Inc")), QStringList {second});
}

TEST_F(LedgerTest, RefusesWhatThePackageRefusesAndARefusedAddLeavesNothing)
{
    AccountingControls c = open();
    addCustomer(c, s("Alpha Inc"));
    // The file exists by now, so an unknown name gives CustomerNotFound and not LedgerMissing.
    EXPECT_EQ(failureOf([&] { c.customer->LookUp(s("Beta Co")); }), errors::CustomerNotFound);

    // One way to make a valid two-line invoice unacceptable, with the failure it must raise.
    struct Case {
        const char* what;
        std::function<void(accounting::InvoiceControl&)> spoil;
        int number;
    };
    const Case cases[] = {
        {"unknown customer", [](auto& i) { i.setCustomer(s("Beta Co")); }, errors::UnknownCustomer},
        {"unset line", [](auto& i) { i.setLineCount(3); i.setLineItem(0, s("A")); i.setLineTaxCode(0, s("TAX")); }, errors::UnsetLine},
        {"tax code", [](auto& i) { i.setLineTaxCode(1, s("tax")); }, errors::BadTaxCode},
        {"PO number", [](auto& i) { i.setPONumber(QString(26, QLatin1Char('9'))); }, errors::PONumberTooLong},
        {"line outside", [](auto& i) { i.setLineItem(2, s("C")); }, errors::LineOutOfRange},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Building, spoiling and adding all run inside failureOf, so it does not matter whether a
        // setter or Add raises the failure.
        EXPECT_EQ(failureOf([&] {
                      build(*c.invoice, s("Alpha Inc"), {{s("Widget"), 100}, {s("Gadget"), 200}});
                      k.spoil(*c.invoice);
                      c.invoice->Add();
                  }),
                  k.number);
        // A refused invoice must not be left with a reference, or it would look stored.
        EXPECT_EQ(c.invoice->Reference(), QString());
    }
    // Exactly 25 characters is accepted; nothing of the refused adds was kept.
    build(*c.invoice, s("Alpha Inc"), {{s("Widget"), 100}});
    c.invoice->setPONumber(QString(25, QLatin1Char('9')));
    c.invoice->Add();
    // Reads the file over a separate named connection, so the counts do not depend on what the
    // controls report.
    QSqlDatabase check = QSqlDatabase::addDatabase(s("QSQLITE"), s("ledgercheck"));
    check.setDatabaseName(path());
    ASSERT_TRUE(check.open());
    {
        // The query lives in its own block because Qt wants no query or QSqlDatabase object still
        // using a connection when removeDatabase is called; the handle is emptied below for the
        // same reason.
        QSqlQuery q(check);
        ASSERT_TRUE(q.exec(s("SELECT COUNT(*) FROM Documents")));
        q.next();
        // Five adds were refused and one accepted, so one document is left. It has a single line,
        // while the refused ones had two or three, so a leftover line would show in the second
        // count.
        EXPECT_EQ(q.value(0).toInt(), 1);
        ASSERT_TRUE(q.exec(s("SELECT COUNT(*) FROM DocumentLines")));
        q.next();
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    check.close();
    check = QSqlDatabase();
    QSqlDatabase::removeDatabase(s("ledgercheck"));

    // Customers: a name held already, an address that is not tagged text.
    EXPECT_EQ(failureOf([&] { addCustomer(c, s("ALPHA INC")); }), errors::DuplicateCustomer);
    c.customer->Reset();
    c.customer->setName(s("Gamma"));
    c.customer->setShipAddress(s("<Addr1>A & B</Addr1>"));
    // The bare & makes the address malformed. The look-up that follows checks that the refused
    // customer was not stored.
    EXPECT_EQ(failureOf([&] { c.customer->Add(); }), errors::BadAddress);
    EXPECT_EQ(failureOf([&] { c.customer->LookUp(s("Gamma")); }), errors::CustomerNotFound);
}

TEST_F(LedgerTest, AMissingFileIsCreatedOnlyByAnAddAndNeverPassesForAnUnknownReference)
{
    AccountingControls c = open();
    // LedgerMissing is kept apart from NotFound so that a missing file is not mistaken for a
    // deleted document. The same reference X gives NotFound at the end, once an add has created
    // the file.
    EXPECT_EQ(failureOf([&] { c.invoice->Get(s("X")); }), errors::LedgerMissing);
    EXPECT_EQ(failureOf([&] { c.creditMemo->Get(s("X")); }), errors::LedgerMissing);
    EXPECT_EQ(failureOf([&] { c.customer->LookUp(s("Alpha")); }), errors::LedgerMissing);
    // Nothing was loaded, and that is reported ahead of the missing file.
    EXPECT_EQ(failureOf([&] { c.invoice->Delete(); }), errors::NothingLoaded);
    EXPECT_FALSE(QFile::exists(path()));
    addCustomer(c, s("Alpha"));
    EXPECT_TRUE(QFile::exists(path()));
    c.customer->LookUp(s("Alpha"));
    EXPECT_EQ(failureOf([&] { c.invoice->Get(s("X")); }), errors::NotFound);
}

TEST(LedgerPathTest, SettingsIniNamesTheFileElseTheDataFolderHoldsIt)
{
    QTemporaryDir program;
    // The program folder and data path are global to the test process, so the old values are kept
    // and put back at the end.
    const QString previousFolder = MainMod::ProgramFolder();
    const QVariant previousData = MainMod::g_DataPath;
    MainMod::SetProgramFolder(program.path());
    MainMod::g_DataPath = s("data");
    EXPECT_EQ(accounting::LedgerPath(), QDir(program.path()).filePath(s("data/ledger.db")));
    // With no data path set, the file is expected in the program folder itself.
    MainMod::g_DataPath = QVariant();
    EXPECT_EQ(accounting::LedgerPath(), QDir(program.path()).filePath(s("ledger.db")));

    QFile ini(QDir(program.path()).filePath(s("settings.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // A relative Ledger entry is resolved from the program folder. The file is written between two
    // calls of LedgerPath, so the new path also shows that the settings are read again and not
    // remembered.
    ini.write("[Accounting]\nLedger=books/office.db\n");
    ini.close();
    EXPECT_EQ(accounting::LedgerPath(), QDir(program.path()).filePath(s("books/office.db")));
    MainMod::SetProgramFolder(previousFolder);
    MainMod::g_DataPath = previousData;
}

TEST(TaggedAddress, WellFormedOnlyWithKnownTagsAndEscapedValues)
{
    // Empty text and an empty element are well formed. Within a value, & and the angle brackets
    // must be escaped, while an apostrophe may stand as it is. Unknown tags, a closing tag that
    // differs from the opening one, nested tags and text outside the tags are refused.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"<Addr1>Alpha</Addr1><Addr2></Addr2><City>Austin</City><State>TX</State><PostalCode>78701</PostalCode>", true},
        {"<Addr1>A &amp; B &lt;C&gt; O'Neil</Addr1>", true},
        {"<Addr1>A & B</Addr1>", false},
        {"<Addr1>A > B</Addr1>", false},
        {"<Addr1>Alpha</Addr2>", false},
        {"<Street>1 Main</Street>", false},
        {"<Addr1>Alpha</Addr1> trailing", false},
        {"<Addr1><Addr2>x</Addr2></Addr1>", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(accounting::isTaggedAddress(s(text)), ok) << text;
}

}  // namespace
