// The customer step and the send, update and removal runs, driven through the window's buttons
// with the package's controls recorded over a ledger of the test.
#include "QBSyncFixture.h"

#include "session/Password.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>

namespace synctest {
namespace {

using accounting::AccountingError;
namespace errors = accounting::errors;

class QBSyncRunsTest : public QBSyncFixture {
protected:
    void SetUp() override
    {
        QBSyncFixture::SetUp();
        if (IsSkipped())
            return;
        alpha = addCustomer(s("Alpha & <Sons>"),
                            {{"Address1", "1 Main St"}, {"City", "Austin"}, {"State", "TX"}, {"Zip", "78701"},
                             {"Phone1", "5125550101"}, {"Fax", "5125550102"}, {"Contact", "Ann O'Neil"}, {"Cell", "5125550103"},
                             {"Email", "ann@alpha.test"}, {"ShipTo", "Alpha Dock"}, {"ShipAddress1", "9 Pier"},
                             {"ShipCity", "Oakland"}, {"ShipState", "CA"}, {"ShipZip", "94607"}});
    }

    // A package's customer control of its own, for checking what the ledger holds.
    accounting::AccountingControls ledger() { return accounting::openLedger(package.ledgerPath); }

    InvoiceSetup simple(double total = 100)
    {
        InvoiceSetup setup;
        setup.customerId = alpha;
        setup.total = total;
        setup.lines = {{s("Widget"), s("Blue"), db::nullText(), db::nullText(), 2, 19.99}};
        return setup;
    }
    // Opens the window, ticks the rows of the invoices in the grid and clicks its run button.
    void run(const char* gridName, const char* button, const QList<qint64>& invoices, int invoiceCol = col::Invoice)
    {
        if (!w)
            open();
        for (qint64 id : invoices) {
            const int r = rowOf(grid(gridName), invoiceCol, QString::number(id));
            ASSERT_GT(r, 0) << id;
            tick(grid(gridName), r);
        }
        package.log->clear();
        click(button);
    }
    QString result(const char* gridName, qint64 invoice, int resultCol = col::Result, int invoiceCol = col::Invoice) const
    {
        return grid(gridName)->TextMatrix(rowOf(grid(gridName), invoiceCol, QString::number(invoice)), resultCol);
    }

