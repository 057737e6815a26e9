// Names compared, searched and ordered without regard to case, for every letter an office
// types (accented Latin capitals, Greek, Cyrillic), the same way on both engines: as
// PostgreSQL's lower() folds them in a UTF-8 database.
#include "db/Database.h"
#include "db/KeyedPages.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

namespace namecase {

using testsupport::DbTest;
using testsupport::s;

// Customers named so that their IDs follow this list: names that differ only in case, letters
// whose capitals lie outside ASCII, and the letters where a lower-case rule could go either way
// (the capital sharp s, a Greek word's last sigma, the Turkish dotted capital I).
const char* const kStoredNames[] = {
    "Zeta",     "ärger",    "Ärger",    "ÄRGER GmbH", "Émile",    "Øresund", "Łódź",    "ŁÓDŹ",
    "Șerban",   "Şerban",   "ΣΟΦΊΑ",    "Οδυσσεύς",   "ΟΔΥΣΣΕΎΣ", "Ярослав", "ЁЛКА",    "Ґанок",
    "Straße",   "STRAẞE",   "STRASSE",  "İzmir",      "Izmir",    "McDonald",
};

class NameCaseTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : kStoredNames)
            db::exec(conn(), s("INSERT INTO Customer (Name) VALUES (?)"), {s(name)});
    }

    QStringList names(const QString& sql, const QVariantList& params = {}) const
    {
        QStringList found;
        QSqlQuery q = db::exec(conn(), sql, params);
        while (q.next())
            found << q.value(0).toString();
        return found;
    }
};

QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* text : list)
        out << s(text);
    return out;
}

TEST_P(NameCaseTest, NamesOfEveryAlphabetAreFoundWhateverTheirCase)
{
    const struct {
        const char* asked;
        QStringList found;
    } equal[] = {
        {"ärger", texts({"ärger", "Ärger"})},
        {"ÄRGER", texts({"ärger", "Ärger"})},
        {"ärger gmbh  ", texts({"ÄRGER GmbH"})},
        {"ÉMILE", texts({"Émile"})},
        {"øresund", texts({"Øresund"})},
        {"łódź", texts({"Łódź", "ŁÓDŹ"})},
        {"ȘERBAN", texts({"Șerban"})},  // the comma below and the cedilla are two letters
        {"şerban", texts({"Şerban"})},
        {"σοφία", texts({"ΣΟΦΊΑ"})},
        // A capital sigma lowers to σ wherever it stands, so a word's last ς matches only itself.
        {"οδυσσεύς", texts({"Οδυσσεύς"})},
        {"ΟΔΥΣΣΕΎΣ", texts({"ΟΔΥΣΣΕΎΣ"})},
        {"ярослав", texts({"Ярослав"})},
        {"ёлка", texts({"ЁЛКА"})},
        {"ґанок", texts({"Ґанок"})},
        // The capital sharp s lowers to ß; "SS" stays two letters.
        {"straße", texts({"Straße", "STRAẞE"})},
        {"strasse", texts({"STRASSE"})},
        // The dotted capital I lowers to i, as the undotted one does.
        {"izmir", texts({"İzmir", "Izmir"})},
        {"MCDONALD", texts({"McDonald"})},
        {"zeta", texts({"Zeta"})},
    };
    for (const auto& c : equal) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(names(s("SELECT Name FROM Customer WHERE %1 ORDER BY ID").arg(db::nameEquals(s("Name"))), {s(c.asked)}),
                  c.found);
    }

    const struct {
        const char* pattern;
        QStringList found;
    } like[] = {
        {"%ärg%", texts({"ärger", "Ärger", "ÄRGER GmbH"})},
        {"%RGER%", texts({"ärger", "Ärger", "ÄRGER GmbH"})},
        {"é%", texts({"Émile"})},
        {"%ÓDŹ", texts({"Łódź", "ŁÓDŹ"})},
        {"%σοφ%", texts({"ΣΟΦΊΑ"})},
        {"яро%", texts({"Ярослав"})},
        {"%ẞ%", texts({"Straße", "STRAẞE"})},
        {"_zmir", texts({"İzmir", "Izmir"})},
    };
    for (const auto& c : like) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(names(s("SELECT Name FROM Customer WHERE %1 ORDER BY ID").arg(db::likeInsensitive(conn(), s("Name"))),
                        {s(c.pattern)}),
                  c.found);
    }
}

// The order of names is the order of their lower-case letters, character by character (a
// letter beyond ASCII after every ASCII one), names of one spelling by ID; the same read whole,
// in pages of any size, and streamed on a connection of its own, as the navigators read it.
TEST_P(NameCaseTest, NamesOfEveryAlphabetComeInOneOrderReadWholeOrInPages)
{
    const QStringList expected =
        texts({"İzmir", "Izmir", "McDonald", "STRASSE", "Straße", "STRAẞE", "Zeta", "ärger", "Ärger", "ÄRGER GmbH", "Émile",
               "Øresund", "Łódź", "ŁÓDŹ", "Şerban", "Șerban", "Οδυσσεύς", "ΟΔΥΣΣΕΎΣ", "ΣΟΦΊΑ", "Ярослав", "ЁЛКА", "Ґанок"});
    EXPECT_EQ(names(s("SELECT Name FROM Customer ORDER BY %1, ID").arg(db::nameOrder(s("Name")))), expected);

    const QSqlDatabase reader = database().openSecond(s("reader"));
    const db::KeyedPart part {s("c.Name"), s("Customer c"), {}, {},
                              db::partyNameKey(conn(), s("Customer"), s("c")) + QStringList {s("c.ID")}};
    for (const db::Fetch fetch : {db::Fetch::Whole, db::Fetch::Streamed}) {
        for (const int limit : {1, 2, 5, 0}) {
            SCOPED_TRACE(testing::Message() << (fetch == db::Fetch::Whole ? "whole, " : "streamed, ") << limit);
            db::KeyedPages pages(conn(), {part});
            if (fetch == db::Fetch::Streamed)
                pages.readOn(reader, fetch);
            QStringList read;
            int statements = 0;
            while (pages.next(limit, [&read](const db::RowView& row) { read << row.text(0).toString(); }))
                ASSERT_LT(++statements, 100);
            EXPECT_EQ(read, expected);
        }
    }
}

INSTANTIATE_DB_TEST(NameCaseTest);

}  // namespace namecase
