#include "accounting/QBSync.h"

#include "db/Database.h"
#include "schema/Schema.h"
#include "grid/FlexGrid.h"
#include "text/Numbers.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>
#include <iterator>
#include <limits>

namespace accounting {

namespace {

const QString kSuccessful = QStringLiteral("Successful");
const QString kErrorWithInvoice = QStringLiteral("Error with invoice.");
const QString kChangedMeanwhile = QStringLiteral("The invoice changed while it was sent: it stays marked as needing an update.");
constexpr int kPONumberWidth = 25;

// The select list of the send and update grids, in grid order from "Customer" to "Terms"
// without the result cell.
const QString kInvoiceSelect =
    QStringLiteral("SELECT Customer.Name, Invoice.ID, Invoice.InvoiceDate, Invoice.DueDate, Orders.OrderNumber, "
                   "Invoice.Total, Invoice.OrderID, Invoice.ShipmentID, Invoice.MemoField, Invoice.NeedsUpdated, "
                   "Invoice.QBID, Invoice.Tax, Invoice.Freight, Invoice.Miscellaneous, Invoice.TermsName "
                   "FROM Invoice LEFT JOIN Customer ON Invoice.CustomerID = Customer.ID "
                   "LEFT JOIN Orders ON Invoice.OrderID = Orders.ID ");

QList<QStringList> invoiceRows(const QSqlDatabase& database, const QString& condition, const QVariantList& params)
{
    QSqlQuery q = db::exec(database,
                           kInvoiceSelect + QStringLiteral("WHERE ") + condition +
                               QStringLiteral(" ORDER BY %1 NULLS FIRST, Invoice.ID").arg(db::nameOrder(database, QStringLiteral("Customer.Name"))),
                           params);
    QList<QStringList> rows;
    const std::vector<QMetaType> types = db::columnTypes(q);
    while (q.next()) {
        QStringList row;
        row.reserve(17);
        row << QStringLiteral("False");
        for (int i = 0; i < static_cast<int>(types.size()); ++i) {
            if (i + 1 == col::Result)
                row << QString();
            row << text::valueText(q.value(i), types[static_cast<size_t>(i)]);
        }
        rows << row;
    }
    return rows;
}

// ---- Reading a row ----

class Row {
public:
    Row(grid::FlexGrid& grid, int row, const QStringList& headers) : m_grid(grid), m_row(row), m_headers(headers) {}

    QString text(int c) const { return m_grid.TextMatrix(m_row, c); }
    void setText(int c, const QString& t) const { m_grid.setTextMatrix(m_row, c, t); }

    double number(int c) const
    {
        const std::optional<double> n = text::readRegionalNumber(text(c));
        if (!n)
            throw AccountingError(errors::TypeMismatch, QStringLiteral("The \"%1\" cell of row %2 does not read as a number: \"%3\".")
                                                            .arg(m_headers.value(c))
                                                            .arg(m_row)
                                                            .arg(text(c)));
        return *n;
    }
    // A number cell bound as a whole number when it is one.
    QVariant key(int c) const
    {
        const double n = number(c);
        if (isWhole(n))
            return static_cast<qint64>(n);
        return n;
    }
    // A cell that must name one record: a whole number, or the row fails.
    qint64 id(int c) const
    {
        const double n = number(c);
        if (!isWhole(n))
            throw AccountingError(errors::TypeMismatch, QStringLiteral("The \"%1\" cell of row %2 does not read as a whole number: \"%3\".")
                                                            .arg(m_headers.value(c))
                                                            .arg(m_row)
                                                            .arg(text(c)));
        return static_cast<qint64>(n);
    }
    bool ticked(int c) const
    {
        const std::optional<bool> b = text::readBoolean(text(c));
        if (!b)
            throw AccountingError(errors::TypeMismatch, QStringLiteral("The \"%1\" cell of row %2 does not read as true or false: \"%3\".")
                                                            .arg(m_headers.value(c))
                                                            .arg(m_row)
                                                            .arg(text(c)));
        return *b;
    }

private:
    static bool isWhole(double n) { return std::floor(n) == n && std::fabs(n) < 9e15; }