    // What the ledger file holds, read past the controls: the references under each document
    // number, oldest first.
    QHash<QString, QStringList> documentsByNumber() const
    {
        QHash<QString, QStringList> found;
        if (!QFile::exists(package.ledgerPath))
            return found;
        const QString name = s("ledgercheck");
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(s("QSQLITE"), name);
            c.setDatabaseName(package.ledgerPath);
            EXPECT_TRUE(c.open());
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec(s("SELECT RefNumber, Reference FROM Documents ORDER BY rowid")));
            while (q.next())
                found[q.value(0).toString()] << q.value(1).toString();
        }
        QSqlDatabase::removeDatabase(name);
        return found;
    }
    // One document as the ledger file holds it, read past the controls: its kind and header
    // members, then its lines, each as "item | description | quantity | rate | tax code".
    QStringList ledgerDocument(const QString& reference) const
    {
        QStringList found;
        const QString name = s("ledgerdocument");
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(s("QSQLITE"), name);
            c.setDatabaseName(package.ledgerPath);
            EXPECT_TRUE(c.open());
            const char* const statements[] = {
                "SELECT Kind, RefNumber, Customer, TxnDate, DueDate, Terms, PONumber, Flag FROM Documents WHERE Reference = ?",
                "SELECT Item, Description, Quantity, Rate, TaxCode FROM DocumentLines WHERE Reference = ? ORDER BY Line",
            };
            for (const char* sql : statements) {
                QSqlQuery q(c);
                EXPECT_TRUE(q.prepare(QLatin1String(sql)));
                q.addBindValue(reference);
                EXPECT_TRUE(q.exec());
                while (q.next()) {
                    QStringList values;
                    for (int i = 0; i < q.record().count(); ++i)
                        values << (q.isNull(i) ? s("NULL") : q.value(i).toString());
                    found << values.join(s(" | "));
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return found;
    }
    // The invoice names no document, or one that the ledger holds under its number.
    void expectNamesAnExistingDocument(qint64 invoice) const
    {
        const QString reference = db::toText(invoiceValue(invoice, "QBID"));
        if (!reference.isEmpty()) {
            EXPECT_TRUE(documentsByNumber().value(QString::number(invoice)).contains(reference))
                << "invoice " << invoice << " names " << reference.toStdString();
        }
    }
    // The ledger holds exactly one document under the invoice's number, and the invoice names it.
    void expectOneDocument(qint64 invoice) const
    {
        EXPECT_EQ(documentsByNumber().value(QString::number(invoice)), QStringList {db::toText(invoiceValue(invoice, "QBID"))})
            << "invoice " << invoice;
    }
    // Every document the ledger holds is named by an invoice or waits in the deletion queue.
    void expectNoDocumentForgotten() const
    {
        QStringList known;
        QSqlQuery q = db::exec(conn(), s("SELECT QBID FROM Invoice UNION ALL SELECT QBID FROM QBInvoicesToBeDeleted"));
        while (q.next())
            known << db::toText(q.value(0));
        for (const QStringList& references : documentsByNumber())
            for (const QString& reference : references)
                EXPECT_TRUE(known.contains(reference)) << "the ledger's " << reference.toStdString() << " is forgotten";
    }

    qint64 alpha = 0;
};

// Fails the first statement whose text holds the given text, once.
void failStatement(const char* text)
{
    auto done = std::make_shared<bool>(false);
    db::setStatementHook([done, text](const QString& sql) {
        if (!*done && sql.contains(QLatin1String(text))) {
            *done = true;
            throw db::DbError(std::string("injected failure at: ") + text);
        }
    });
}

// From now on every write to the ledger's documents fails, as when another program holds the
// ledger file.
void lockLedger()
{
    db::setStatementHook([](const QString& sql) {
        static const QRegularExpression write(QStringLiteral("^(INSERT|UPDATE|DELETE)\\b.*\\bDocument"));
        if (write.match(sql).hasMatch())
            throw db::DbError("database is locked", db::FailureKind::Busy);
    });
}

TEST_P(QBSyncRunsTest, TheCustomerStepLooksUpThenAddsTheRowWithEscapedAddresses)
{
    accounting::AccountingControls c = package.make();
    // Missing: added with the members in order, addresses escaped, apostrophes kept.
    accounting::EnsureAccountingCustomer(*c.customer, conn(), s("alpha & <sons>  "));
    EXPECT_EQ(package.log->calls,
              (QStringList {
                  s("Customer.LookUp(alpha & <sons>  )"), s("Customer.Reset"), s("Customer.setName(alpha & <sons>  )"),
                  s("Customer.setBillAddress(<Addr1>alpha &amp; &lt;sons&gt;  </Addr1><Addr2>1 Main St</Addr2><Addr3></Addr3>"
                    "<City>Austin</City><State>TX</State><PostalCode>78701</PostalCode>)"),
                  s("Customer.setPhone(5125550101)"), s("Customer.setFax(5125550102)"), s("Customer.setContact(Ann O'Neil)"),
                  s("Customer.setCellPhone(5125550103)"), s("Customer.setEmail(ann@alpha.test)"),
                  s("Customer.setShipAddress(<Addr1>Alpha Dock</Addr1><Addr2>9 Pier</Addr2><Addr3></Addr3><City>Oakland</City>"
                    "<State>CA</State><PostalCode>94607</PostalCode>)"),
                  s("Customer.Add"),
              }));

    // Known: one look-up and no database read (the customer table is out of reach).
    package.log->clear();
    db::exec(conn(), s("ALTER TABLE Customer RENAME TO CustomerAway"));
    accounting::EnsureAccountingCustomer(*c.customer, conn(), s("alpha & <sons>  "));
    EXPECT_EQ(package.log->calls, QStringList {s("Customer.LookUp(alpha & <sons>  )")});
    db::exec(conn(), s("ALTER TABLE CustomerAway RENAME TO Customer"));

    // No customer row: nothing is added.
    package.log->clear();
    accounting::EnsureAccountingCustomer(*c.customer, conn(), QString());
    EXPECT_EQ(package.log->calls, QStringList {s("Customer.LookUp()")});

    // A failing add passes up with its number.
    addCustomer(s("Beta"));
    package.log->failOn(s("Customer.Add"), 1, 555, s("refused"));
    try {
        accounting::EnsureAccountingCustomer(*c.customer, conn(), s("Beta"));
        ADD_FAILURE() << "no failure";
    } catch (const AccountingError& e) {
        EXPECT_EQ(e.number(), 555);
    }
}

TEST_P(QBSyncRunsTest, SendBuildsInvoiceAndCreditMemoMemberByMember)
{
    InvoiceSetup setup = simple(150);
    setup.tax = 3;
    setup.freight = -12.5;
    setup.misc = 4;
    setup.orderNumber = s("123456789012345678901234567890");
    setup.lines = {
        {s("Widget"), s("Blue"), s("C-1"), s("J-9"), 2.5, 19.99},
        {s("Gadget"), db::nullText(), db::nullText(), s("J-2"), 3.5, 1.015},
        {s("Gizmo"), s("Red"), s(""), db::nullText(), 0, 2.675},
    };
    const qint64 invoice = addInvoice(setup);
    InvoiceSetup memo = simple(-40);
    memo.freight = 12.5;
    memo.lines = {{s("Widget"), s("Back"), db::nullText(), db::nullText(), 1, 20}};
    const qint64 credit = addInvoice(memo);

    run("vsfgNew", "btnSendNewInvoices", {invoice});
    EXPECT_EQ(result("vsfgNew", invoice), s("Successful"));
    const QStringList expected = {
        s("Invoice.FindByRefNumber(%1, Alpha & <Sons>)").arg(invoice), s("Invoice.Reset"), s("Invoice.setRefNumber(%1)").arg(invoice), s("Invoice.setCustomer(Alpha & <Sons>)"),
        s("Invoice.setTxnDate(1/5/2024)"), s("Invoice.setDueDate(2/4/2024)"), s("Invoice.setTerms(Net 30)"),
        s("Invoice.setPONumber(1234567890123456789012345)"), s("Invoice.setFlag(true)"), s("Invoice.setLineCount(5)"),
        s("Invoice.setLineItem(0, Widget)"), s("Invoice.setLineDescription(0, Blue (PO: C-1)  (Job: J-9) )"),
        s("Invoice.setLineQuantity(0, 2)"), s("Invoice.setLineRate(0, 1999)"), s("Invoice.setLineTaxCode(0, TAX)"),
        s("Invoice.setLineItem(1, Gadget)"), s("Invoice.setLineDescription(1,  (Job: J-2) )"),
        s("Invoice.setLineQuantity(1, 4)"), s("Invoice.setLineRate(1, 101)"), s("Invoice.setLineTaxCode(1, TAX)"),
        s("Invoice.setLineItem(2, Gizmo)"), s("Invoice.setLineDescription(2, Red)"), s("Invoice.setLineQuantity(2, 0)"),
        s("Invoice.setLineRate(2, 268)"), s("Invoice.setLineTaxCode(2, TAX)"),
        s("Invoice.setLineItem(3, Freight)"), s("Invoice.setLineDescription(3, Freight)"), s("Invoice.setLineQuantity(3, -1)"),
        s("Invoice.setLineRate(3, 1250)"), s("Invoice.setLineTaxCode(3, TAX)"),
        s("Invoice.setLineItem(4, Misc.)"), s("Invoice.setLineDescription(4, Misc.)"), s("Invoice.setLineQuantity(4, 1)"),
        s("Invoice.setLineRate(4, 400)"), s("Invoice.setLineTaxCode(4, TAX)"), s("Invoice.Add"), s("Invoice.Reference"),
    };
    EXPECT_EQ(package.log->callsOf(s("Invoice.")), expected);
    ASSERT_EQ(package.log->calls.first(), s("Customer.LookUp(Alpha & <Sons>)"));

    // Stored: the reference in the row and on the invoice, the update mark cleared.
    const QString reference = grid("vsfgNew")->TextMatrix(rowOf(grid("vsfgNew"), col::Invoice, QString::number(invoice)), col::QBRef);
    EXPECT_FALSE(reference.isEmpty());
    EXPECT_EQ(db::toText(invoiceValue(invoice, "QBID")), reference);
    EXPECT_TRUE(invoiceValue(invoice, "NeedsUpdated").isNull());
    ledger().invoice->Get(reference);

    // The credit memo: no terms, opposite signs, quantity 1 on its freight line, NON without tax.
    run("vsfgNew", "btnSendNewInvoices", {credit});
    EXPECT_EQ(result("vsfgNew", credit), s("Successful"));
    // The sent row is skipped; the memo's number is looked up among the invoices too.
    EXPECT_EQ(package.log->callsOf(s("Invoice.")), QStringList {s("Invoice.FindByRefNumber(%1, Alpha & <Sons>)").arg(credit)});
    EXPECT_EQ(package.log->callsOf(s("CreditMemo.")),
              (QStringList {s("CreditMemo.FindByRefNumber(%1, Alpha & <Sons>)").arg(credit), s("CreditMemo.Reset"), s("CreditMemo.setRefNumber(%1)").arg(credit),
                            s("CreditMemo.setCustomer(Alpha & <Sons>)"), s("CreditMemo.setTxnDate(1/5/2024)"),
                            s("CreditMemo.setDueDate(2/4/2024)"), s("CreditMemo.setPONumber(PO-1)"), s("CreditMemo.setFlag(true)"),
                            s("CreditMemo.setLineCount(2)"), s("CreditMemo.setLineItem(0, Widget)"),
                            s("CreditMemo.setLineDescription(0, Back)"), s("CreditMemo.setLineQuantity(0, 1)"),
                            s("CreditMemo.setLineRate(0, -2000)"), s("CreditMemo.setLineTaxCode(0, NON)"),
                            s("CreditMemo.setLineItem(1, Freight)"), s("CreditMemo.setLineDescription(1, Freight)"),
                            s("CreditMemo.setLineQuantity(1, 1)"), s("CreditMemo.setLineRate(1, -1250)"),
                            s("CreditMemo.setLineTaxCode(1, NON)"), s("CreditMemo.Add"), s("CreditMemo.Reference")}));
}

TEST_P(QBSyncRunsTest, SendGoesOnPastAShipmentWithoutLinesAndStopsAtTheFirstFailure)
{
    const qint64 first = addInvoice(simple());
    InvoiceSetup empty = simple();
    empty.lines.clear();
    const qint64 noLines = addInvoice(empty);
    InvoiceSetup broken = simple();
    broken.lines[0].item = db::nullText();
    const qint64 nullItem = addInvoice(broken);
    const qint64 last = addInvoice(simple());
    InvoiceSetup changed = simple();
    changed.qbid = s("OLD");
    changed.needsUpdated = s("YES");
    addInvoice(changed);
    open();
    grid("vsfgUpdate")->setTextMatrix(1, col::Notes, s("edited"));

    run("vsfgNew", "btnSendNewInvoices", {first, noLines, nullItem, last});
    EXPECT_EQ(result("vsfgNew", first), s("Successful"));
    EXPECT_EQ(result("vsfgNew", noLines), s("Error with invoice."));
    EXPECT_EQ(result("vsfgNew", nullItem), s("Error 94: Line 1 of the shipment has no item name."));
    EXPECT_EQ(result("vsfgNew", last), QString());  // not reached
    EXPECT_TRUE(invoiceValue(noLines, "QBID").isNull());
    EXPECT_TRUE(invoiceValue(last, "QBID").isNull());
    EXPECT_EQ(package.log->callsOf(s("Invoice.Add")).size(), 1);
    EXPECT_EQ(package.log->callsOf(s("Customer.LookUp")).size(), 3);  // the empty shipment's customer step ran
    // The update grid was refilled (the edit is gone); the new grid was not.
    EXPECT_EQ(grid("vsfgUpdate")->TextMatrix(1, col::Notes), QString());
    EXPECT_EQ(grid("vsfgNew")->Rows(), 5);
    EXPECT_TRUE(messages.empty());

    // The next click tries the failed rows again and skips the successful one; a Total stored
    // below zero since the grid was filled turns the last invoice into a credit memo, and its
    // row shows it.
    const int lastRow = rowOf(grid("vsfgNew"), col::Invoice, QString::number(last));
    db::exec(conn(), s("UPDATE Invoice SET Total = -5 WHERE ID = ?"), {last});
    grid("vsfgNew")->setTextMatrix(rowOf(grid("vsfgNew"), col::Invoice, QString::number(nullItem)), 0, s("False"));
    package.log->clear();
    click("btnSendNewInvoices");
    EXPECT_EQ(result("vsfgNew", last), s("Successful"));
    EXPECT_EQ(grid("vsfgNew")->TextMatrix(lastRow, col::Total), s("-5"));
    EXPECT_EQ(package.log->callsOf(s("CreditMemo.Add")).size(), 1);
    EXPECT_TRUE(package.log->callsOf(s("Invoice.Add")).isEmpty());
    EXPECT_TRUE(package.log->callsOf(s("Invoice.setRefNumber(%1)").arg(first)).isEmpty());
}

TEST_P(QBSyncRunsTest, ACellThatIsNoNumberOrTickStopsTheRunNamingTheCell)
{
    InvoiceSetup setup = simple();
    setup.freight = 12.5;
    const qint64 invoice = addInvoice(setup);
    const qint64 next = addInvoice(simple());
    ASSERT_EQ(next, invoice + 1);
    open();
    const int r = rowOf(grid("vsfgNew"), col::Invoice, QString::number(invoice));
    grid("vsfgNew")->setTextMatrix(r, 0, s("maybe"));
    click("btnSendNewInvoices");
    EXPECT_TRUE(result("vsfgNew", invoice).startsWith(s("Error 13: The \"Transfer\" cell")));
    EXPECT_TRUE(invoiceValue(invoice, "QBID").isNull());

    // An invoice number that is not a whole number names no invoice: nothing reaches the
    // package, and no invoice (not the one it would round to) gets a reference.
    const QString half = QString::number(invoice) + s(".5");
    grid("vsfgNew")->setTextMatrix(r, 0, s("True"));
    grid("vsfgNew")->setTextMatrix(r, col::Invoice, half);
    package.log->clear();
    click("btnSendNewInvoices");
    EXPECT_EQ(grid("vsfgNew")->TextMatrix(r, col::Result),
              s("Error 13: The \"Invoice\" cell of row %1 does not read as a whole number: \"%2\".").arg(r).arg(half));
    EXPECT_TRUE(package.log->callsOf(s("Invoice.")).filter(s("Add")).isEmpty());
    EXPECT_TRUE(documentsByNumber().isEmpty());
    EXPECT_TRUE(invoiceValue(invoice, "QBID").isNull());
    EXPECT_TRUE(invoiceValue(next, "QBID").isNull());

    // The amounts and header cells are what the grid was filled with, never what goes: the
    // document is built from the invoice as stored, and the row shows it again.
    grid("vsfgNew")->setTextMatrix(r, col::Invoice, QString::number(invoice));
    const struct {
        int column;
        const char* typed;
        const char* stored;
    } typedOver[] = {{col::Freight, "lots", "12.5"}, {col::Total, "-100", "100"}, {col::Tax, "7", "0"},
                     {col::Customer, "Nobody", "Alpha & <Sons>"}, {col::Terms, "COD", "Net 30"}, {col::DueDate, "1/1/2030", "2/4/2024"}};
    for (const auto& c : typedOver)
        grid("vsfgNew")->setTextMatrix(r, c.column, s(c.typed));
    package.log->clear();
    click("btnSendNewInvoices");
    EXPECT_EQ(result("vsfgNew", invoice), s("Successful"));
    for (const auto& c : typedOver)
        EXPECT_EQ(grid("vsfgNew")->TextMatrix(r, c.column), s(c.stored)) << c.typed;
    const QStringList calls = package.log->callsOf(s("Invoice."));
    for (const char* sent : {"Invoice.setLineRate(1, 1250)", "Invoice.setLineTaxCode(0, NON)", "Invoice.setCustomer(Alpha & <Sons>)",
                             "Invoice.setTerms(Net 30)", "Invoice.setDueDate(2/4/2024)", "Invoice.Add"})
        EXPECT_TRUE(calls.contains(s(sent))) << sent;
    EXPECT_TRUE(package.log->callsOf(s("CreditMemo.Add")).isEmpty());
}

TEST_P(QBSyncRunsTest, UpdateKeepsAnInvoicesNumberAndReplacesACreditMemo)
{
    const qint64 invoice = addInvoice(simple());
    const qint64 memo = addInvoice(simple(-30));
    InvoiceSetup emptySetup = simple(-30);
    emptySetup.lines.clear();
    const qint64 emptyMemo = addInvoice(emptySetup);
    open();
    click("btnNewSelectAll");
    click("btnSendNewInvoices");
    ASSERT_EQ(result("vsfgNew", memo), s("Successful"));
    const QString oldInvoiceRef = db::toText(invoiceValue(invoice, "QBID"));
    const QString oldMemoRef = db::toText(invoiceValue(memo, "QBID"));
    // The empty memo could not be sent: give it the memo's old reference to replace.
    db::exec(conn(), s("UPDATE Invoice SET NeedsUpdated = 'YES', Freight = 7 WHERE ID IN (?, ?)"), {invoice, memo});
    db::exec(conn(), s("UPDATE Invoice SET NeedsUpdated = 'YES', QBID = ? WHERE ID = ?"), {oldMemoRef, emptyMemo});
    click("btnRefreshUpdate");

    // The shipment without lines comes first (its memo stays), then the others.
    run("vsfgUpdate", "btnUpdateExistingInvoices", {emptyMemo});
    EXPECT_EQ(result("vsfgUpdate", emptyMemo), s("Error with invoice."));
    EXPECT_TRUE(package.log->callsOf(s("CreditMemo.Delete")).isEmpty());
    ledger().creditMemo->Get(oldMemoRef);
    grid("vsfgUpdate")->setTextMatrix(rowOf(grid("vsfgUpdate"), col::Invoice, QString::number(emptyMemo)), 0, s("False"));

    run("vsfgUpdate", "btnUpdateExistingInvoices", {invoice, memo});
    EXPECT_EQ(result("vsfgUpdate", invoice), s("Successful"));
    EXPECT_EQ(result("vsfgUpdate", memo), s("Successful"));
    const QStringList invoiceCalls = package.log->callsOf(s("Invoice."));
    EXPECT_EQ(invoiceCalls.mid(0, 8),
              (QStringList {s("Invoice.FindByRefNumber(%1, Alpha & <Sons>)").arg(invoice), s("Invoice.Reset"), s("Invoice.Get(%1)").arg(oldInvoiceRef), s("Invoice.setTxnDate(1/5/2024)"),
                            s("Invoice.setDueDate(2/4/2024)"), s("Invoice.setTerms(Net 30)"), s("Invoice.setPONumber(PO-1)"),
                            s("Invoice.setFlag(true)")}));
    EXPECT_TRUE(invoiceCalls.contains(s("Invoice.Save")));
    EXPECT_TRUE(invoiceCalls.contains(s("Invoice.setLineItem(1, Freight)")));
    EXPECT_EQ(db::toText(invoiceValue(invoice, "QBID")), oldInvoiceRef);
    EXPECT_TRUE(invoiceValue(invoice, "NeedsUpdated").isNull());

    const QString newMemoRef = db::toText(invoiceValue(memo, "QBID"));
    EXPECT_NE(newMemoRef, oldMemoRef);
    EXPECT_EQ(grid("vsfgUpdate")->TextMatrix(rowOf(grid("vsfgUpdate"), col::Invoice, QString::number(memo)), col::QBRef), newMemoRef);
    accounting::AccountingControls check = ledger();
    check.creditMemo->Get(newMemoRef);
    EXPECT_THROW(check.creditMemo->Get(oldMemoRef), AccountingError);
    EXPECT_TRUE(package.log->callsOf(s("CreditMemo.setRefNumber(%1)").arg(memo)).size() == 1);
    // The old memo goes only after the new one is added (and stored).
    const QStringList memoCalls = package.log->callsOf(s("CreditMemo."));
    EXPECT_LT(memoCalls.indexOf(s("CreditMemo.Add")), memoCalls.indexOf(s("CreditMemo.Delete")));
    EXPECT_EQ(memoCalls.count(s("CreditMemo.Delete")), 1);
    EXPECT_EQ(queueCount(), 0);
    // Neither grid was refilled.
    EXPECT_EQ(grid("vsfgUpdate")->Rows(), 4);
}

// The shipment of a sent invoice saved again so that its total crossed zero: the package holds
// the invoice's reference as the other kind of document. The update replaces it with a whole
// new document of the invoice's kind, built as a send builds it, stores the new reference, and
// goes on with the next row.
TEST_P(QBSyncRunsTest, UpdateReplacesADocumentWhoseTotalCrossedZeroAndGoesOn)
{
    struct Case {
        const char* what;
        double sentTotal, sentMisc;  // when sent
        double total, misc;          // after the shipment was saved again
        QStringList document;        // the ledger's document afterwards; %1 the invoice number
    };
    const Case cases[] = {
        {"an invoice turned credit memo", 6, 0, -44, -50,
         {s("CreditMemo | %1 | Alpha & <Sons> | 1/5/2024 | 2/4/2024 | NULL | PO-1 | 1"), s("Widget | Blue | 2 | -300 | NON"),
          s("Misc. | Misc. | 1 | 5000 | NON")}},
        {"a credit memo turned invoice", -30, -36, 10, 4,
         {s("Invoice | %1 | Alpha & <Sons> | 1/5/2024 | 2/4/2024 | Net 30 | PO-1 | 1"), s("Widget | Blue | 2 | 300 | NON"),
          s("Misc. | Misc. | 1 | 400 | NON")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        toolkit::closeAllWindows();
        w = nullptr;
        InvoiceSetup setup = simple(k.sentTotal);
        setup.misc = k.sentMisc;
        setup.lines = {{s("Widget"), s("Blue"), db::nullText(), db::nullText(), 2, 3}};
        const qint64 crossed = addInvoice(setup);
        const qint64 next = addInvoice(simple(20));  // the next row of the grid
        run("vsfgNew", "btnSendNewInvoices", {crossed, next});
        ASSERT_EQ(result("vsfgNew", crossed), s("Successful"));
        ASSERT_EQ(result("vsfgNew", next), s("Successful"));
        const QString oldRef = db::toText(invoiceValue(crossed, "QBID"));
        db::exec(conn(), s("UPDATE Invoice SET Total = ?, Miscellaneous = ?, NeedsUpdated = 'YES' WHERE ID = ?"),
                 {k.total, k.misc, crossed});
        db::exec(conn(), s("UPDATE Invoice SET Freight = 7, NeedsUpdated = 'YES' WHERE ID = ?"), {next});
        toolkit::closeAllWindows();
        w = nullptr;

        run("vsfgUpdate", "btnUpdateExistingInvoices", {crossed, next});
        EXPECT_EQ(result("vsfgUpdate", crossed), s("Successful"));
        EXPECT_EQ(result("vsfgUpdate", next), s("Successful"));
        const QString newRef = db::toText(invoiceValue(crossed, "QBID"));
        EXPECT_NE(newRef, oldRef);
        EXPECT_EQ(grid("vsfgUpdate")->TextMatrix(rowOf(grid("vsfgUpdate"), col::Invoice, QString::number(crossed)), col::QBRef),
                  newRef);
        EXPECT_TRUE(invoiceValue(crossed, "NeedsUpdated").isNull());
        expectOneDocument(crossed);  // the old document is gone
        QStringList expected = k.document;
        expected[0] = expected[0].arg(crossed);
        EXPECT_EQ(ledgerDocument(newRef), expected);

        EXPECT_TRUE(invoiceValue(next, "NeedsUpdated").isNull());
        expectOneDocument(next);
        EXPECT_TRUE(ledgerDocument(db::toText(invoiceValue(next, "QBID"))).contains(s("Freight | Freight | 1 | 700 | NON")));
        EXPECT_EQ(queueCount(), 0);
        EXPECT_TRUE(messages.empty());
    }
}

// A reference that neither the invoices nor the credit memos of the package know stops the run
// at its row with the failure of the invoice's own kind.
TEST_P(QBSyncRunsTest, UpdateStopsAtAReferenceThePackageDoesNotHold)
{
    const struct {
        double total;
        const char* kind;       // the control asked first
        const char* otherKind;  // the one asked next
        const char* text;
    } cases[] = {
        {100, "Invoice", "CreditMemo", "Error 20703: The invoice with the reference \"NOT-THERE\" was not found."},
        {-100, "CreditMemo", "Invoice", "Error 20703: The credit memo with the reference \"NOT-THERE\" was not found."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        toolkit::closeAllWindows();
        w = nullptr;
        db::exec(conn(), s("DELETE FROM Invoice"));
        InvoiceSetup setup = simple(k.total);
        setup.qbid = s("NOT-THERE");
        setup.needsUpdated = s("YES");
        const qint64 a = addInvoice(setup);
        setup.qbid = s("ALSO-NOT");
        const qint64 b = addInvoice(setup);
        open();
        run("vsfgUpdate", "btnUpdateExistingInvoices", {a, b});
        EXPECT_EQ(result("vsfgUpdate", a), s(k.text));
        EXPECT_EQ(result("vsfgUpdate", b), QString());
        EXPECT_EQ(db::toText(invoiceValue(a, "QBID")), s("NOT-THERE"));
        EXPECT_EQ(db::toText(invoiceValue(a, "NeedsUpdated")), s("YES"));
        EXPECT_TRUE(package.log->callsOf(s("Invoice.Save")).isEmpty());
        for (const char* nothing : {"Invoice.Add", "CreditMemo.Add", "Invoice.Delete", "CreditMemo.Delete"})
            EXPECT_TRUE(package.log->callsOf(s(nothing)).isEmpty()) << nothing;
        EXPECT_EQ(package.log->callsOf(s("%1.Get").arg(QLatin1String(k.kind))), QStringList {s("%1.Get(NOT-THERE)").arg(QLatin1String(k.kind))});
        EXPECT_EQ(package.log->callsOf(s("%1.Get").arg(QLatin1String(k.otherKind))).size(), 1);
        EXPECT_EQ(queueCount(), 0);
    }
}

TEST_P(QBSyncRunsTest, RemovalDequeuesOnSuccessAndOnUnknownReferencesAndKeepsOtherFailures)
{
    // Three sent invoices, their references queued; one queued twice; one unknown to the package.
    const qint64 a = addInvoice(simple()), b = addInvoice(simple()), c = addInvoice(simple());
    open();
    click("btnNewSelectAll");
    click("btnSendNewInvoices");
    const auto ref = [&](qint64 id) { return db::toText(invoiceValue(id, "QBID")); };
    db::exec(conn(), s("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) VALUES (?, ?), (?, ?), (?, ?), (?, ?), (?, ?)"),
             {a, ref(a), b, ref(b), b, ref(b), c, ref(c), qint64(77), s("GONE")});
    click("btnRefreshDeleteGrid");
    grid::FlexGrid* d = grid("vsfgDelete");
    ASSERT_EQ(d->Rows(), 6);
    package.log->failOn(s("Invoice.Delete"), 3, 777, s("The package is busy."));  // c's delete

    click("btnDeleteSelectAll");
    package.log->clear();
    click("btnDeleteOldInvoices");
    EXPECT_EQ(column(d, 3), (QStringList {s("Successful"), s("Successful"),
                                          s("Errors"),  // b's duplicate row: its invoice is gone already
                                          s("Error 777: The package is busy."), s("Errors")}));
    EXPECT_EQ(column(d, 1), (QStringList {QString::number(a), QString::number(b), QString::number(b), QString::number(c), s("77")}));
    EXPECT_EQ(queueCount(), 1);  // only c's row stays
    EXPECT_THROW(ledger().invoice->Get(ref(a)), AccountingError);

    // The failed row succeeds on the next click; the successful ones are skipped.
    package.log->clear();
    click("btnDeleteOldInvoices");
    EXPECT_EQ(d->TextMatrix(4, 3), s("Successful"));
    EXPECT_EQ(queueCount(), 0);
    EXPECT_EQ(package.log->callsOf(s("Invoice.Get")).size(), 3);  // the two "Errors" rows and c
    EXPECT_TRUE(messages.empty());
}

TEST_P(QBSyncRunsTest, RemovalTakesACreditMemoOutOfThePackageToo)
{
    // A sent credit memo and a sent invoice, both queued; the queue does not say which is which.
    const qint64 memo = addInvoice(simple(-40)), invoice = addInvoice(simple());
    open();
    click("btnNewSelectAll");
    click("btnSendNewInvoices");
    const auto ref = [&](qint64 id) { return db::toText(invoiceValue(id, "QBID")); };
    const QString memoRef = ref(memo);
    ASSERT_FALSE(memoRef.isEmpty());
    db::exec(conn(), s("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) VALUES (?, ?), (?, ?)"),
             {memo, memoRef, invoice, ref(invoice)});
    click("btnRefreshDeleteGrid");
    grid::FlexGrid* d = grid("vsfgDelete");
    ASSERT_EQ(d->Rows(), 3);

    // A credit memo that cannot be deleted right now keeps its queue row and says why.
    package.log->failOn(s("CreditMemo.Delete"), 1, 777, s("The package is busy."));
    click("btnDeleteSelectAll");
    click("btnDeleteOldInvoices");
    EXPECT_EQ(d->TextMatrix(rowOf(d, 1, QString::number(memo)), 3), s("Error 777: The package is busy."));
    EXPECT_EQ(d->TextMatrix(rowOf(d, 1, QString::number(invoice)), 3), s("Successful"));
    EXPECT_EQ(queueCount(), 1);
    EXPECT_NO_THROW(ledger().creditMemo->Get(memoRef));

    // The next click removes it from the package and from the queue.
    package.log->clear();
    click("btnDeleteOldInvoices");
    EXPECT_EQ(d->TextMatrix(rowOf(d, 1, QString::number(memo)), 3), s("Successful"));
    EXPECT_EQ(package.log->callsOf(s("Invoice.Delete")).size(), 0);  // the invoices do not know it
    EXPECT_EQ(package.log->callsOf(s("CreditMemo.")),
              (QStringList {s("CreditMemo.Reset"), s("CreditMemo.Get(%1)").arg(memoRef), s("CreditMemo.Delete")}));
    EXPECT_EQ(queueCount(), 0);
    EXPECT_THROW(ledger().creditMemo->Get(memoRef), AccountingError);
    EXPECT_TRUE(messages.empty());
}

// A fault injected at each step of each run: the row shows the fault, nothing after it runs,
// nothing is stored for it.
TEST_P(QBSyncRunsTest, AFaultAtAnyStepIsWrittenIntoItsRowAndEndsTheRun)
{
    struct Case {
        const char* gridName;
        const char* button;
        const char* operation;
        bool sent;  // the invoices were sent first (update runs)
        bool creditMemo;
        bool storedFirst;  // the fault comes after the new document was stored
    };
    const Case cases[] = {
        {"vsfgNew", "btnSendNewInvoices", "Customer.Add", false, false, false},
        {"vsfgNew", "btnSendNewInvoices", "Invoice.Reset", false, false, false},
        {"vsfgNew", "btnSendNewInvoices", "Invoice.setCustomer", false, false, false},
        {"vsfgNew", "btnSendNewInvoices", "Invoice.setLineCount", false, false, false},
        {"vsfgNew", "btnSendNewInvoices", "Invoice.setLineRate", false, false, false},
        {"vsfgNew", "btnSendNewInvoices", "Invoice.Add", false, false, false},
        {"vsfgNew", "btnSendNewInvoices", "Invoice.Reference", false, false, false},
        {"vsfgNew", "btnSendNewInvoices", "CreditMemo.Add", false, true, false},
        {"vsfgUpdate", "btnUpdateExistingInvoices", "Invoice.Get", true, false, false},
        {"vsfgUpdate", "btnUpdateExistingInvoices", "Invoice.setTxnDate", true, false, false},
        {"vsfgUpdate", "btnUpdateExistingInvoices", "Invoice.Save", true, false, false},
        {"vsfgUpdate", "btnUpdateExistingInvoices", "CreditMemo.Get", true, true, false},
        {"vsfgUpdate", "btnUpdateExistingInvoices", "CreditMemo.Delete", true, true, true},
        {"vsfgUpdate", "btnUpdateExistingInvoices", "CreditMemo.Add", true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.operation);
        toolkit::closeAllWindows();
        w = nullptr;
        db::exec(conn(), s("DELETE FROM Invoice"));
        const double total = k.creditMemo ? -10 : 10;
        const qint64 first = addInvoice(simple(total));
        const qint64 second = addInvoice(simple(total));
        QString oldRef;
        if (k.sent) {
            open();
            click("btnNewSelectAll");
            click("btnSendNewInvoices");
            db::exec(conn(), s("UPDATE Invoice SET NeedsUpdated = 'YES'"));
            oldRef = db::toText(invoiceValue(first, "QBID"));
            ASSERT_FALSE(oldRef.isEmpty());
            toolkit::closeAllWindows();
            w = nullptr;
        } else {
            // A customer of its own, so that the customer step adds it.
            const qint64 fresh = addCustomer(s("Fresh %1").arg(QLatin1String(k.operation)));
            db::exec(conn(), s("UPDATE Invoice SET CustomerID = ?"), {fresh});
        }
        package.log->failOn(s(k.operation), 1, 4242, s("Injected fault."));
        open();
        click(k.gridName == QByteArray("vsfgNew") ? "btnNewSelectAll" : "btnUpdateSelectAll");
        click(k.button);
        EXPECT_EQ(result(k.gridName, first), s("Error 4242: Injected fault."));
        EXPECT_EQ(result(k.gridName, second), QString());
        if (k.storedFirst) {
            // The new memo is stored; the old one waits in the deletion queue.
            const QString stored = db::toText(invoiceValue(first, "QBID"));
            EXPECT_NE(stored, oldRef);
            EXPECT_NO_THROW(ledger().creditMemo->Get(stored));
            EXPECT_TRUE(invoiceValue(first, "NeedsUpdated").isNull());
            EXPECT_EQ(queueCount(), 1);
            db::exec(conn(), s("DELETE FROM QBInvoicesToBeDeleted"));
        } else if (k.sent) {
            EXPECT_EQ(db::toText(invoiceValue(first, "QBID")), oldRef);
            EXPECT_EQ(db::toText(invoiceValue(first, "NeedsUpdated")), s("YES"));
        } else {
            EXPECT_TRUE(invoiceValue(first, "QBID").isNull());
        }
        EXPECT_TRUE(invoiceValue(second, "NeedsUpdated").isNull() == !k.sent);
    }
}

// A failure injected at each step of a send or an update, then the same click again: the
// failed run leaves every invoice naming nothing or a document the ledger holds, the repeated
// run leaves exactly one document per invoice, named by it and of the invoice's kind, and a
// later update goes on. Crossing: the first invoice was sent as the other kind of document
// and its total has crossed zero since.
TEST_P(QBSyncRunsTest, ARunRepeatedAfterAFailureAtAnyStepLeavesOneDocumentPerInvoice)
{
    enum Run { Send, Update, Crossing };
    struct Case {
        const char* step;
        Run run;
        bool creditMemo;  // the invoices' kind when the failed run starts
        std::function<void(grid::FlexGrid&, int row)> arm;  // row: the first invoice's
        int number;                                          // of the error the failed run shows
    };
    const auto failOn = [this](const char* operation, int nth = 1) {
        return [this, operation, nth](grid::FlexGrid&, int) { package.log->failOn(s(operation), nth, 4242, s("Injected fault.")); };
    };
    const auto failing = [](const char* statement) { return [statement](grid::FlexGrid&, int) { failStatement(statement); }; };
    const auto lockedAt = [this](const char* operation, int nth) {
        return [this, operation, nth](grid::FlexGrid&, int) { package.log->atCall(s(operation), nth, lockLedger); };
    };
    const auto locked = [](grid::FlexGrid&, int) { lockLedger(); };
    const char* const store = "UPDATE Invoice SET QBID";
    const Case cases[] = {
        {"send: the look-up by number fails", Send, false, failOn("Invoice.FindByRefNumber"), 4242},
        {"send: the add is refused", Send, false, failOn("Invoice.Add"), 4242},
        {"send: the ledger is locked", Send, false, locked, errors::LedgerFailure},
        {"send: the reference cannot be read", Send, false, failOn("Invoice.Reference"), 4242},
        {"send: the reference store fails", Send, false, failing(store), errors::Database},
        {"send memo: the add is refused", Send, true, failOn("CreditMemo.Add"), 4242},
        {"send memo: the ledger is locked", Send, true, locked, errors::LedgerFailure},
        {"send memo: the reference store fails", Send, true, failing(store), errors::Database},
        {"update: the save is refused", Update, false, failOn("Invoice.Save"), 4242},
        {"update: the ledger is locked", Update, false, locked, errors::LedgerFailure},
        {"update: the reference store fails", Update, false, failing(store), errors::Database},
        {"update memo: the look-up by number fails", Update, true, failOn("CreditMemo.FindByRefNumber"), 4242},
        {"update memo: the add is refused", Update, true, failOn("CreditMemo.Add"), 4242},
        {"update memo: a line of the new memo is refused", Update, true, failOn("CreditMemo.setLineTaxCode"), 4242},
        {"update memo: the ledger is locked", Update, true, locked, errors::LedgerFailure},
        {"update memo: the ledger locks before the new memo", Update, true, lockedAt("CreditMemo.Reset", 2), errors::LedgerFailure},
        {"update memo: the reference cannot be read", Update, true, failOn("CreditMemo.Reference"), 4242},
        {"update memo: the reference store fails", Update, true, failing(store), errors::Database},
        {"update memo: queueing the old memo fails", Update, true, failing("INSERT INTO QBInvoicesToBeDeleted"), errors::Database},
        {"update memo: the ledger locks before the old memo goes", Update, true, lockedAt("CreditMemo.Reference", 1),
         errors::LedgerFailure},
        {"update memo: the old memo's delete is refused", Update, true, failOn("CreditMemo.Delete"), 4242},
        {"update memo: its queue row cannot be removed", Update, true, failing("DELETE FROM QBInvoicesToBeDeleted"), errors::Database},
        {"to memo: the old invoice cannot be read", Crossing, true, failOn("Invoice.Get"), 4242},
        {"to memo: the add is refused", Crossing, true, failOn("CreditMemo.Add"), 4242},
        {"to memo: the reference cannot be read", Crossing, true, failOn("CreditMemo.Reference"), 4242},
        {"to memo: the reference store fails", Crossing, true, failing(store), errors::Database},
        {"to memo: queueing the old invoice fails", Crossing, true, failing("INSERT INTO QBInvoicesToBeDeleted"), errors::Database},
        {"to memo: the ledger locks before the old invoice goes", Crossing, true, lockedAt("CreditMemo.Reference", 1),
         errors::LedgerFailure},
        {"to memo: the old invoice's delete is refused", Crossing, true, failOn("Invoice.Delete"), 4242},
        {"to invoice: the old memo cannot be read", Crossing, false, failOn("CreditMemo.Get"), 4242},
        {"to invoice: the add is refused", Crossing, false, failOn("Invoice.Add"), 4242},
        {"to invoice: the reference cannot be read", Crossing, false, failOn("Invoice.Reference"), 4242},
        {"to invoice: the reference store fails", Crossing, false, failing(store), errors::Database},
        {"to invoice: the ledger locks before the old memo goes", Crossing, false, lockedAt("Invoice.Reference", 1),
         errors::LedgerFailure},
        {"to invoice: the old memo's delete is refused", Crossing, false, failOn("CreditMemo.Delete"), 4242},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        toolkit::closeAllWindows();
        w = nullptr;
        const double sign = k.creditMemo ? -1 : 1;
        const qint64 first = addInvoice(simple(k.run == Crossing ? -10 * sign : 10 * sign));
        const qint64 second = addInvoice(simple(20 * sign));
        const QList<qint64> both {first, second};
        if (k.run != Send) {
            run("vsfgNew", "btnSendNewInvoices", both);
            ASSERT_EQ(result("vsfgNew", second), s("Successful"));
            db::exec(conn(), s("UPDATE Invoice SET NeedsUpdated = 'YES' WHERE ID IN (?, ?)"), {first, second});
            db::exec(conn(), s("UPDATE Invoice SET Total = ? WHERE ID = ?"), {10 * sign, first});
            toolkit::closeAllWindows();
            w = nullptr;
        }
        const char* gridName = k.run == Send ? "vsfgNew" : "vsfgUpdate";
        const char* button = k.run == Send ? "btnSendNewInvoices" : "btnUpdateExistingInvoices";
        open();
        grid::FlexGrid* g = grid(gridName);
        const int row = rowOf(g, col::Invoice, QString::number(first));
        ASSERT_GT(row, 0);
        k.arm(*g, row);
        run(gridName, button, both);
        db::setStatementHook({});
        EXPECT_TRUE(result(gridName, first).startsWith(s("Error %1: ").arg(k.number))) << result(gridName, first).toStdString();
        for (qint64 id : both)
            expectNamesAnExistingDocument(id);

        // The same click again.
        click(button);
        EXPECT_EQ(result(gridName, first), s("Successful"));
        EXPECT_EQ(result(gridName, second), s("Successful"));
        for (qint64 id : both) {
            expectOneDocument(id);
            accounting::AccountingControls check = ledger();
            accounting::DocumentControl& kind = k.creditMemo ? static_cast<accounting::DocumentControl&>(*check.creditMemo)
                                                             : static_cast<accounting::DocumentControl&>(*check.invoice);
            EXPECT_NO_THROW(kind.Get(db::toText(invoiceValue(id, "QBID")))) << id;
        }
        EXPECT_EQ(queueCount(), 0);

        // The next shipment change of both invoices is updated as any other.
        db::exec(conn(), s("UPDATE Invoice SET NeedsUpdated = 'YES' WHERE ID IN (?, ?)"), {first, second});
        click("btnRefreshUpdate");
        run("vsfgUpdate", "btnUpdateExistingInvoices", both);
        EXPECT_EQ(result("vsfgUpdate", first), s("Successful"));
        EXPECT_EQ(result("vsfgUpdate", second), s("Successful"));
        for (qint64 id : both)
            expectOneDocument(id);
        EXPECT_EQ(queueCount(), 0);
        EXPECT_TRUE(messages.empty());
    }
}

// A retried send whose total crossed zero since the failed attempt: the invoice that attempt
// left in the ledger goes once the credit memo is stored; a document of the same number that
// belongs to another customer (made in the package by hand) is neither taken nor removed.
TEST_P(QBSyncRunsTest, ARetriedSendRemovesWhatTheFailedAttemptLeftAndNothingElse)
{
    const qint64 invoice = addInvoice(simple(10));
    QString foreign;
    {
        accounting::AccountingControls c = ledger();
        c.customer->Reset();
        c.customer->setName(s("Someone Else"));
        c.customer->Add();
        c.invoice->Reset();
        c.invoice->setRefNumber(QString::number(invoice));
        c.invoice->setCustomer(s("Someone Else"));
        c.invoice->Add();
        foreign = c.invoice->Reference();
    }
    failStatement("UPDATE Invoice SET QBID");
    run("vsfgNew", "btnSendNewInvoices", {invoice});
    db::setStatementHook({});
    ASSERT_TRUE(result("vsfgNew", invoice).startsWith(s("Error 20800: ")));
    ASSERT_EQ(documentsByNumber().value(QString::number(invoice)).size(), 2);

    db::exec(conn(), s("UPDATE Invoice SET Total = -10 WHERE ID = ?"), {invoice});
    package.log->clear();
    click("btnSendNewInvoices");
    EXPECT_EQ(result("vsfgNew", invoice), s("Successful"));
    const QString memo = db::toText(invoiceValue(invoice, "QBID"));
    EXPECT_EQ(documentsByNumber().value(QString::number(invoice)), (QStringList {foreign, memo}));
    EXPECT_EQ(package.log->callsOf(s("CreditMemo.Add")).size(), 1);
    EXPECT_TRUE(package.log->callsOf(s("Invoice.Add")).isEmpty());
    EXPECT_EQ(queueCount(), 0);
    accounting::AccountingControls check = ledger();
    check.invoice->Get(foreign);
    check.creditMemo->Get(memo);
}

// Another workstation stores a reference on the invoice, or deletes the invoice, while this one
// sends or updates it: the document this run adds is stored or queued for removal, and the one
// the invoice named before goes, so no document is left that nothing names.
TEST_P(QBSyncRunsTest, AnotherWorkstationsStoreOrDeletionDuringARunLeavesNoDocumentForgotten)
{
    enum Change { SentThere, Deleted };
    struct Case {
        const char* what;
        bool update;
        bool creditMemo;
        Change change;
    };
    const Case cases[] = {
        {"send: sent at the other workstation meanwhile", false, false, SentThere},
        {"send memo: sent at the other workstation meanwhile", false, true, SentThere},
        {"send: the shipment deleted meanwhile", false, false, Deleted},
        {"update memo: the shipment deleted meanwhile", true, true, Deleted},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        toolkit::closeAllWindows();
        w = nullptr;
        const qint64 invoice = addInvoice(simple(k.creditMemo ? -10 : 10));
        if (k.update) {
            run("vsfgNew", "btnSendNewInvoices", {invoice});
            ASSERT_EQ(result("vsfgNew", invoice), s("Successful"));
            db::exec(conn(), s("UPDATE Invoice SET NeedsUpdated = 'YES' WHERE ID = ?"), {invoice});
            toolkit::closeAllWindows();
            w = nullptr;
        }
        const char* gridName = k.update ? "vsfgUpdate" : "vsfgNew";
        open();
        // Just before this workstation's add reaches the package.
        package.log->atCall(s(k.creditMemo ? "CreditMemo.Add" : "Invoice.Add"), 1, [&] {
            if (k.change == SentThere) {
                accounting::AccountingControls there = ledger();
                accounting::DocumentControl& doc = k.creditMemo ? static_cast<accounting::DocumentControl&>(*there.creditMemo)
                                                                : static_cast<accounting::DocumentControl&>(*there.invoice);
                doc.Reset();
                doc.setRefNumber(QString::number(invoice));
                doc.setCustomer(s("Alpha & <Sons>"));
                doc.Add();
                db::exec(conn(), s("UPDATE Invoice SET QBID = ?, NeedsUpdated = NULL WHERE ID = ?"), {doc.Reference(), invoice});
            } else {
                // As the shipment window deletes a shipment: what was sent joins the queue.
                db::exec(conn(),
                         s("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) SELECT ID, QBID FROM Invoice "
                           "WHERE ID = ? AND QBID IS NOT NULL AND QBID <> ''"),
                         {invoice});
                db::exec(conn(), s("DELETE FROM Invoice WHERE ID = ?"), {invoice});
            }
        });
        run(gridName, k.update ? "btnUpdateExistingInvoices" : "btnSendNewInvoices", {invoice});
        EXPECT_EQ(result(gridName, invoice), s("Successful"));
        expectNoDocumentForgotten();
        if (k.change == SentThere) {
            expectOneDocument(invoice);
            EXPECT_EQ(queueCount(), 0);
        } else {
            // Every document of the deleted invoice, the one this run added included, waits for
            // the removal run, which takes them all out of the package.
            const QStringList left = documentsByNumber().value(QString::number(invoice));
            EXPECT_EQ(left.size(), k.update ? 2 : 1);
            EXPECT_EQ(queueCount(), left.size());
            click("btnRefreshDeleteGrid");
            click("btnDeleteSelectAll");
            click("btnDeleteOldInvoices");
            EXPECT_TRUE(documentsByNumber().value(QString::number(invoice)).isEmpty());
            EXPECT_EQ(queueCount(), 0);
        }
        EXPECT_TRUE(messages.empty());
    }
}

}  // namespace
INSTANTIATE_DB_TEST(QBSyncRunsTest);
}  // namespace synctest
