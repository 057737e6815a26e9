/*
 * Runs one report from its job description to the viewer or the printer, and turns what goes wrong
 * into a message and a RunResult. runReport() is the centre; it leaves its result in a static that
 * lastRunResult() reads and refuseInput() also sets. A second static points at the innermost
 * living PrintBatch, where runs that find no printer leave their titles. The other functions
 * prepare a job: they read IDs and periods from text and build pieces of SQL. The values of those
 * pieces are bound by position, so they must join the parameters in the order the pieces stand in
 * the statement.
 */
#include "reports/ReportFrame.h"

#include "reportengine/ReportOutput.h"
#include "db/Database.h"
#include "toolkit/Hourglass.h"
#include "session/MainMod.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "reports/Viewer.h"

#include <optional>

namespace reports {

void preview(const std::shared_ptr<reportengine::ReportInstance>& report)
{
    report->layOut(1);  // its first page first: a report that cannot be laid out replaces nothing
    reports::Viewer* viewer = toolkit::openWindow<reports::Viewer>();
    viewer->CRViewer()->setReportSource(report);
    viewer->CRViewer()->ViewReport();
}

void showFailure(const QString& reportTitle, const QString& what, const QString& detail)
{
    // One arg() call fills all three places at once, so a percent sign in the title or detail is
    // not taken for a place marker.
    toolkit::MsgBox(QStringLiteral("The report \"%1\" could not be %2.\n\n%3").arg(reportTitle, what, detail),
                  QStringLiteral("Report Error"), toolkit::Buttons::Ok, toolkit::Icon::Critical);
}

namespace {
RunResult& lastResult()
{
    // Starts as Done, so lastRunResult() answers Done before any report has run.
    static RunResult result;
    return result;
}
}  // namespace

RunResult lastRunResult()
{
    return lastResult();
}

void setLastRunResult(RunResult result)
{
    lastResult() = result;
}

void refuseInput(const QString& message)
{
    toolkit::MsgBox(message, QStringLiteral("Invalid Entry"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
    setLastRunResult(RunResult::Refused);
}

RunResult runReport(const ReportJob& job)
{
    // Every way out returns through this, so lastRunResult() agrees with the value the caller
    // gets.
    const auto finish = [](RunResult r) {
        setLastRunResult(r);
        return r;
    };
    if (!job.permission.isEmpty() && !toolkit::CheckPermission(job.permission, toolkit::Refusal::ViewReport))
        return finish(RunResult::Refused);
    // Until the instance exists, a failure can only be reported under the definition's name.
    QString title = job.definition;
    QString failure, detail;
    try {
        // Lives inside the try block: unwinding destroys it before a handler runs, so the message
        // box appears with the normal pointer.
        std::optional<toolkit::Hourglass> hourglass;
        if (!job.keepPointer)
            hourglass.emplace();
        // The instance first, so that a failing statement is reported under the report's title.
        const std::shared_ptr<reportengine::ReportInstance> report = reportengine::ReportInstance::create(job.definition);
        title = report->definition().title;
        // Before the rows are read, because the statement may join the tables filled here, as one
        // with a long IdFilter does.
        if (job.workTables)
            job.workTables();
        if (job.rows) {
            const BuiltRows built = job.rows();
            report->setRows(built.columns, built.rows);
        } else {
            QSqlQuery rows = db::exec(MainMod::g_Connection, job.sql, job.params);
            report->setDataSource(rows);
        }  // the result set is closed here: the instance holds its rows
        reportengine::setCompanyHeader(*report, job.header, job.period);
        // After the rows and the header, and before any output, so that what the options set is
        // part of the pages.
        if (job.options)
            job.options(*report);
        // From here failure names the step under way, so that a handler can say "could not be
        // shown" or "could not be printed". With Print and no copies neither branch runs: the rows
        // were still read, and the run counts as Done.
        if (job.output == Output::Preview) {
            failure = QStringLiteral("shown");
            preview(report);
            if (job.afterPreview)
                job.afterPreview(*report);
        } else if (job.copies > 0) {
            failure = QStringLiteral("printed");
            report->pageCount();  // the whole layout: a printed page carries its final page count
            reportengine::print(reportengine::PrintJob {report, job.copies, false, nullptr});
        }
        return finish(RunResult::Done);
    } catch (const db::DbError& e) {
        detail = QStringLiteral("The database reported: ") + e.message();
        failure = QStringLiteral("read from the database");
    } catch (const reportengine::NoPrinterError& e) {
        // In a batch the title is kept once, even if the same report fails twice, and the latest
        // reason replaces an earlier one. The run still answers Failed; only the message waits for
        // report().
        if (PrintBatch* batch = PrintBatch::current()) {
            batch->m_reason = e.message();
            if (!batch->m_notPrinted.contains(title))
                batch->m_notPrinted << title;
            return finish(RunResult::Failed);
        }
        detail = e.message();
    } catch (const reportengine::ReportError& e) {
        detail = e.message();
        // An empty failure means that the run broke off before output began.
        if (failure.isEmpty())
            failure = QStringLiteral("produced");
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
        if (failure.isEmpty())
            failure = QStringLiteral("produced");
    }
    showFailure(title, failure, detail);
    return finish(RunResult::Failed);
}

namespace {
PrintBatch*& currentBatch()
{
    // Handed out by reference, so that the constructor and destructor of PrintBatch can change the
    // pointer itself.
    static PrintBatch* batch = nullptr;
    return batch;
}
}  // namespace

PrintBatch::PrintBatch() : m_outer(currentBatch())
{
    currentBatch() = this;
}

// Puts the enclosing batch back, so batches must end in the reverse order of their making, as
// local objects do. Titles still held are dropped without a message: call report() first.
PrintBatch::~PrintBatch()
{
    currentBatch() = m_outer;
}

PrintBatch* PrintBatch::current()
{
    return currentBatch();
}

void PrintBatch::report()
{
    if (m_notPrinted.isEmpty())
        return;
    toolkit::MsgBox(QStringLiteral("%1 These documents were not printed:\n\n%2\n\nEverything else was saved. Once a "
                                 "printer is set up, preview the documents and print them from the report viewer.")
                      .arg(m_reason, m_notPrinted.join(QLatin1Char('\n'))),
                  QStringLiteral("No Printer"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
    // A second call then shows nothing, unless further documents failed in between.
    m_notPrinted.clear();
}

// Blanks around the number are allowed: " 42 " gives 42. An empty text, "12a" or a number too
// large for 64 bits gives 0.
qint64 recordId(const QString& text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

std::optional<QList<qint64>> readIdList(const QString& text, QString* problem)
{
    QList<qint64> ids;
    if (text.trimmed().isEmpty())
        return ids;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QString entry = part.trimmed();
        // An empty entry is refused, so "12,,7" and "5," fail as a whole, while "12, 7" gives 12
        // and 7. Repeated IDs are kept.
        bool ok = !entry.isEmpty();
        // isDigit() also accepts the digits of other scripts; the second test leaves only 0 to 9.
        // Signs fail here too, so "-5" is refused.
        for (const QChar c : entry)
            ok = ok && c.isDigit() && c.unicode() < 128;
        // toLongLong() clears ok when the digits exceed 64 bits, so the test below catches that as
        // well.
        const qint64 id = ok ? entry.toLongLong(&ok) : 0;
        if (!ok) {
            if (problem)
                *problem = QStringLiteral("The list of IDs \"%1\" holds \"%2\", which is not a whole number.")
                               .arg(text.left(200), entry.left(50));
            return std::nullopt;
        }
        ids << id;
    }
    return ids;
}

std::optional<DayPeriod> readPeriod(const QString& start, const QString& end)
{
    // Drops any time of day and shows the refusal itself. The end is read only when the start was
    // good, so the user gets one message at a time.
    const auto day = [](const QString& text) -> std::optional<QDate> {
        const std::optional<QDateTime> read = text::readDateTime(text);
        if (!read || !read->date().isValid()) {
            refuseInput(QStringLiteral("\"%1\" is not a date.").arg(text.left(50)));
            return std::nullopt;
        }
        return read->date();
    };
    const std::optional<QDate> first = day(start);
    if (!first)
        return std::nullopt;
    const std::optional<QDate> last = day(end);
    if (!last)
        return std::nullopt;
    return DayPeriod {*first, *last};
}

QString paidInPeriodTable(const QString& alias, const DayPeriod& period, QVariantList& params)
{
    // For 1 to 31 March this binds 1 March and 1 April: a payment entered late on 31 March counts,
    // one at midnight starting 1 April does not.
    params << period.first << period.end();
    return QStringLiteral("(SELECT Payments.InvoiceID, COALESCE(SUM(Payments.Amount), 0) + "
                          "COALESCE(SUM(Payments.Adjustment), 0) AS Paid FROM Payments "
                          "WHERE Payments.EnteredDate >= ? AND Payments.EnteredDate < ? GROUP BY Payments.InvoiceID) ") +
           alias;
}

// The expression must not be NULL, or the comparison is not true and the row is lost; COALESCE it
// first. A remainder of 0.00001 counts as 0, while 0.0001 counts as paid.
QString paidIsNotZero(const QString& paidExpression)
{
    // Stored amounts have four decimals: anything nearer 0 than half of the fourth is 0.
    return QStringLiteral("ABS(%1) >= 0.00005").arg(paidExpression);
}

IdFilter::IdFilter(QList<qint64> ids) : m_ids(std::move(ids)) {}

QString IdFilter::condition(const QString& column, QVariantList& params) const
{
    // Adds nothing to params. 500 IDs are still bound one by one; 501 go through the table.
    if (usesTable())
        return column + QStringLiteral(" IN (SELECT ID FROM tmpReportIds)");
    // No IDs must match no rows, and an empty IN () is not standard SQL.
    if (m_ids.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList marks;
    for (qint64 id : m_ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    return column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void IdFilter::fill() const
{
    // A short list needs no table, so a job can call this whatever the length.
    if (!usesTable())
        return;
    const QSqlDatabase& conn = MainMod::g_Connection;
    // A temporary table of the connection: other workstations never see these rows.
    db::exec(conn, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS tmpReportIds (ID BIGINT)"));
    db::Transaction tx(conn);
    // The table outlasts a run on the same connection, so the IDs of an earlier filter must go
    // first. For the same reason it holds the IDs of one filter at a time.
    db::exec(conn, QStringLiteral("DELETE FROM tmpReportIds"));
    // The whole list goes as one bound value, a JSON array of whole numbers that the database
    // takes apart itself: one statement, where a row or a batch of rows at a time costs a
    // statement each.
    QString list;
    // About seven digits and a comma for each ID, plus the brackets; a guess at the size that only
    // saves reallocations. The IDs 12 and 7 become [12,7].
    list.reserve(m_ids.size() * 8 + 2);
    list += QLatin1Char('[');
    for (int i = 0; i < m_ids.size(); ++i) {
        if (i > 0)
            list += QLatin1Char(',');
        list += QString::number(m_ids.at(i));
    }
    list += QLatin1Char(']');
    // The PostgreSQL-style function yields text, hence its cast to BIGINT; json_each() already
    // yields numbers.
    db::exec(conn,
             db::engineOf(conn) == db::Engine::SQLite
                 ? QStringLiteral("INSERT INTO tmpReportIds (ID) SELECT value FROM json_each(?)")
                 : QStringLiteral("INSERT INTO tmpReportIds (ID) SELECT CAST(value AS BIGINT) FROM "
                                  "json_array_elements_text(CAST(? AS json))"),
             {list});
    tx.commit();
}

}  // namespace reports
