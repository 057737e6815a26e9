/*
 * Keeps invoices, credit memos and customers in one SQLite file behind the three control
 * interfaces. openLedger gives the controls one shared Ledger, which opens its connection at the
 * first operation that needs it. Setters gather values in memory as optionals; an add or save
 * validates them and writes them in one immediate transaction. Changing or deleting a document
 * takes a Get first, which notes the reference and reads no contents. Database errors pass through
 * Ledger::guarded and reach the caller as AccountingError.
 */
#include "accounting/LocalLedger.h"

#include "session/Installation.h"
#include "session/MainMod.h"
#include "db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <map>
#include <optional>

namespace accounting {

// The configured path wins. QDir::filePath leaves an absolute path as it is and puts a relative
// one under the program folder: "books/a.db" with the program in /opt/app gives
// /opt/app/books/a.db. Without the setting the file is ledger.db in the data folder, itself taken
// relative to the program folder, or in the program folder when no data folder is set.
QString LedgerPath()
{
    const QString configured = session::installationSetting(QStringLiteral("Accounting/Ledger")).toString().trimmed();
    const QDir programFolder(MainMod::ProgramFolder());
    if (!configured.isEmpty())
        return programFolder.filePath(configured);
    const QString dataFolder = MainMod::g_DataPath.toString().trimmed();
    const QDir folder(dataFolder.isEmpty() ? programFolder.path() : programFolder.filePath(dataFolder));
    return folder.filePath(QStringLiteral("ledger.db"));
}

// The text has to consist of known elements from start to end, in any order and with nothing
// between them: a City element directly followed by a State element passes, a space or line break
// between the two fails. Empty text passes, since the loop never runs; LedgerCustomer::Add relies
// on that for addresses that were not set.
bool isTaggedAddress(const QString& text)
{
    // \G ties the match to the offset passed in, and \1 demands the closing tag of the same name.
    // The content may not hold an opening angle bracket, so elements cannot be nested.
    static const QRegularExpression element(
        QStringLiteral("\\G<(Addr1|Addr2|Addr3|Addr4|City|State|PostalCode|Country)>([^<]*)</\\1>"));
    // An ampersand may only begin one of the five named entities: "R&D" fails, and so does a
    // numeric character reference.
    static const QRegularExpression badAmpersand(QStringLiteral("&(?!(amp|lt|gt|quot|apos);)"));
    int at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch m = element.match(text, at);
        if (!m.hasMatch() || m.capturedStart() != at)
            return false;
        if (m.captured(2).contains(badAmpersand) || m.captured(2).contains(QLatin1Char('>')))
            return false;
        // Each match takes in at least its two tags, so the position moves forward and the loop
        // ends.
        at = static_cast<int>(m.capturedEnd());
    }
    return true;
}

namespace {

// These texts are stored in the Kind column and compared in the look-ups; with a changed text,
// documents already in a ledger file would no longer be found.
const QString kInvoiceKind = QStringLiteral("Invoice");
const QString kCreditMemoKind = QStringLiteral("CreditMemo");
constexpr int kPONumberWidth = 25;

// The ledger file and its one connection, shared by the three controls.
class Ledger {
public:
    // Qt registers connections by name for the whole program, so a random name lets several
    // ledgers be open side by side. Nothing is opened here.
    explicit Ledger(QString path)
        : m_path(std::move(path)), m_name(QStringLiteral("ledger_") + QUuid::createUuid().toString(QUuid::Id128))
    {
    }
    // Runs when the last of the controls sharing the ledger is gone. The false keeps the look-up
    // from opening the connection again, and its temporary handle ends with the statement, before
    // the name is removed.
    ~Ledger()
    {
        if (m_open) {
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
        }
    }
    // A copy would close and remove the same named connection a second time.
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    bool exists() const { return QFileInfo::exists(m_path); }