    grid::FlexGrid& m_grid;
    int m_row;
    const QStringList& m_headers;
};

QString errorText(int number, const QString& description)
{
    return QStringLiteral("Error %1: %2").arg(number).arg(description);
}

// Runs one row's work; a failure becomes the error text it answers (empty when none).
template <class F>
QString capture(F&& work)
{
    try {
        work();
        return {};
    } catch (const AccountingError& e) {
        return errorText(e.number(), e.description());
    } catch (const db::DbError& e) {
        return errorText(errors::Database, e.message());
    } catch (const std::exception& e) {
        return errorText(errors::Unexpected, QString::fromUtf8(e.what()));
    }
}

// Does the row take part: ticked and not "Successful"? A tick box that reads neither way fails.
bool takesPart(const Row& row, int transferCol, int resultCol)
{
    return row.ticked(transferCol) && row.text(resultCol) != kSuccessful;
}

// ---- Documents ----

struct ShipmentLine {
    QVariant itemName;
    QVariant description;
    QVariant poNumber;
    QVariant jobNumber;
    QVariant shipped;
    QVariant priceEach;
};

// ---- The invoice as stored ----

// What an invoice's document is built from, as stored: one row per line of its shipment, in
// the order of the order's lines, each with the invoice's header (the grid's cells of
// kHeaderCells, in that order); one row with empty line columns when the shipment has none,
// and no row when the invoice is gone. Last, the reference the invoice names, which is not
// part of the document.
const QString kStoredInvoice =
    QStringLiteral("SELECT c.Name, i.InvoiceDate, i.DueDate, o.OrderNumber, i.Total, i.Tax, i.Freight, i.Miscellaneous, "
                   "i.TermsName, oi.ItemName, oi.ItemDescription, oi.PONumber, oi.JobNumber, si.Qty, oi.PriceEach, "
                   "si.Row, i.QBID "
                   "FROM Invoice i LEFT JOIN Customer c ON c.ID = i.CustomerID LEFT JOIN Orders o ON o.ID = i.OrderID "
                   "LEFT JOIN ShipmentItems si ON si.ShipmentID = i.ShipmentID "
                   "LEFT JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.Row = si.Row "
                   "WHERE i.ID = ? ORDER BY si.Row, si.OrderID");
constexpr int kHeaderCells[] = {col::Customer, col::InvoiceDate, col::DueDate, col::PONumber, col::Total,
                                col::Tax,      col::Freight,     col::Misc,    col::Terms};
constexpr int kFirstLineColumn = std::size(kHeaderCells);
constexpr int kLineRowColumn = kFirstLineColumn + 6;
constexpr int kReferenceColumn = kLineRowColumn + 1;

struct StoredInvoice {
    bool found = false;
    QString reference;  // what the invoice names in the package
    // Every value the document is built from, row by row: read again under the writer lock,
    // they tell whether the invoice changed after its document was built.
    QList<QVariantList> rows;
    std::vector<QMetaType> types;

