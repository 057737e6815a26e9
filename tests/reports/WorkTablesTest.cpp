// Dropping the statement report's work tables.
#include "support/OrderFixtures.h"
#include "reports/WorkTables.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

using namespace orderfixtures;
using testsupport::DbTest;

namespace {

// Checks that reports::DropTable() removes the two work tables of the statement report, accepts a
// missing one and leaves other tables alone. createStatementTables() makes the pair, and canRead()
// tells whether a table is there by querying it. Temporary tables are visible to their own
// connection alone, so both helpers use conn().
class DropTableTest : public DbTest {
protected:
    void createStatementTables()
    {
        db::exec(conn(), QStringLiteral("CREATE TEMPORARY TABLE tmpCustomerInvoices AS "
                                        "SELECT CustomerID AS Customer, SUM(Total) AS Invoiced FROM Invoice GROUP BY CustomerID"));
        db::exec(conn(), QStringLiteral("CREATE TEMPORARY TABLE tmpCustomerPayments AS "
                                        "SELECT CustomerID AS Customer, SUM(Amount) AS Payments FROM Payments GROUP BY CustomerID"));
    }

    bool canRead(const QString& table)
    {
        QSqlQuery probe(conn());
        // On PostgreSQL a failed SELECT also aborts an open transaction, so probe outside one.
        return probe.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    }
};

TEST_P(DropTableTest, DropsTheStatementTablesSoTheyCanBeMadeAnew)
{
    createStatementTables();
    ASSERT_TRUE(canRead(QStringLiteral("tmpCustomerInvoices")));

    reports::DropTable(QStringLiteral("tmpCustomerInvoices"));
    reports::DropTable(QStringLiteral("tmpCustomerPayments"));
    EXPECT_FALSE(canRead(QStringLiteral("tmpCustomerInvoices")));
    EXPECT_FALSE(canRead(QStringLiteral("tmpCustomerPayments")));

    // Missing tables are no error, and the statement run can create them again.
    reports::DropTable(QStringLiteral("tmpCustomerInvoices"));
    reports::DropTable(QStringLiteral("tmpCustomerPayments"));
    // The CREATE statements have no IF NOT EXISTS, so a table left behind would make this throw.
    EXPECT_NO_THROW(createStatementTables());
}

TEST_P(DropTableTest, AMissingTableLeavesTheCallersTransactionUsable)
{
    addInvoice(conn(), 1, 1);
    db::Transaction tx(conn());
    // On PostgreSQL one failed statement blocks the rest of its transaction, so an error here
    // would make the UPDATE below fail.
    reports::DropTable(QStringLiteral("tmpCustomerPayments"));
    db::exec(conn(), QStringLiteral("UPDATE Invoice SET QBID = ?"), {QStringLiteral("R1")});
    EXPECT_NO_THROW(tx.commit());
    EXPECT_EQ(db::scalar(conn(), QStringLiteral("SELECT QBID FROM Invoice")).toString(), QStringLiteral("R1"));
}

TEST_P(DropTableTest, DropsNothingButTheStatementTables)
{
    createStatementTables();
    const char* refused[] = {
        "Orders",
        "tmpCustomerStatement",
        "tmpCustomerInvoices; DROP TABLE Orders",
        "tmpCustomerInvoices\"; DROP TABLE Orders; --",
        "",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(reports::DropTable(QString::fromLatin1(name)));
    }
    EXPECT_TRUE(canRead(QStringLiteral("Orders")));
    // Two of the refused texts begin with this table's name; it survives because a name counts as
    // a whole or not at all.
    EXPECT_TRUE(canRead(QStringLiteral("tmpCustomerInvoices")));
    EXPECT_TRUE(canRead(QStringLiteral("tmpCustomerPayments")));
}

INSTANTIATE_DB_TEST(DropTableTest);

}  // namespace
