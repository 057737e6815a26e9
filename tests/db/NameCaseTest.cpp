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
        EXPECT_EQ(names(s("SELECT Name FROM Customer WHERE %1 ORDER BY ID").arg(db::nameEquals(conn(), s("Name"))), {s(c.asked)}),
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
    EXPECT_EQ(names(s("SELECT Name FROM Customer ORDER BY %1, ID").arg(db::nameOrder(conn(), s("Name")))), expected);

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

// Every character of the Latin, Greek and Cyrillic blocks is lowered by the database's name key
// as the program lowers it itself (foldName): on PostgreSQL that is the server's LOWER in a
// UTF-8 database, so the program's own folding on SQLite agrees with it letter for letter.
TEST_P(NameCaseTest, EveryLatinGreekAndCyrillicLetterIsLoweredAsPostgreSQLLowersIt)
{
    const std::pair<char32_t, char32_t> blocks[] = {
        {0x0041, 0x024F},  // Basic Latin letters, Latin-1, Latin Extended-A and -B
        {0x0370, 0x03FF},  // Greek and Coptic
        {0x0400, 0x052F},  // Cyrillic and its supplement
        {0x1E00, 0x1EFF},  // Latin Extended Additional
        {0x1F00, 0x1FFF},  // Greek Extended
    };
    QStringList characters;
    for (const auto& [first, last] : blocks)
        for (char32_t c = first; c <= last; ++c)
            characters << QStringView(QChar::fromUcs4(c)).toString();
    const QString text = characters.join(u'\n');
    const QStringList lowered =
        db::scalar(conn(), s("SELECT %1").arg(db::nameOrder(conn(), s("CAST(? AS TEXT)"))), {text}).toString().split(u'\n');
    ASSERT_EQ(lowered.size(), characters.size());
    int differ = 0;
    for (qsizetype i = 0; i < characters.size(); ++i)
        if (lowered.at(i) != db::foldName(characters.at(i)) && ++differ <= 20)
            ADD_FAILURE() << "U+" << QString::number(characters.at(i).toUcs4().constFirst(), 16).toUpper().toStdString()
                          << " " << characters.at(i).toStdString() << ": the database gives " << lowered.at(i).toStdString()
                          << ", the program " << db::foldName(characters.at(i)).toStdString();
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(db::foldName(s("ÄRGER İzmir ΣΟΦΊΑ ЖУК STRAẞE")), s("ärger izmir σοφία жук straße"));
}

// Name keys compare as the database compares them, character by character by code point, also
// beyond U+FFFF, where UTF-16's own order differs.
TEST(NameKeys, CompareAsTheDatabaseOrdersThem)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"zeta", "ärger", -1}, {"ärger", "ärger gmbh", -1}, {"ärger", "ärger", 0}, {"łódź", "σοφία", -1},
        {"\xef\xbc\xa1", "\xf0\x9f\x98\x80", -1},  // U+FF21 before U+1F600, whose UTF-16 units lie below it
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        const int forth = db::compareNameKeys(s(c.a), s(c.b));
        const int back = db::compareNameKeys(s(c.b), s(c.a));
        EXPECT_EQ((forth > 0) - (forth < 0), c.sign);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

INSTANTIATE_DB_TEST(NameCaseTest);

}  // namespace namecase
