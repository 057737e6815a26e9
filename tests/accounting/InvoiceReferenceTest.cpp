// The store of the accounting package's reference of an invoice.
#include "accounting/QBSync.h"
#include "support/OrderFixtures.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

namespace invoicereferencetest {

using namespace orderfixtures;

class InvoiceReferenceTest : public testsupport::DbTest {};

TEST_P(InvoiceReferenceTest, StoringTheAccountingReferenceClearsTheUpdateMark)
{
    const qint64 a = addInvoice(conn(), 1, 1);
    const qint64 b = addInvoice(conn(), 2, 2);
    // There is no WHERE, so both invoices start marked and with the same reference; b then shows
    // that storing for a leaves other rows alone.
    db::exec(conn(), QStringLiteral("UPDATE Invoice SET NeedsUpdated = ?, QBID = ?"),
             {QStringLiteral("YES"), QStringLiteral("OLD-1")});

    // The quote would end a text literal if the reference were pasted into the SQL. Reading it
    // back unchanged, with both rows still there, shows that it is stored as a plain value.
    const QString reference = QStringLiteral("8A2-1234'; DELETE FROM Invoice; --");
    accounting::SetInvoiceQBID(a, reference);

    QSqlQuery r = db::exec(conn(), QStringLiteral("SELECT ID, QBID, NeedsUpdated FROM Invoice ORDER BY ID"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(db::toId(r.value(0)), a);
    EXPECT_EQ(r.value(1).toString(), reference);
    EXPECT_TRUE(r.value(2).isNull());
    ASSERT_TRUE(r.next());
    EXPECT_EQ(db::toId(r.value(0)), b);
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("OLD-1"));
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("YES"));
    // Ends the open result before the connection is used for the updates below.
    r.finish();

    // Stored for a document built before the invoice changed: the mark is set, whatever it was.
    db::exec(conn(), QStringLiteral("UPDATE Invoice SET NeedsUpdated = NULL WHERE ID = ?"), {b});
    // Both marks are null here: a's was cleared by the first store, b's by the update just above.
    // The YES read back therefore comes from UpdateMark::Set.
    for (qint64 invoice : {a, b}) {
        accounting::SetInvoiceQBID(invoice, QStringLiteral("NEW-%1").arg(invoice), conn(), accounting::UpdateMark::Set);
        EXPECT_EQ(db::toText(db::scalar(conn(), QStringLiteral("SELECT QBID FROM Invoice WHERE ID = ?"), {invoice})),
                  QStringLiteral("NEW-%1").arg(invoice));
        EXPECT_EQ(db::toText(db::scalar(conn(), QStringLiteral("SELECT NeedsUpdated FROM Invoice WHERE ID = ?"), {invoice})),
                  QStringLiteral("YES"));
    }
}

TEST_P(InvoiceReferenceTest, AnOverlongAccountingReferenceIsRefusedOnBothEngines)
{
    const qint64 a = addInvoice(conn(), 1, 1);
    db::exec(conn(), QStringLiteral("UPDATE Invoice SET NeedsUpdated = ?, QBID = ?"),
             {QStringLiteral("YES"), QStringLiteral("OLD-1")});

    // 51 characters must raise an error, not be cut to fit. The row is read again afterwards
    // because the refusal must leave both the old reference and the mark in place.
    EXPECT_THROW(accounting::SetInvoiceQBID(a, QString(51, u'7')), db::DbError);

    QSqlQuery r = db::exec(conn(), QStringLiteral("SELECT QBID, NeedsUpdated FROM Invoice WHERE ID = ?"), {a});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("OLD-1"));
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("YES"));
}

INSTANTIATE_DB_TEST(InvoiceReferenceTest);

}  // namespace invoicereferencetest
