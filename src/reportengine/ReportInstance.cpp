/*
 * Holds one report definition with its rows and turns them into pages on demand. Rows come from a
 * query or a list, are checked against the field list and go into a row store, while text,
 * suppression and formula edits go straight into the definition. Each of these changes raises a
 * revision number. The layout and the page list remember the revision they were made at, so a
 * stale one is rebuilt at the next request. A single page lays out only as far as it needs; the
 * page count and the full list run the layout to its end.
 */
#include "reportengine/ReportInstance.h"

#include "db/Database.h"

#include <QSqlRecord>

namespace reportengine {

// The store takes its fields from the member, since the parameter has been moved from by then.
ReportInstance::ReportInstance(ReportDefinition definition)
    : m_definition(std::move(definition)), m_store(m_definition.fields)
{
}

std::shared_ptr<ReportInstance> ReportInstance::create(const QString& definitionName)
{
    return std::make_shared<ReportInstance>(createDefinition(definitionName));
}

void ReportInstance::setDataSource(QSqlQuery& query)
{
    const int columns = query.record().count();
    checkColumnCount(columns, QStringLiteral("its statement returned"));
    // Rows are collected in a local store, so an exception on the way leaves the report with its
    // former rows.
    RowStore store(m_definition.fields);
    while (query.next()) {
        store.beginRow();
        for (int i = 0; i < columns; ++i)
            store.set(i, query.value(i), m_definition.name);
        store.endRow();
    }
    m_store = std::move(store);
    // The cached list must go before touch(), because a slot run by changed() may call rows() at
    // once.
    m_rowList.reset();
    touch();
}

void ReportInstance::checkColumnCount(int columns, const QString& what) const
{
    const int fields = int(m_definition.fields.size());
    // With 10 fields and a minimum of 8, 8 to 10 columns pass; with a minimum of 0 only 10 do.
    const int fewest = m_definition.minimumColumns > 0 ? m_definition.minimumColumns : fields;
    if (columns < fewest || columns > fields) {
        const QString takes = fewest == fields ? QString::number(fields)
                                               : QStringLiteral("%1 to %2").arg(fewest).arg(fields);
        throw ReportError(QStringLiteral("The report %1 takes %2 columns, but %3 %4.")
                              .arg(m_definition.name, takes, what)
                              .arg(columns));
    }
}

void ReportInstance::setRows(const QList<Row>& rows)
{
    // Every row is checked before the first is stored, so one row of the wrong length rejects the
    // whole list.
    for (const Row& row : rows)
        checkColumnCount(int(row.size()), QStringLiteral("a row holds"));
    RowStore store(m_definition.fields);
    store.reserve(int(rows.size()));
    for (const Row& row : rows) {
        store.beginRow();
        for (int i = 0; i < row.size(); ++i)
            store.set(i, row.at(i), m_definition.name);
        store.endRow();
    }
    m_store = std::move(store);
    m_rowList.reset();
    touch();
}

const QList<Row>& ReportInstance::rows() const
{
    // The list is built from the store on the first call and kept. The returned reference holds
    // until new rows are set, which drops the list.
    if (!m_rowList) {
        QList<Row> rows;
        rows.reserve(m_store.rowCount());
        const int fields = m_store.fieldCount();
        for (int r = 0; r < m_store.rowCount(); ++r) {
            Row row;
            row.reserve(fields);
            for (int f = 0; f < fields; ++f)
                row.append(m_store.value(r, f));
            rows.append(std::move(row));
        }
        m_rowList = std::move(rows);
    }
    return *m_rowList;
}

void ReportInstance::setRows(const QStringList& columns, const QList<Row>& rows)
{
    checkColumnCount(int(columns.size()), QStringLiteral("the rows given have"));
    // Names must match by position, ignoring case. The count check above keeps i within the field
    // list.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(m_definition.fields.at(i).name, Qt::CaseInsensitive) != 0)
            throw ReportError(QStringLiteral("The report %1 takes the field %2 as column %3, but the rows give %4 there.")
                                  .arg(m_definition.name, m_definition.fields.at(i).name)
                                  .arg(i + 1)
                                  .arg(columns.at(i)));
    // Stricter than the range check in the other setRows: with 8 to 10 columns allowed and 9 names
    // given, a row of 8 values is refused here.
    for (const Row& row : rows)
        if (row.size() != columns.size())
            throw ReportError(QStringLiteral("The report %1 was given %2 column names, but a row holds %3 values.")
                                  .arg(m_definition.name)
                                  .arg(columns.size())
                                  .arg(row.size()));
    setRows(rows);
}

ReportObject* ReportInstance::findObject(const QString& objectName)
{
    // The comparison is case-sensitive, and where two objects share a name the first in layout
    // order is taken.
    for (Section* s : m_definition.sections())
        for (ReportObject& o : s->objects)
            if (o.name == objectName)
                return &o;
    return nullptr;
}

const ReportObject* ReportInstance::findObject(const QString& objectName) const
{
    return const_cast<ReportInstance*>(this)->findObject(objectName);
}

void ReportInstance::setText(const QString& objectName, const QString& text)
{
    ReportObject* o = findObject(objectName);
    if (!o || o->kind != ObjectKind::Text)
        throw ReportError(QStringLiteral("The report %1 has no text object %2.").arg(m_definition.name, objectName));
    o->source = text;
    touch();
}

QString ReportInstance::text(const QString& objectName) const
{
    const ReportObject* o = findObject(objectName);
    return o && o->kind == ObjectKind::Text ? o->source : QString();
}

void ReportInstance::suppress(const QString& objectName, bool suppressed)
{
    ReportObject* o = findObject(objectName);
    if (!o)
        throw ReportError(QStringLiteral("The report %1 has no object %2.").arg(m_definition.name, objectName));
    o->suppressed = suppressed;
    touch();
}

bool ReportInstance::isSuppressed(const QString& objectName) const
{
    const ReportObject* o = findObject(objectName);
    return o && o->suppressed;
}

void ReportInstance::setFormulaText(int n, const QString& text)
{
    // Formula numbers start at 1, so formula n is at index n - 1.
    if (n < 1 || n > m_definition.formulas.size())
        throw ReportError(QStringLiteral("The report %1 has no formula field %2.").arg(m_definition.name).arg(n));
    m_definition.formulas[n - 1].text = text;
    touch();
}

QString ReportInstance::formulaText(int n) const
{
    if (n < 1 || n > m_definition.formulas.size())
        return {};
    return m_definition.formulas.at(n - 1).text;
}

PageLayout& ReportInstance::layout() const
{
    if (!m_layout || m_layoutRevision != m_revision) {
        // The layout refers to the definition and the store instead of owning them, so one begun
        // before a change cannot go on. The old error goes with it, as the change may have cured
        // it.
        m_layout.reset();
        m_layoutError.clear();
        m_layout = std::make_unique<PageLayout>(m_definition, m_store);
        m_layoutRevision = m_revision;
    }
    return *m_layout;
}

bool ReportInstance::layOut(int pages, const QDeadlineTimer& deadline) const
{
    PageLayout& l = layout();
    // A layout that failed keeps the pages it finished and fails the same way again.
    if (!m_layoutError.isEmpty())
        throw ReportError(m_layoutError);
    try {
        return l.complete() || l.advance(pages, deadline);
    } catch (const ReportError& e) {
        // Kept so that later calls for this revision throw the same message without advancing the
        // failed layout again.
        m_layoutError = e.message();
        throw;
    }
}

bool ReportInstance::layoutComplete() const
{
    return m_layout && m_layoutRevision == m_revision && m_layout->complete();
}

int ReportInstance::pagesLaidOut() const
{
    return m_layout && m_layoutRevision == m_revision ? m_layout->finishedPages() : 0;
}

int ReportInstance::pageCount() const
{
    // 0 sets no page limit, so the count covers the whole report.
    layOut(0);
    return m_layout->finishedPages();
}

Page ReportInstance::page(int index) const
{
    PageLayout& l = layout();
    // Asks only for the pages still lacking: for index 4 with 2 finished, 3 more.
    if (!l.complete() && l.finishedPages() <= index)
        layOut(index + 1 - l.finishedPages());
    return m_layout->page(index);
}

const Pages& ReportInstance::pages() const
{
    if (!m_pages || m_pagesRevision != m_revision) {
        m_pages.reset();
        // Counting first completes the layout, so each "Page N of M" below gets its final total.
        const int count = pageCount();
        Pages pages;
        pages.setup = m_definition.page;
        pages.list.reserve(count);
        for (int p = 0; p < count; ++p)
            pages.list.append(m_layout->page(p));
        m_pages = std::move(pages);
        m_pagesRevision = m_revision;
    }
    return *m_pages;
}

void ReportInstance::touch()
{
    // Raised before the signal, so that a slot asking for pages gets a new layout and not the
    // stale one.
    ++m_revision;
    emit changed();
}

}  // namespace reportengine