    QList<ShipmentLine> lines() const
    {
        QList<ShipmentLine> lines;
        for (const QVariantList& r : rows)
            if (!r.at(kLineRowColumn).isNull())
                lines.append({r.at(kFirstLineColumn), r.at(kFirstLineColumn + 1), r.at(kFirstLineColumn + 2),
                              r.at(kFirstLineColumn + 3), r.at(kFirstLineColumn + 4), r.at(kFirstLineColumn + 5)});
        return lines;
    }
};

// The invoice as stored now, in one statement (read where the engine holds the rows).
StoredInvoice readStoredInvoice(const QSqlDatabase& database, qint64 invoice)
{
    StoredInvoice stored;
    db::readRows(database, kStoredInvoice, {invoice}, [&stored](const db::RowView& r) {
        if (!stored.found) {
            stored.found = true;
            stored.reference = db::toText(r.value(kReferenceColumn));
            for (int i = 0; i < kReferenceColumn; ++i)
                stored.types.push_back(r.columnType(i));
        }
        QVariantList values;
        values.reserve(kReferenceColumn);
        for (int i = 0; i < kReferenceColumn; ++i)
            values << r.value(i);
        stored.rows << values;
    });
    return stored;
}

// Writes the row's number and header cells again from the invoice as stored: the document is
// built from them, and the row shows what goes.
void showStored(const Row& row, qint64 invoice, const StoredInvoice& stored)
{
    row.setText(col::Invoice, QString::number(invoice));
    const QVariantList& header = stored.rows.constFirst();
    for (int i = 0; i < kFirstLineColumn; ++i)
        row.setText(kHeaderCells[i], text::valueText(header.at(i), stored.types[static_cast<size_t>(i)]));
}

qint32 whole32(double value, const QString& what)
{
    const double rounded = std::nearbyint(value);  // halves to the even neighbour
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        throw AccountingError(errors::Overflow, QStringLiteral("The %1 %2 is out of range.").arg(what, text::plainNumber(value)));
    return static_cast<qint32>(rounded);
}

double required(const QVariant& value, const QString& what, int line)
{
    if (value.isNull())
        throw AccountingError(errors::InvalidNull, QStringLiteral("Line %1 of the shipment has no %2.").arg(line + 1).arg(what));
    return value.toDouble();
}

// The header members of the send run; the update of an invoice leaves out the number and
// the customer.
void setHeader(DocumentControl& doc, InvoiceControl* invoice, const Row& row, bool withNumberAndCustomer)
{
    if (withNumberAndCustomer) {
        doc.setRefNumber(row.text(col::Invoice));
        doc.setCustomer(row.text(col::Customer));
    }
    doc.setTxnDate(row.text(col::InvoiceDate));
    doc.setDueDate(row.text(col::DueDate));
    if (invoice)
        invoice->setTerms(row.text(col::Terms));
    doc.setPONumber(row.text(col::PONumber).left(kPONumberWidth));
    doc.setFlag(true);
}

struct Charges {
    double freight = 0;
    double misc = 0;
    int count() const { return (freight != 0 ? 1 : 0) + (misc != 0 ? 1 : 0); }
};

void setLines(DocumentControl& doc, bool creditMemo, const QList<ShipmentLine>& lines, const Charges& charges, const Row& row)
{
    const qint64 count = lines.size() + charges.count();
    if (count > std::numeric_limits<qint16>::max())
        throw AccountingError(errors::Overflow, QStringLiteral("The document would have %1 lines; it can hold 32767.").arg(count));
    const QString taxCode = row.number(col::Tax) != 0 ? QStringLiteral("TAX") : QStringLiteral("NON");
    const double sign = creditMemo ? -1 : 1;
    doc.setLineCount(static_cast<qint16>(count));
    qint32 i = 0;
    for (const ShipmentLine& l : lines) {
        if (l.itemName.isNull())
            throw AccountingError(errors::InvalidNull, QStringLiteral("Line %1 of the shipment has no item name.").arg(i + 1));
        doc.setLineItem(i, l.itemName.toString());
        QString description = db::toText(l.description);
        if (!db::toText(l.poNumber).isEmpty())
            description += QStringLiteral(" (PO: ") + db::toText(l.poNumber) + QStringLiteral(") ");
        if (!db::toText(l.jobNumber).isEmpty())
            description += QStringLiteral(" (Job: ") + db::toText(l.jobNumber) + QStringLiteral(") ");
        doc.setLineDescription(i, description);
        doc.setLineQuantity(i, whole32(required(l.shipped, QStringLiteral("shipped quantity"), i), QStringLiteral("quantity")));
        doc.setLineRate(i, whole32(required(l.priceEach, QStringLiteral("price"), i) * (100 * sign), QStringLiteral("rate")));
        doc.setLineTaxCode(i, taxCode);
        ++i;
    }
    const std::pair<QString, double> chargeLines[] = {{QStringLiteral("Freight"), charges.freight},
                                                      {QStringLiteral("Misc."), charges.misc}};
    for (const auto& [name, amount] : chargeLines) {
        if (amount == 0)
            continue;
        doc.setLineItem(i, name);
        doc.setLineDescription(i, name);
        if (creditMemo) {
            doc.setLineQuantity(i, 1);
            doc.setLineRate(i, whole32(amount * -100, QStringLiteral("rate")));
        } else {
            doc.setLineQuantity(i, amount < 0 ? -1 : 1);
            doc.setLineRate(i, whole32(std::fabs(amount) * 100, QStringLiteral("rate")));
        }
        doc.setLineTaxCode(i, taxCode);
        ++i;
    }
}

// Deletes the document of the reference in the package: an invoice, else a credit memo (the
// deletion queue records no kind). Fails with NotFound when neither holds it.
void deleteFromPackage(AccountingControls& controls, const QString& reference)
{
    const auto remove = [&](DocumentControl& document) {
        document.Reset();
        document.Get(reference);
        document.Delete();
    };
    try {
        remove(*controls.invoice);
    } catch (const AccountingError& e) {
        // A reference the invoices do not know may be a credit memo's, which would otherwise
        // stay in the package with its queue row gone.
        if (e.number() != errors::NotFound)
            throw;
        remove(*controls.creditMemo);
    }
}

void dequeue(const QSqlDatabase& database, const QVariant& invoice, const QString& reference)
{
    db::exec(database, QStringLiteral("DELETE FROM QBInvoicesToBeDeleted WHERE InvoiceID = ? AND QBID = ?"),
             {invoice, reference});
}

bool queued(const QSqlDatabase& database, const QString& reference)
{
    return db::exists(database, QStringLiteral("SELECT 1 FROM QBInvoicesToBeDeleted WHERE QBID = ?"), {reference});
}

DocumentControl& documentControl(AccountingControls& controls, bool creditMemo)
{
    return creditMemo ? static_cast<DocumentControl&>(*controls.creditMemo) : static_cast<DocumentControl&>(*controls.invoice);
}

// A document the package holds for the row's invoice.
struct HeldDocument {
    bool creditMemo;
    QString reference;
};

// What the package holds under the row's invoice number for its customer, invoices first,
// leaving out what waits in the deletion queue already. Only an interrupted run leaves more
// than the one document that the invoice names.
QList<HeldDocument> heldDocuments(AccountingControls& controls, const QSqlDatabase& database, const Row& row)
{
    QList<HeldDocument> held;
    for (const bool creditMemo : {false, true})
        for (const QString& reference :
             documentControl(controls, creditMemo).FindByRefNumber(row.text(col::Invoice), row.text(col::Customer)))
            if (!queued(database, reference))
                held.append({creditMemo, reference});
    return held;
}

// Does the package hold the reference as a document of the other kind than the invoice's (an
// invoice for a credit memo, a credit memo for an invoice)? It does when the invoice's total
// crossed zero after its document was sent. A failure other than NotFound passes up.
bool heldAsOtherKind(AccountingControls& controls, bool creditMemo, const QString& reference)
{
    DocumentControl& other = documentControl(controls, !creditMemo);
    other.Reset();
    try {
        other.Get(reference);
        return true;
    } catch (const AccountingError& e) {
        if (e.number() != errors::NotFound)
            throw;
        return false;
    }
}

enum class Stored {
    InStep,   // the package holds the invoice as stored now
    Changed,  // the invoice changed after its document was built: it stays marked for update
    Deleted,  // the invoice is gone: nothing stored, the document queued for removal
};

// Writes the document's reference into the row and stores it on the invoice; in the same
// transaction the references that the stored one replaces join the deletion queue, so that
// whatever happens next, the invoice names a document the package holds and nothing it
// replaced is forgotten. What the invoice names when the transaction starts is replaced too
// (another workstation may have stored a document of its own since the row was read). Under
// the same lock the invoice is read again: when what its document is built from differs from
// what this one was built from, the reference is stored all the same (the package holds that
// document) but the invoice is marked as needing an update instead of cleared. An invoice
// deleted meanwhile gets nothing stored: the new document joins the queue, as the documents
// of every deleted invoice do.
Stored storeReference(const DocumentControl& doc, const Row& row, qint64 invoice, const QSqlDatabase& database,
                      QStringList replaced, const StoredInvoice& builtFrom)
{
    row.setText(col::QBRef, doc.Reference());
    const QString stored = row.text(col::QBRef);
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    const StoredInvoice now = readStoredInvoice(database, invoice);
    Stored outcome = Stored::Deleted;
    if (now.found) {
        replaced << now.reference;
        replaced.removeAll(stored);
        outcome = now.rows == builtFrom.rows ? Stored::InStep : Stored::Changed;
        SetInvoiceQBID(invoice, stored, database, outcome == Stored::InStep ? UpdateMark::Clear : UpdateMark::Set);
    } else {
        replaced << stored;
    }
    replaced.removeAll(QString());
    replaced.removeDuplicates();
    for (const QString& reference : std::as_const(replaced))
        if (!db::exists(database, QStringLiteral("SELECT 1 FROM QBInvoicesToBeDeleted WHERE InvoiceID = ? AND QBID = ?"),
                        {invoice, reference}))
            db::exec(database, QStringLiteral("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) VALUES (?, ?)"),
                     {invoice, reference});
    transaction.commit();
    return outcome;
}

// Takes the invoice's queued references out of the package and the queue, all but the one it
// names. A reference the package no longer holds leaves the queue all the same; any other
// failure leaves it queued for the next run of this invoice or the removal run.
void removeReplaced(AccountingControls& controls, const QSqlDatabase& database, qint64 invoice, const QString& named)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT QBID FROM QBInvoicesToBeDeleted WHERE InvoiceID = ?"), {invoice});
    QStringList waiting;
    while (q.next())
        waiting << db::toText(q.value(0));
    for (const QString& reference : std::as_const(waiting)) {
        if (reference == named)
            continue;
        try {
            deleteFromPackage(controls, reference);
        } catch (const AccountingError& e) {
            if (e.number() != errors::NotFound)
                throw;
        }
        dequeue(database, invoice, reference);
    }
}

QString escaped(QString text)
{
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text;
}

QString taggedAddress(const QStringList& parts)
{
    static const char* const kTags[] = {"Addr1", "Addr2", "Addr3", "City", "State", "PostalCode"};
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(kTags[i]), escaped(parts.value(i)));
    return text;
}