    // The connection to the file. Only an add may create the file.
    QSqlDatabase connection(bool mayCreate)
    {
        // Checked at each call, even with the connection open, so a file deleted in the meantime
        // is reported to everything but an add.
        if (!exists() && !mayCreate)
            throw AccountingError(errors::LedgerMissing,
                                  QStringLiteral("The ledger file %1 does not exist.").arg(QDir::toNativeSeparators(m_path)));
        // Reached only by an add whose file has vanished since the connection was opened. The old
        // connection still belongs to the removed file, so it is dropped and the code below
        // creates a new file at the path.
        if (m_open && !QFileInfo::exists(m_path)) {
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
            m_open = false;
        }
        if (!m_open) {
            db::ConnectionSettings settings;
            settings.engine = db::Engine::SQLite;
            settings.database = m_path;
            // The open mode would create a file for any caller; the check at the top of the method
            // is what holds reads, saves and deletes back from doing so.
            const QSqlDatabase c = guarded([&] {
                return db::openConnection(settings, m_name, db::OpenMode::CreateIfMissing);
            });
            m_open = true;
            guarded([&] {
                // IF NOT EXISTS lets the list run against a new file and an existing one alike. It
                // does not alter a table that is there already, so a column added here would be
                // absent from existing ledgers.
                for (const char* sql : {
                         "CREATE TABLE IF NOT EXISTS Customers (Name TEXT NOT NULL, BillAddress TEXT, ShipAddress TEXT, "
                         "Phone TEXT, Fax TEXT, Contact TEXT, CellPhone TEXT, Email TEXT)",
                         "CREATE UNIQUE INDEX IF NOT EXISTS CustomersByName ON Customers (Name COLLATE NOCASE)",
                         "CREATE TABLE IF NOT EXISTS Documents (Reference TEXT PRIMARY KEY, Kind TEXT NOT NULL, "
                         "RefNumber TEXT, Customer TEXT, TxnDate TEXT, DueDate TEXT, Terms TEXT, PONumber TEXT, Flag INTEGER)",
                         // The look-up by document number, once for every document sent.
                         "CREATE INDEX IF NOT EXISTS DocumentsByNumber ON Documents (RefNumber, Kind)",
                         "CREATE TABLE IF NOT EXISTS DocumentLines (Reference TEXT NOT NULL, Line INTEGER NOT NULL, "
                         "Item TEXT, Description TEXT, Quantity INTEGER, Rate INTEGER, TaxCode TEXT, "
                         "PRIMARY KEY (Reference, Line))",
                     })
                    db::exec(c, QLatin1String(sql));
                return 0;
            });
        }
        return QSqlDatabase::database(m_name, false);
    }

    // Runs a piece of work on the file; a database failure becomes LedgerFailure.
    template <class F>
    static auto guarded(F&& work) -> decltype(work())
    {
        // Only DbError is translated. An AccountingError thrown inside the work, such as NotFound
        // or UnknownCustomer, passes through with its own number.
        try {
            return work();
        } catch (const db::DbError& e) {
            throw AccountingError(errors::LedgerFailure, QStringLiteral("The ledger file failed: %1").arg(e.message()));
        }
    }

    // Uses the same collation as the unique index CustomersByName, so "Acme" and "ACME" are one
    // customer. SQLite's NOCASE folds ASCII letters only: "Müller" and "MÜLLER" stay two.
    static bool holdsCustomer(const QSqlDatabase& c, const QString& name)
    {
        return db::exists(c, QStringLiteral("SELECT 1 FROM Customers WHERE Name = ? COLLATE NOCASE"), {name});
    }

private:
    QString m_path;
    QString m_name;
    bool m_open = false;
};

struct LineState {
    std::optional<QString> item;
    std::optional<QString> description;
    std::optional<qint32> quantity;
    std::optional<qint32> rate;
    std::optional<QString> taxCode;
};

// An empty optional means "not set since the Reset". An add stores NULL for it, a save leaves the
// stored column alone. The map holds only the lines touched so far; lineCount sets the range they
// may lie in.
struct DocumentState {
    std::optional<QString> refNumber;
    std::optional<QString> customer;
    std::optional<QString> txnDate;
    std::optional<QString> dueDate;
    std::optional<QString> terms;
    std::optional<QString> poNumber;
    std::optional<bool> flag;
    std::optional<qint16> lineCount;
    std::map<qint32, LineState> lines;
};

QVariant orNull(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : db::nullText();
}

// One implementation serves both kinds of document. The kind is part of each look-up, so an
// invoice control given a credit memo's reference answers NotFound.
template <class Interface>
class LedgerDocument : public Interface {
public:
    LedgerDocument(std::shared_ptr<Ledger> ledger, QString kind) : m_ledger(std::move(ledger)), m_kind(std::move(kind)) {}

