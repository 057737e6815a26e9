#pragma once
// The database layer: one place for the connection string, the dialect rules of the two
// engines, bound statements and the transaction guard. Every statement of the system goes
// through here.
#include <QAnyStringView>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_result;
struct pg_cancel;

namespace db {

enum class Engine { SQLite, PostgreSQL };

// Why a statement or a connection failed, as far as the user can act on it.
enum class FailureKind {
    Other,        // any other failure of a statement
    Busy,         // another workstation holds the database: try again
    ReadOnly,     // the database file cannot be written
    Unreachable,  // the server cannot be reached
    Gone,         // the database file was deleted or replaced while the program ran
};

// A failure of the database. Its text, a sentence for the user followed by the driver's own
// text as detail, never holds a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& text, FailureKind kind = FailureKind::Other)
        : std::runtime_error(text), m_kind(kind)
    {
    }
    explicit DbError(const char* text) : std::runtime_error(text) {}
    QString message() const { return QString::fromUtf8(what()); }
    FailureKind kind() const { return m_kind; }

private:
    FailureKind m_kind = FailureKind::Other;
};

// What the connection string says: Driver, Database, Host, Port, User, Password, Timeout.
struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString database;
    QString host;
    int port = 0;
    QString user;
    QString password;
    int timeoutSeconds = 10;
};

// Parses "Key=Value;Key=Value". Keys are case-insensitive; a value may be double-quoted to
// hold a semicolon. Throws DbError for a malformed string or an unknown driver or key.
ConnectionSettings parseConnectionString(const QString& text);

enum class OpenMode { ExistingOnly, CreateIfMissing };

// Opens a connection under the given Qt connection name. A SQLite file that does not exist
// is refused unless mode is CreateIfMissing. Throws DbError.
QSqlDatabase openConnection(const ConnectionSettings& settings,
                            const QString& connectionName = QLatin1String(QSqlDatabase::defaultConnection),
                            OpenMode mode = OpenMode::ExistingOnly);

Engine engineOf(const QSqlDatabase& database);

// Refuses values that no statement may carry: a text holding a NUL character, which the
// PostgreSQL driver would cut short, or half of a UTF-16 surrogate pair without its other half
// (a high surrogate not followed by a low one, a low one not preceded by a high one), which
// neither engine stores as it is (SQLite joins it with the next character, PostgreSQL's driver
// writes "?"). A whole pair, a character beyond the basic set, goes through. Every statement
// of this layer checks its values so before it runs, on both engines alike; code that binds
// values itself calls it first. Throws DbError.
void checkValues(const QVariantList& params);

// Runs one statement with its values bound in order ('?' placeholders). A moment (QDateTime) is
// bound as the wall time of the workstation's clock, without a zone, on both engines and in every
// statement of this layer, so that the server's zone never moves it. Throws DbError.
QSqlQuery exec(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {});

// One row of a list: a record's key and its text.
struct KeyedText {
    qint64 key = 0;
    QString text;
};
// Runs a statement whose first column is a key and whose second is a text, and reads every row
// in its order; the values read as toId and toText read them (NULL: 0 and ""). On SQLite the
// rows come through the engine's own interface, without a variant per value, as lists of every
// customer or item need. Throws DbError.
QList<KeyedText> readKeyedTexts(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {});

// How readRows takes a result from the server: whole, then read; or streamed, each row read
// as it comes, for a long result on a connection of its own (PostgreSQL then never holds the
// whole result, and the connection runs nothing else until the last row is read).
enum class Fetch { Whole, Streamed };

// One row of a result where it lies, for reading many rows without a variant per value: on
// SQLite straight from the engine, on PostgreSQL from the driver's row.
class RowView {
public:
    enum class Type { Null, Integer, Real, Text, Other };
    int columns() const { return int(m_types.size()); }
    Type type(int i) const;
    qint64 integer(int i) const;  // an Integer value (a Real one truncated)
    double real(int i) const;     // a Real or Integer value
    // The text of a Text value, as the engine gives it (UTF-8; on PostgreSQL a date as its ISO
    // text). Valid until the next row.
    QAnyStringView text(int i) const;
    // The value as the driver gives it (dates as dates on PostgreSQL, as ISO text on SQLite).
    QVariant value(int i) const;
    // The type of the result's column, as the driver reports it (PostgreSQL NUMERIC: Double).
    QMetaType columnType(int i) const { return m_types[size_t(i)]; }

private:
    friend void readRows(const QSqlDatabase&, const QString&, const QVariantList&,
                         const std::function<void(const RowView&)>&, Fetch);
    friend struct StreamedRows;
    const QVariant& fetched(int i) const;