// One row of the send or update grid through a run. A shipment without lines marks its own
// row; any failure throws and stops the run.
enum class RunKind { Send, Update };

Charges readCharges(const Row& row)
{
    Charges charges;
    charges.freight = row.number(col::Freight);
    charges.misc = row.number(col::Misc);
    return charges;
}

// The document is built from the invoice as stored when the row's turn comes, never from the
// grid's copy, which may be older than a save at another workstation (or edited by hand).
void processInvoiceRow(RunKind kind, const Row& row, AccountingControls& controls, const QSqlDatabase& database)
{
    const qint64 invoiceId = row.id(col::Invoice);
    const StoredInvoice stored = readStoredInvoice(database, invoiceId);
    if (!stored.found) {
        // Deleted since the grid was filled, with its shipment: nothing to send.
        row.setText(col::Result, kErrorWithInvoice);
        return;
    }
    showStored(row, invoiceId, stored);
    EnsureAccountingCustomer(*controls.customer, database, row.text(col::Customer));
    const bool creditMemo = row.number(col::Total) < 0;
    DocumentControl& doc = documentControl(controls, creditMemo);
    InvoiceControl* invoice = creditMemo ? nullptr : controls.invoice.get();

    // Looked up before anything is written, so that a run repeated after a failure finds what
    // the failed one left in the package instead of adding a second document.
    const QList<HeldDocument> held = heldDocuments(controls, database, row);
    QString over;         // the invoice saved over; empty: a new document is added
    QStringList replaced; // what goes once the row's document is stored
    Charges charges;
    // The invoice's total crossed zero after it was sent: the package holds its reference as a
    // document of the other kind, which a whole new document of the invoice's kind replaces.
    bool crossed = false;
    if (kind == RunKind::Update) {
        charges = readCharges(row);
        doc.Reset();
        try {
            doc.Get(stored.reference);
        } catch (const AccountingError& e) {
            if (e.number() != errors::NotFound || !heldAsOtherKind(controls, creditMemo, stored.reference))
                throw;  // a reference neither kind knows keeps its own kind's failure
            crossed = true;
        }
        if (creditMemo || crossed)
            replaced << stored.reference;
        else {
            over = stored.reference;
            setHeader(doc, invoice, row, false);  // the package keeps the number and customer
        }
    }
    if (kind == RunKind::Send || crossed) {
        // An invoice that an earlier attempt added but could not store is the one to write.
        if (!creditMemo)
            for (const HeldDocument& h : held)
                if (!h.creditMemo) {
                    over = h.reference;
                    break;
                }
        doc.Reset();
        if (!over.isEmpty())
            doc.Get(over);
        setHeader(doc, invoice, row, true);
        if (kind == RunKind::Send)
            charges = readCharges(row);
    }
    const QList<ShipmentLine> lines = stored.lines();
    if (lines.isEmpty()) {
        row.setText(col::Result, kErrorWithInvoice);
        return;
    }
    if (kind == RunKind::Update && creditMemo && !crossed) {
        // A credit memo is replaced: a new one is added, and the old one goes only once the
        // new one is stored.
        doc.Reset();
        setHeader(doc, nullptr, row, true);
    }
    setLines(doc, creditMemo, lines, charges, row);
    if (over.isEmpty())
        doc.Add();
    else
        controls.invoice->Save();
    for (const HeldDocument& h : held)
        if (h.reference != over && !replaced.contains(h.reference))
            replaced << h.reference;
    const Stored outcome = storeReference(doc, row, invoiceId, database, replaced, stored);
    // For an invoice deleted meanwhile, everything queued waits for the removal run.
    if (outcome != Stored::Deleted)
        removeReplaced(controls, database, invoiceId, row.text(col::QBRef));
    row.setText(col::Result, outcome == Stored::Changed ? kChangedMeanwhile : kSuccessful);
}

