// Lists of a key and a text read in one go: every value as the ordinary statement path reads it,
// failures told as that path tells them, and rows written in an open transaction seen. Both engines.
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <limits>

using testsupport::DbTest;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// What the ordinary path gives for the same statement.
QList<db::KeyedText> readThroughQuery(const QSqlDatabase& c, const QString& sql, const QVariantList& params)
{
    QList<db::KeyedText> rows;
    QSqlQuery q = db::exec(c, sql, params);
    while (q.next())
        rows.append({db::toId(q.value(0)), db::toText(q.value(1))});
    return rows;
}

// PostgreSQL's text names the statement Qt prepared, a new name each time.
QString withoutStatementName(QString text)
{
    static const QRegularExpression name(QStringLiteral("qpsqlpstmt_\\w+"));
    return text.replace(name, QStringLiteral("qpsqlpstmt"));
}

class KeyedTextsTest : public DbTest {};

TEST_P(KeyedTextsTest, EveryKindOfValueReadsAsTheStatementPathReadsIt)
{
    db::exec(conn(), s("CREATE TABLE KeyedSample (K DOUBLE PRECISION, T VARCHAR(40), R DOUBLE PRECISION)"));
    const QVariantList rows[] = {
        {2.7, s("Zoë Ångström — 名前"), 1.5},  // a fractional key, text beyond ASCII
        {-3.5, s(""), 0.1},
        {9007199254740993.0, QVariant(QMetaType::fromType<QString>()), 1e21},  // NULL text
    };
    for (const QVariantList& row : rows)
        db::exec(conn(), s("INSERT INTO KeyedSample (K, T, R) VALUES (?, ?, ?)"), row);

    struct Case {
        const char* sql;
        QVariantList params;
    } cases[] = {
        {"SELECT K, T FROM KeyedSample ORDER BY K", {}},
        {"SELECT K, R FROM KeyedSample ORDER BY K", {}},                   // a number as the text
        {"SELECT CAST(K AS BIGINT), T FROM KeyedSample ORDER BY K", {}},
        {"SELECT NULL, NULL FROM KeyedSample", {}},
        {"SELECT T, K FROM KeyedSample ORDER BY K", {}},                   // a text as the key
        {"SELECT CAST(? AS BIGINT), CAST(? AS VARCHAR(20))", {std::numeric_limits<qint64>::max(), s("Ünï")}},
        {"SELECT CAST(? AS VARCHAR(20)), CAST(? AS BIGINT)", {s(" 42 "), qint64(-7)}},
        {"SELECT K, T FROM KeyedSample WHERE K > ? ORDER BY K", {0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QList<db::KeyedText> expected = readThroughQuery(conn(), s(c.sql), c.params);
        const QList<db::KeyedText> read = db::readKeyedTexts(conn(), s(c.sql), c.params);
        ASSERT_EQ(read.size(), expected.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read.at(i).key, expected.at(i).key) << "row " << i;
            EXPECT_EQ(read.at(i).text, expected.at(i).text) << "row " << i;
        }
    }
}

TEST_P(KeyedTextsTest, FailuresAreToldAsTheStatementPathTellsThem)
{
    const char* failing[] = {
        "SELECT ID, Name FROM NoSuchTable WHERE ID = ?",        // refused before it runs
        "SELECT ABS(CAST(? AS BIGINT)), 'x'",                    // fails while it runs
    };
    for (const char* sql : failing) {
        SCOPED_TRACE(sql);
        const QVariantList params = {std::numeric_limits<qint64>::min()};
        QString expected;
        try {
            readThroughQuery(conn(), s(sql), params);
            ADD_FAILURE() << "the statement path ran it";
        } catch (const db::DbError& e) {
            expected = e.message();
        }
        try {
            db::readKeyedTexts(conn(), s(sql), params);
            ADD_FAILURE() << "the list read ran it";
        } catch (const db::DbError& e) {
            EXPECT_EQ(withoutStatementName(e.message()).toStdString(), withoutStatementName(expected).toStdString());
        }
    }
    // The connection is usable afterwards.
    EXPECT_EQ(db::readKeyedTexts(conn(), s("SELECT CAST(? AS BIGINT), CAST(? AS VARCHAR(5))"), {qint64(1), s("a")}).size(), 1);
}

TEST_P(KeyedTextsTest, RowsWrittenInTheOpenTransactionAreRead)
{
    db::exec(conn(), s("CREATE TABLE KeyedSample (K BIGINT, T VARCHAR(40))"));
    db::exec(conn(), s("INSERT INTO KeyedSample (K, T) VALUES (?, ?)"), {qint64(1), s("Kept")});
    {
        db::Transaction tx(conn(), db::Transaction::Lock::Immediate);
        db::exec(conn(), s("INSERT INTO KeyedSample (K, T) VALUES (?, ?)"), {qint64(2), s("Pending")});
        const QList<db::KeyedText> read = db::readKeyedTexts(conn(), s("SELECT K, T FROM KeyedSample ORDER BY K"));
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read.at(1).text, s("Pending"));
        db::exec(conn(), s("UPDATE KeyedSample SET T = ? WHERE K = ?"), {s("Changed"), qint64(1)});
        tx.commit();
    }
    const QList<db::KeyedText> read = db::readKeyedTexts(conn(), s("SELECT K, T FROM KeyedSample ORDER BY K"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).text, s("Changed"));
}

INSTANTIATE_DB_TEST(KeyedTextsTest);

}  // namespace
