#pragma once
// The frame every report operation runs: permission gate, hourglass, one bound statement, a
// fresh instance of the operation's definition bound to it, the company header, the
// operation's options, then preview in the viewer window or printing. A failure of the
// database, the engine or the printer is shown once in a message box; the pointer is
// restored and nothing of the failed run is shown or printed.
#include "reportengine/CompanyHeader.h"
#include "reportengine/ReportInstance.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace reports {

enum class Output { Preview, Print };

// Rows an operation built itself, with the names of their columns (see ReportInstance::setRows).
struct BuiltRows {
    QStringList columns;
    QList<reportengine::Row> rows;
};

struct ReportJob {
    QString permission;  // asked first when not empty; refusal "You do not have permission to view this report."
    QString definition;  // the crpt... name
    QString sql;         // the one reading statement; every value a '?' parameter
    QVariantList params;
    reportengine::Header header = reportengine::Header::Listing;
    QString period;      // the Statement header's period text
    std::function<void(reportengine::ReportInstance&)> options;  // texts, suppressions, formula texts
    // Preview: texts set once the report is on view (the viewer shows them).
    std::function<void(reportengine::ReportInstance&)> afterPreview;
    Output output = Output::Preview;
    int copies = 1;      // Print: nothing is printed when 0 or less
    bool keepPointer = false;  // leave the mouse pointer as it is (no hourglass)
    // Fills the run's work tables before the statement; a failure ends the run and is
    // reported once, as a failing statement is.
    std::function<void()> workTables;
    // Instead of a statement: rows the operation builds itself (after the work tables).
    std::function<BuiltRows()> rows;
};

// What became of a run: shown or printed (or, with no copies asked for, nothing as asked);
// refused (permission, or input the operation does not take, already told to the user); or
// failed (database, engine or printer; reported once).
class RunResult {
public:
    enum Value { Done, Refused, Failed };
    RunResult(Value v = Done) : m_value(v) {}
    Value value() const { return m_value; }
    bool operator==(Value v) const { return m_value == v; }
    bool operator!=(Value v) const { return m_value != v; }
    explicit operator bool() const { return m_value == Done; }

private:
    Value m_value;
};

// Runs the frame. Answers Done when the report was shown or printed (or, with no copies
// asked for, produced nothing as asked), Refused after a refusal, Failed after a failure.
RunResult runReport(const ReportJob& job);

// The documents one action prints one after the other (a save that prints an invoice and a
// packing slip). While a batch lives, a run that finds no printer to print on does not say so
// itself: the batch keeps the document's title, and report() names every document left
// unprinted in one message. Batches nest; the innermost one keeps the titles.
class PrintBatch {
public:
    PrintBatch();
    ~PrintBatch();
    PrintBatch(const PrintBatch&) = delete;
    PrintBatch& operator=(const PrintBatch&) = delete;

    // The one message, titled "No Printer", when a document was not printed for want of a
    // printer; nothing otherwise.
    void report();

private:
    friend RunResult runReport(const ReportJob& job);
    static PrintBatch* current();

    PrintBatch* m_outer;
    QString m_reason;
    QStringList m_notPrinted;
};

// What the latest report operation came to: the frame's result, or a refusal an operation
// reported itself (noteRefusal). Request dialogs read it after calling their operation.
RunResult lastRunResult();
void setLastRunResult(RunResult result);
// An operation refuses its input: the message is shown (titled "Invalid Entry", exclamation
// icon) and the run counts as refused.
void refuseInput(const QString& message);

// ---- Lists of IDs ----

// A record ID given as text (a report request). One that is not a whole number matches
// nothing: no record has the ID 0.
qint64 recordId(const QString& text);

// Reads a list of IDs written as text: whole numbers separated by commas, blanks around them
// allowed; an empty text is an empty list. Anything else gives nothing and, in problem, a
// message that names the entry.
std::optional<QList<qint64>> readIdList(const QString& text, QString* problem = nullptr);

// A condition that keeps the rows whose column holds one of the IDs, each ID a bound
// parameter. A long list (more than the engines take as parameters of one statement) goes
// through the connection's own temporary ID table instead: fill() writes it, and must run
// before the statement (a job's work-table step).
class IdFilter {
public:
    explicit IdFilter(QList<qint64> ids);
    static constexpr int kMostBound = 500;
    bool usesTable() const { return m_ids.size() > kMostBound; }
    // "column IN (?, ?, ?)" with the IDs appended to params, or the table form.
    QString condition(const QString& column, QVariantList& params) const;
    void fill() const;
    const QList<qint64>& ids() const { return m_ids; }

private:
    QList<qint64> m_ids;
};

// ---- Periods of the analyses ----

// A period of whole days: every moment from the start of the first day to the end of the last.
struct DayPeriod {
    QDate first;
    QDate last;
    // The day after the last: a date column lies in the period when first <= value < end().
    QDate end() const { return last.addDays(1); }
};

// Reads the period of a report request from its two short date texts. A text that is no
// date is refused (refuseInput: "\"text\" is not a date.") and nothing is returned.
std::optional<DayPeriod> readPeriod(const QString& start, const QString& end);

// What was paid on each invoice within the period, for a LEFT JOIN: a derived table named
// alias with the columns InvoiceID and Paid, the sum of Amount plus the sum of Adjustment of
// the Payments rows entered within the period, each sum counting its empty values as 0 (one
// empty adjustment does not hide a payment). Its two dates are appended to params. An
// invoice without such rows has no row: read the sum as COALESCE(alias.Paid, 0).
QString paidInPeriodTable(const QString& alias, const DayPeriod& period, QVariantList& params);

// A condition that a paid sum is not 0 when rounded to a hundredth of a cent, so that the
// approximate sums of one engine and the exact sums of the other keep the same invoices.
QString paidIsNotZero(const QString& paidExpression);

// Shows an instance in the viewer window, replacing what it showed. Throws ReportError when
// the report cannot be laid out (the viewer then keeps what it showed).
void preview(const std::shared_ptr<reportengine::ReportInstance>& report);

// Reports a failure of a report run once, in a message box.
void showFailure(const QString& reportTitle, const QString& what, const QString& detail);

}  // namespace reports