    // Forgets the loaded document along with the members, so it belongs before Get: the order for
    // a change is Reset, Get, setters, Save.
    void Reset() override
    {
        m_state = DocumentState();
        m_loaded.clear();
        m_reference.clear();
    }

    // Only confirms that the document exists and remembers its reference. Members set earlier stay
    // set, and a later save writes just those. A Get that fails leaves the control as it was.
    void Get(const QString& reference) override
    {
        const QSqlDatabase c = m_ledger->connection(false);
        const bool found = Ledger::guarded([&] {
            return db::exists(c, QStringLiteral("SELECT 1 FROM Documents WHERE Reference = ? AND Kind = ?"), {reference, m_kind});
        });
        if (!found)
            throw notFound(reference);
        m_loaded = reference;
        m_reference = reference;
    }

    void Delete() override
    {
        const QString reference = loaded();
        const QSqlDatabase c = m_ledger->connection(false);
        Ledger::guarded([&] {
            // The write lock is taken before the check, so no other writer can remove the document
            // between the check and the deletes. The check is repeated here because the document
            // may have gone since the Get.
            db::Transaction transaction(c, db::Transaction::Lock::Immediate);
            if (!db::exists(c, QStringLiteral("SELECT 1 FROM Documents WHERE Reference = ? AND Kind = ?"), {reference, m_kind}))
                throw notFound(reference);
            // The tables are not linked by a foreign key, so the lines have to be deleted
            // explicitly.
            db::exec(c, QStringLiteral("DELETE FROM DocumentLines WHERE Reference = ?"), {reference});
            db::exec(c, QStringLiteral("DELETE FROM Documents WHERE Reference = ?"), {reference});
            transaction.commit();
            return 0;
        });
        // Cleared only after the commit; when the delete fails, the document still counts as
        // loaded.
        m_loaded.clear();
        m_reference.clear();
    }

    void Add() override
    {
        // Comes before the connection, so a document that fails these checks does not bring a
        // ledger file into being.
        validate();
        const QSqlDatabase c = m_ledger->connection(true);
        // The reference is a new UUID and independent of the document number, which may occur more
        // than once.
        const QString reference = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        Ledger::guarded([&] {
            db::Transaction transaction(c, db::Transaction::Lock::Immediate);
            // A customer never set is looked up as an empty name. LedgerCustomer::Add refuses
            // blank names, so such a document ends in UnknownCustomer.
            requireCustomer(c, m_state.customer.value_or(QString()));
            db::exec(c,
                     QStringLiteral("INSERT INTO Documents (Reference, Kind, RefNumber, Customer, TxnDate, DueDate, Terms, "
                                    "PONumber, Flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {reference, m_kind, orNull(m_state.refNumber), orNull(m_state.customer), orNull(m_state.txnDate),
                      orNull(m_state.dueDate), orNull(m_state.terms), orNull(m_state.poNumber),
                      m_state.flag ? QVariant(*m_state.flag ? 1 : 0) : db::nullInt()});
            writeLines(c, reference);
            transaction.commit();
            return 0;
        });
        // m_loaded is left alone: adding does not load the new document. Changing or deleting it
        // takes a Get with this reference.
        m_reference = reference;
    }

    QStringList FindByRefNumber(const QString& number, const QString& customer) override
    {
        if (!m_ledger->exists())
            return {};  // only an add creates the file: it holds nothing yet
        const QSqlDatabase c = m_ledger->connection(false);
        return Ledger::guarded([&] {
            // The number is compared exactly, the customer without regard to ASCII case. A new row
            // gets a rowid above the highest one present, which makes rowid order the order of
            // adding.
            QSqlQuery q = db::exec(c,
                                   QStringLiteral("SELECT Reference FROM Documents WHERE Kind = ? AND RefNumber = ? "
                                                  "AND Customer = ? COLLATE NOCASE ORDER BY rowid"),
                                   {m_kind, number, customer});
            QStringList references;
            while (q.next())
                references << q.value(0).toString();
            return references;
        });
    }