    ::sqlite3_stmt* m_statement = nullptr;     // SQLite
    const QSqlQuery* m_query = nullptr;       // PostgreSQL: the driver's row (none for a row streamed)
    ::pg_result* m_result = nullptr;          // and its result, read where it lies
    int m_row = -1;
    mutable std::vector<QVariant> m_values;   // its values, each fetched when first asked for
    mutable std::vector<char> m_fetched;
    std::vector<QMetaType> m_types;
};

// Runs a statement and hands each row to `row`, in order, as a RowView. Throws DbError.
void readRows(const QSqlDatabase& database, const QString& sql, const QVariantList& params,
              const std::function<void(const RowView&)>& row, Fetch fetch = Fetch::Whole);

// What it takes to open a second connection to the database a connection is open on (the same
// file, or the same server, user and schema search path), for reading in a thread of its own.
class ConnectionTwin {
public:
    // Taken in the connection's thread; none for a SQLite database that lives only in the
    // connection (in memory) or keeps no write-ahead log (a long reading there would hold up
    // every writer). Throws DbError.
    static std::optional<ConnectionTwin> of(const QSqlDatabase& database);
    // Opens the twin under the given name, in the thread that will use it, on SQLite with a page
    // cache of cacheKiB (0: the engine's default). Throws DbError.
    QSqlDatabase open(const QString& connectionName, int cacheKiB = 0) const;
    // Closes the twin opened under that name, in its thread, and gives the memory its page
    // cache took back to the system.
    static void close(const QString& connectionName);

private:
    ConnectionSettings m_settings;
    QString m_searchPath;  // PostgreSQL
};

// Stops the statement a connection runs, from any thread: the statement fails in the
// connection's own thread. Made in that thread, which lets go of it (release) before the
// connection closes; it may outlive the connection, shared with the threads that interrupt.
class Interrupter {
public:
    explicit Interrupter(const QSqlDatabase& database);
    ~Interrupter();
    Interrupter(const Interrupter&) = delete;
    Interrupter& operator=(const Interrupter&) = delete;
    // On SQLite at once. On PostgreSQL a request sent to the server on a connection of its own,
    // which waits for the server's answer (as long as the network lets it when the server
    // hangs): never on a window's thread, nor holding a lock the connection's thread waits for.
    // Nothing once released.
    void interrupt();
    // In the connection's thread, before the connection closes.
    void release();

private:
    std::mutex m_mutex;  // SQLite: the connection stays open while it is interrupted
    ::sqlite3* m_sqlite = nullptr;
    ::pg_cancel* m_cancel = nullptr;
    std::atomic<bool> m_released = false;
};

// A digest of every value of every row a statement returns, in their order (SHA-1; NULL,
// whole numbers, other numbers and texts told apart), with the number of rows and the first
// value of the first row (invalid without rows). On SQLite the rows are read through the
// engine's own interface, without a variant per value. Two runs give the same digest exactly
// when they return the same values on the same connection. Throws DbError.
struct RowsDigest {
    QByteArray digest;
    qint64 rows = 0;
    QVariant firstValue;
};
RowsDigest digestRows(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {});

// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {});

// True when the statement returns at least one row.
bool exists(const QSqlDatabase& database, const QString& sql, const QVariantList& params = {});

// Runs an INSERT and returns the identity value the database gave the new row
// (INSERT ... RETURNING on both engines). idColumn is the identity column's name.
qint64 insertReturningId(const QSqlDatabase& database, const QString& insertSql,
                         const QVariantList& params, const QString& idColumn = QStringLiteral("ID"));