void runInvoiceGrid(RunKind kind, grid::FlexGrid& grid, AccountingControls& controls, const QSqlDatabase& database)
{
    const int rows = grid.Rows();
    for (int r = 1; r < rows; ++r) {
        const Row row(grid, r, invoiceGridHeaders());
        const QString failure = capture([&] {
            if (takesPart(row, col::Transfer, col::Result))
                processInvoiceRow(kind, row, controls, database);
        });
        if (!failure.isEmpty()) {
            row.setText(col::Result, failure);
            return;
        }
    }
}

void dequeue(const QSqlDatabase& database, const Row& row)
{
    dequeue(database, row.key(delcol::Invoice), row.text(delcol::QBRef));
}

}  // namespace

void SetInvoiceQBID(qint64 invoiceID, const QString& reference, const QSqlDatabase& database, UpdateMark mark)
{
    const QList<schema::FieldValue> values = {{QStringLiteral("QBID"), reference}};
    if (const schema::FieldValue* tooLong = schema::firstTooLong(QStringLiteral("Invoice"), values))
        throw db::DbError(QStringLiteral("The accounting reference \"%1\" is too long to be stored with invoice %2.")
                              .arg(tooLong->value)
                              .arg(invoiceID)
                              .toStdString());
    db::exec(database, QStringLiteral("UPDATE Invoice SET QBID = ?, NeedsUpdated = ? WHERE ID = ?"),
             {reference, mark == UpdateMark::Set ? QVariant(QStringLiteral("YES")) : db::nullText(), invoiceID});
}