    void setRefNumber(const QString& v) override { m_state.refNumber = v; }
    void setCustomer(const QString& v) override { m_state.customer = v; }
    void setTxnDate(const QString& v) override { m_state.txnDate = v; }
    void setDueDate(const QString& v) override { m_state.dueDate = v; }
    void setPONumber(const QString& v) override { m_state.poNumber = v; }
    void setFlag(bool v) override { m_state.flag = v; }
    // Has to come before the line setters: it drops lines set earlier, even when the count stays
    // the same. Zero is allowed, and a save with it removes the stored lines.
    void setLineCount(qint16 count) override
    {
        if (count < 0)
            throw AccountingError(errors::LineOutOfRange, QStringLiteral("A line count cannot be negative."));
        m_state.lineCount = count;
        m_state.lines.clear();
    }
    void setLineItem(qint32 line, const QString& v) override { lineAt(line).item = v; }
    void setLineDescription(qint32 line, const QString& v) override { lineAt(line).description = v; }
    void setLineQuantity(qint32 line, qint32 v) override { lineAt(line).quantity = v; }
    void setLineRate(qint32 line, qint32 v) override { lineAt(line).rate = v; }
    void setLineTaxCode(qint32 line, const QString& v) override { lineAt(line).taxCode = v; }
    QString Reference() const override { return m_reference; }

protected:
    // Writes the members set since the Reset into the document loaded by Get.
    void saveLoaded()
    {
        // Asked first, so a save with nothing loaded reports NothingLoaded even when the members
        // are invalid too.
        const QString reference = loaded();
        validate();
        const QSqlDatabase c = m_ledger->connection(false);
        Ledger::guarded([&] {
            db::Transaction transaction(c, db::Transaction::Lock::Immediate);
            if (!db::exists(c, QStringLiteral("SELECT 1 FROM Documents WHERE Reference = ? AND Kind = ?"), {reference, m_kind}))
                throw notFound(reference);
            // The customer is checked only when the save changes it; otherwise the stored name
            // stays unexamined.
            if (m_state.customer)
                requireCustomer(c, *m_state.customer);
            const std::pair<const char*, QVariant> members[] = {
                {"RefNumber", orNull(m_state.refNumber)}, {"Customer", orNull(m_state.customer)},
                {"TxnDate", orNull(m_state.txnDate)},     {"DueDate", orNull(m_state.dueDate)},
                {"Terms", orNull(m_state.terms)},         {"PONumber", orNull(m_state.poNumber)},
            };
            // Runs parallel to members: entry i here decides whether entry i there is written, so
            // a new column has to go into both arrays at the same position.
            const std::optional<QString>* set[] = {&m_state.refNumber, &m_state.customer, &m_state.txnDate,
                                                   &m_state.dueDate,   &m_state.terms,    &m_state.poNumber};
            QStringList assignments;
            QVariantList values;
            for (size_t i = 0; i < std::size(members); ++i) {
                // With only the number and the due date set, the assignments become "RefNumber =
                // ?, DueDate = ?" and the values follow in that order.
                if (set[i]->has_value()) {
                    assignments << QStringLiteral("%1 = ?").arg(QLatin1String(members[i].first));
                    values << members[i].second;
                }
            }
            if (m_state.flag) {
                assignments << QStringLiteral("Flag = ?");
                values << (*m_state.flag ? 1 : 0);
            }
            // Without assignments the UPDATE would not be valid SQL; a save that only replaces
            // lines skips it. The reference goes last because its placeholder stands in the WHERE
            // clause, behind the others.
            if (!assignments.isEmpty()) {
                values << reference;
                db::exec(c, QStringLiteral("UPDATE Documents SET %1 WHERE Reference = ?").arg(assignments.join(QStringLiteral(", "))),
                         values);
            }
            // Lines are replaced as a whole, never merged: once a count was set, every line has to
            // be given again. The delete comes first because (Reference, Line) is the primary key.
            // Without a count the stored lines remain.
            if (m_state.lineCount) {
                db::exec(c, QStringLiteral("DELETE FROM DocumentLines WHERE Reference = ?"), {reference});
                writeLines(c, reference);
            }
            transaction.commit();
            return 0;
        });
        m_reference = reference;
    }