// Dialect fragments. Each returns SQL text with one '?' placeholder where noted.
//
// Case is ignored the same way on both engines, for every letter: a name is compared, searched
// and ordered by its name key, each letter lowered as PostgreSQL's LOWER lowers it in a UTF-8
// database (Unicode's simple mapping: "Ä" to "ä", "Σ" to "σ" wherever it stands, "ẞ" to "ß",
// "İ" to "i"; "ß" and "ς" stay as they are). On PostgreSQL that is LOWER itself; on SQLite,
// whose LOWER lowers ASCII letters only, it is kNameFold, which openConnection registers on
// every connection (foldName in C++).
constexpr const char* kNameFold = "ordermgmt_lower";
// The name key of a column (any expression giving a text): LOWER(col) or ordermgmt_lower(col).
QString nameOrder(Engine engine, const QString& column);
// Orders by a name without regard to case (the expression the name indexes hold).
QString nameOrder(const QSqlDatabase& database, const QString& column);
// Names are compared without regard to case and trailing blanks: "col = ?" the database's way.
QString nameEquals(const QSqlDatabase& database, const QString& column);
// The LIKE of every search: "col LIKE ?" without regard to case, "%" and "_" as wildcards and
// no escape character, so a backslash means itself on both engines.
QString likeInsensitive(const QSqlDatabase& database, const QString& column);
// A name's key as nameOrder gives it in the database, for code that compares or places names
// itself.
QString foldName(QStringView name);
// Two name keys in the order the database sorts them: character by character by their code
// points (SQLite's order of texts; PostgreSQL's in a database of the C.UTF-8 locale).
// Negative, 0 or positive.
int compareNameKeys(QStringView a, QStringView b);

// The kind of each result column of a statement: the driver's type, except that a column of a
// table declared DATE or DATETIME is QDate or QDateTime also on SQLite, which gives such
// values back as text. An expression's result (no table column behind it) keeps the
// driver's type, which on SQLite is text for anything that is not a number.
std::vector<QMetaType> columnTypes(const QSqlQuery& query);

// Values read back from either engine.
QDate toDate(const QVariant& value);
QDateTime toDateTime(const QVariant& value);
double toNumber(const QVariant& value);  // NULL and empty read as 0
qint64 toId(const QVariant& value);      // NULL and empty read as 0
QString toText(const QVariant& value);   // NULL reads as ""

// Values bound for a NULL of the column's kind.
QVariant nullInt();
QVariant nullNumber();
QVariant nullText();

// The key of the PostgreSQL advisory lock that Transaction::Lock::Immediate takes: one fixed
// number for the whole program, so every writer waits for the one before it.
constexpr qint64 kWriterLockKey = 0x4F72644D676D7401;  // "OrdMgmt" 1

// The scoped transaction guard. Guards nest on one connection: only the outermost one
// begins and ends the transaction, so a procedure that writes several statements can be
// called on its own or inside a larger save. Destroyed without commit() it rolls back.
class Transaction {
public:
    // Immediate: take the write lock at once (SQLite BEGIN IMMEDIATE; PostgreSQL the program's
    // advisory lock right after BEGIN). Every transaction that reads rows to decide what it
    // writes opens with it.
    enum class Lock { Deferred, Immediate };
    explicit Transaction(const QSqlDatabase& database, Lock lock = Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_outermost = false;
    bool m_done = false;
};

// Removes a secret from a text meant for the user. A secret of four characters or more is
// removed wherever it occurs; a shorter one only where it stands alone (not inside a word),
// so that the rest of the text stays readable.
QString scrub(QString text, const QString& secret);

// True when the file a SQLite connection opened is no longer the one its path names (deleted,
// or replaced by another file). Always false for PostgreSQL and in-memory databases.
bool databaseFileReplaced(const QSqlDatabase& database);

// True when the database file of a SQLite connection cannot be written by this program.
bool databaseFileReadOnly(const QSqlDatabase& database);

// For tests: a function called with the text of every statement before it runs (BEGIN and
// COMMIT included); throwing from it fails that statement as the database would. An empty
// function removes it. Returns the one it replaced.
using StatementHook = std::function<void(const QString& sql)>;
StatementHook setStatementHook(StatementHook hook);
// The statements of the calling thread (a reader of its own, such as a grid's) are left out of
// the hook from now on.
void leaveOutOfStatementHook();

// Closes a connection and forgets it (its name may be used again).
void closeConnection(const QString& connectionName);

}  // namespace db