const QStringList& invoiceGridHeaders()
{
    static const QStringList headers = {
        QStringLiteral("Transfer"),   QStringLiteral("Customer"),      QStringLiteral("Invoice"),
        QStringLiteral("Invoice Date"), QStringLiteral("Due Date"),    QStringLiteral("PO Number"),
        QStringLiteral("Total"),      QStringLiteral("Order ID"),      QStringLiteral("Shipment ID"),
        QStringLiteral("Notes"),      QStringLiteral("Needs Updated"), QStringLiteral("QB Ref Number"),
        QStringLiteral("Result"),     QStringLiteral("Tax"),           QStringLiteral("Freight"),
        QStringLiteral("Misc"),       QStringLiteral("Terms"),
    };
    return headers;
}

const QStringList& deleteGridHeaders()
{
    static const QStringList headers = {QStringLiteral("Transfer"), QStringLiteral("Invoice"), QStringLiteral("QB Ref Number"),
                                        QStringLiteral("Result")};
    return headers;
}

const QList<int>& moneyColumns()
{
    static const QList<int> columns = {col::Total, col::Tax, col::Freight, col::Misc};
    return columns;
}

QList<QStringList> newInvoiceRows(const QSqlDatabase& database)
{
    return invoiceRows(database, QStringLiteral("Invoice.QBID = ? OR Invoice.QBID IS NULL"), {QStringLiteral("")});
}