    DocumentState m_state;

private:
    QString kindText() const { return m_kind == kInvoiceKind ? QStringLiteral("invoice") : QStringLiteral("credit memo"); }
    AccountingError notFound(const QString& reference) const
    {
        return AccountingError(errors::NotFound,
                               QStringLiteral("The %1 with the reference \"%2\" was not found.").arg(kindText(), reference));
    }

    QString loaded() const
    {
        if (m_loaded.isEmpty())
            throw AccountingError(errors::NothingLoaded, QStringLiteral("No %1 is loaded.").arg(kindText()));
        return m_loaded;
    }

    LineState& lineAt(qint32 line)
    {
        if (!m_state.lineCount || line < 0 || line >= *m_state.lineCount)
            throw AccountingError(errors::LineOutOfRange,
                                  QStringLiteral("Line %1 is outside the document's %2 lines.")
                                      .arg(line)
                                      .arg(m_state.lineCount.value_or(0)));
        return m_state.lines[line];
    }

    // Looks only at the members set, without touching the file. A PO number of 25 characters
    // passes, one of 26 throws. Documents without a line count are valid and have no lines to
    // check.
    void validate() const
    {
        if (m_state.poNumber && m_state.poNumber->size() > kPONumberWidth)
            throw AccountingError(errors::PONumberTooLong,
                                  QStringLiteral("The PO number \"%1\" is longer than %2 characters.")
                                      .arg(*m_state.poNumber)
                                      .arg(kPONumberWidth));
        if (!m_state.lineCount)
            return;
        for (qint32 i = 0; i < *m_state.lineCount; ++i) {
            const auto it = m_state.lines.find(i);
            if (it == m_state.lines.end() || !it->second.item)
                throw AccountingError(errors::UnsetLine, QStringLiteral("Line %1 was not set.").arg(i));
            // A tax code never set reads as empty and is refused like any other wrong one; the
            // comparison is case-sensitive.
            const QString code = it->second.taxCode.value_or(QString());
            if (code != QStringLiteral("TAX") && code != QStringLiteral("NON"))
                throw AccountingError(errors::BadTaxCode,
                                      QStringLiteral("Line %1 has the tax code \"%2\"; it must be TAX or NON.").arg(i).arg(code));
        }
    }

    static void requireCustomer(const QSqlDatabase& c, const QString& name)
    {
        if (!Ledger::holdsCustomer(c, name))
            throw AccountingError(errors::UnknownCustomer, QStringLiteral("The customer \"%1\" is not in the ledger.").arg(name));
    }

    // Runs inside the caller's transaction and after validate(), which guarantees an entry for
    // each line; at() would throw std::out_of_range for a gap.
    void writeLines(const QSqlDatabase& c, const QString& reference) const
    {
        if (!m_state.lineCount)
            return;
        for (qint32 i = 0; i < *m_state.lineCount; ++i) {
            const LineState& l = m_state.lines.at(i);
            db::exec(c,
                     QStringLiteral("INSERT INTO DocumentLines (Reference, Line, Item, Description, Quantity, Rate, TaxCode) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {reference, i, orNull(l.item), orNull(l.description),
                      l.quantity ? QVariant(*l.quantity) : db::nullInt(), l.rate ? QVariant(*l.rate) : db::nullInt(),
                      orNull(l.taxCode)});
        }
    }