QList<QStringList> updateInvoiceRows(const QSqlDatabase& database)
{
    return invoiceRows(database,
                       QStringLiteral("Invoice.NeedsUpdated IS NOT NULL AND Invoice.NeedsUpdated <> ? "
                                      "AND Invoice.QBID IS NOT NULL AND Invoice.QBID <> ?"),
                       {QStringLiteral(""), QStringLiteral("")});
}

QList<QStringList> deleteQueueRows(const QSqlDatabase& database)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT InvoiceID, QBID FROM QBInvoicesToBeDeleted ORDER BY InvoiceID"));
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList {QStringLiteral("False"), text::valueText(q.value(0)), text::valueText(q.value(1)), QString()};
    return rows;
}

void EnsureAccountingCustomer(CustomerControl& customer, const QSqlDatabase& database, const QString& name)
{
    try {
        customer.LookUp(name);
        return;
    } catch (const AccountingError&) {
        // Not found, or not reachable: either way the customer is added below.
    }
    static const char* const kColumns[] = {"Address1", "Address2", "City", "State",    "Zip",          "Phone1",
                                           "Fax",      "Contact",  "Cell", "Email",    "ShipTo",       "ShipAddress1",
                                           "ShipAddress2", "ShipCity", "ShipState", "ShipZip"};
    QStringList select;
    for (const char* c : kColumns)
        select << QStringLiteral("COALESCE(%1, '') AS %1").arg(QLatin1String(c));
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT %1 FROM Customer WHERE %2 ORDER BY ID")
                               .arg(select.join(QStringLiteral(", ")), db::nameEquals(database, QStringLiteral("Name"))),
                           {name});
    if (!q.next())
        return;
    QStringList v;
    for (int i = 0; i < 16; ++i)
        v << db::toText(q.value(i));
    customer.Reset();
    customer.setName(name);
    customer.setBillAddress(taggedAddress({name, v[0], v[1], v[2], v[3], v[4]}));
    customer.setPhone(v[5]);
    customer.setFax(v[6]);
    customer.setContact(v[7]);
    customer.setCellPhone(v[8]);
    customer.setEmail(v[9]);
    customer.setShipAddress(taggedAddress({v[10], v[11], v[12], v[13], v[14], v[15]}));
    customer.Add();
}

void SendNewInvoices(grid::FlexGrid& grid, AccountingControls& controls, const QSqlDatabase& database)
{
    runInvoiceGrid(RunKind::Send, grid, controls, database);
}

void UpdateExistingInvoices(grid::FlexGrid& grid, AccountingControls& controls, const QSqlDatabase& database)
{
    runInvoiceGrid(RunKind::Update, grid, controls, database);
}

void RemoveOldInvoices(grid::FlexGrid& grid, AccountingControls& controls, const QSqlDatabase& database)
{
    const int rows = grid.Rows();
    for (int r = 1; r < rows; ++r) {
        const Row row(grid, r, deleteGridHeaders());
        QString result;
        try {
            if (!takesPart(row, delcol::Transfer, delcol::Result))
                continue;
            deleteFromPackage(controls, row.text(delcol::QBRef));
            row.setText(delcol::Result, kSuccessful);
            result = capture([&] { dequeue(database, row); });
        } catch (const AccountingError& e) {
            if (e.number() == errors::NotFound) {
                // Gone from the package already: the row leaves the queue all the same.
                row.setText(delcol::Result, QStringLiteral("Errors"));
                result = capture([&] { dequeue(database, row); });
            } else {
                result = errorText(e.number(), e.description());
            }
        } catch (const db::DbError& e) {
            result = errorText(errors::Database, e.message());
        } catch (const std::exception& e) {
            result = errorText(errors::Unexpected, QString::fromUtf8(e.what()));
        }
        if (!result.isEmpty())
            row.setText(delcol::Result, result);
    }
}

}  // namespace accounting