    std::shared_ptr<Ledger> m_ledger;
    QString m_kind;
    QString m_loaded;     // the reference of the document loaded by Get
    QString m_reference;  // what Reference() reads
};

class LedgerInvoice : public LedgerDocument<InvoiceControl> {
public:
    explicit LedgerInvoice(std::shared_ptr<Ledger> ledger) : LedgerDocument(std::move(ledger), kInvoiceKind) {}
    void Save() override { saveLoaded(); }
    void setTerms(const QString& terms) override { m_state.terms = terms; }
};

// Exposes neither Save nor setTerms: a credit memo can be added, loaded and deleted but not
// rewritten, and its Terms column stays NULL.
class LedgerCreditMemo : public LedgerDocument<CreditMemoControl> {
public:
    explicit LedgerCreditMemo(std::shared_ptr<Ledger> ledger) : LedgerDocument(std::move(ledger), kCreditMemoKind) {}
};

class LedgerCustomer : public CustomerControl {
public:
    explicit LedgerCustomer(std::shared_ptr<Ledger> ledger) : m_ledger(std::move(ledger)) {}

    void Reset() override { m_members = {}; }

    // Success is simply the absence of an exception; the members set for an add are untouched.
    void LookUp(const QString& name) override
    {
        const QSqlDatabase c = m_ledger->connection(false);
        if (!Ledger::guarded([&] { return Ledger::holdsCustomer(c, name); }))
            throw AccountingError(errors::CustomerNotFound, QStringLiteral("The customer \"%1\" is not in the ledger.").arg(name));
    }

    void Add() override
    {
        const QString name = m_members[0].value_or(QString());
        // Trimming serves the check only; the name is stored as given, with any spaces around it.
        if (name.trimmed().isEmpty())
            throw AccountingError(errors::NoName, QStringLiteral("A customer needs a name."));
        for (int i : {1, 2})
            if (!isTaggedAddress(m_members[static_cast<size_t>(i)].value_or(QString())))
                throw AccountingError(errors::BadAddress,
                                      QStringLiteral("The %1 address of \"%2\" is not well-formed.")
                                          .arg(i == 1 ? QStringLiteral("bill") : QStringLiteral("ship"), name));
        const QSqlDatabase c = m_ledger->connection(true);
        Ledger::guarded([&] {
            db::Transaction transaction(c, db::Transaction::Lock::Immediate);
            // Inside the write lock, so no other writer can add the name before the insert.
            // Without this check the unique index would refuse the row and the caller would see
            // LedgerFailure in place of DuplicateCustomer.
            if (Ledger::holdsCustomer(c, name))
                throw AccountingError(errors::DuplicateCustomer, QStringLiteral("The customer \"%1\" is in the ledger already.").arg(name));
            QVariantList values;
            // The array index is the column position in the INSERT below, so setters, array and
            // column list have to change together.
            for (const auto& m : m_members)
                values << orNull(m);
            db::exec(c,
                     QStringLiteral("INSERT INTO Customers (Name, BillAddress, ShipAddress, Phone, Fax, Contact, CellPhone, "
                                    "Email) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
            transaction.commit();
            return 0;
        });
    }

    void setName(const QString& v) override { m_members[0] = v; }
    void setBillAddress(const QString& v) override { m_members[1] = v; }
    void setShipAddress(const QString& v) override { m_members[2] = v; }
    void setPhone(const QString& v) override { m_members[3] = v; }
    void setFax(const QString& v) override { m_members[4] = v; }
    void setContact(const QString& v) override { m_members[5] = v; }
    void setCellPhone(const QString& v) override { m_members[6] = v; }
    void setEmail(const QString& v) override { m_members[7] = v; }

private:
    std::shared_ptr<Ledger> m_ledger;
    std::array<std::optional<QString>, 8> m_members;  // in the order of the Customers columns
};

}  // namespace

// Touches no file: a missing or unreadable ledger shows at the first operation. Each control holds
// a share of the ledger, so they can be destroyed in any order.
AccountingControls openLedger(const QString& path)
{
    auto ledger = std::make_shared<Ledger>(path);
    AccountingControls controls;
    controls.invoice = std::make_unique<LedgerInvoice>(ledger);
    controls.creditMemo = std::make_unique<LedgerCreditMemo>(ledger);
    controls.customer = std::make_unique<LedgerCustomer>(ledger);
    return controls;
}

}  // namespace accounting
