/*
 * Holds one report's definition together with its rows, and lays them out into pages when somebody
 * asks. Rows arrive through setDataSource() or setRows(); both check the column count, convert
 * each value to its field's type and fill up short rows. They build the new rows aside and replace
 * the old ones only when all are converted, so a load that throws leaves the report as it was.
 * Each change of rows, texts, suppression or formulas ends in touch(), which raises the revision
 * that pages() compares with that of its stored layout.
 */
#include "reports/ReportInstance.h"

#include "shell/db/Database.h"

#include <QSqlRecord>

namespace reports {

namespace {

// A whole number that must fit the field's declared size (2 bytes, else 4): one that does not
// is an error, never a wrapped value.
int toWhole(const QVariant& v, const FieldDef& field, const QString& report)
{
    const double value = db::toNumber(v);
    // For 2 bytes, 32767 and -32768 pass and 32768 throws. Any other declared size is held to the
    // 4-byte range.
    const double limit = field.size == 2 ? 32767.0 : 2147483647.0;
    if (value > limit || value < -limit - 1.0)
        throw ReportError(QStringLiteral("The report %1 cannot show %2 in its field %3: the number does not fit a "
                                         "whole number of %4 bytes.")
                              .arg(report, v.toString(), field.name)
                              .arg(field.size == 2 ? 2 : 4));
    return int(db::toId(v));
}

// A database value as the field's type holds it (NULL stays NULL).
QVariant toFieldValue(const QVariant& v, const FieldDef& field, const QString& report)
{
    // Taken out before the switch, so a NULL Boolean or number stays empty instead of turning into
    // false or 0.
    if (v.isNull())
        return {};
    switch (field.type) {
    case FieldType::Number: return db::toNumber(v);
    case FieldType::Int32: return toWhole(v, field, report);
    // Any number other than 0 is true, so -1 is as good as 1.
    case FieldType::Boolean: return db::toNumber(v) != 0.0;
    case FieldType::Date: return db::toDate(v);
    case FieldType::DateTime: return db::toDateTime(v);
    case FieldType::String: return db::toText(v);
    case FieldType::Blob: return v.toByteArray();
    }
    return v;
}

}  // namespace

ReportInstance::ReportInstance(ReportDefinition definition) : m_definition(std::move(definition)) {}

std::shared_ptr<ReportInstance> ReportInstance::create(const QString& definitionName)
{
    return std::make_shared<ReportInstance>(createDefinition(definitionName));
}

// Takes a query that has already been executed and reads it to its end.
void ReportInstance::setDataSource(QSqlQuery& query)
{
    const int columns = query.record().count();
    // Checked on the result's shape, so a wrong statement is reported even when it returns no
    // rows. It also keeps the index into the fields below within range.
    checkColumnCount(columns, QStringLiteral("its statement returned"));
    const int fields = int(m_definition.fields.size());
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.reserve(fields);
        for (int i = 0; i < columns; ++i)
            row.append(toFieldValue(query.value(i), m_definition.fields.at(i), m_definition.name));
        // Trailing fields that the statement left out become NULL, so each stored row has one
        // value for every field.
        while (row.size() < fields)
            row.append(QVariant());
        rows.append(std::move(row));
    }
    m_rows = std::move(rows);
    touch();
}

void ReportInstance::checkColumnCount(int columns, const QString& what) const
{
    const int fields = int(m_definition.fields.size());
    // Without a minimum the count must match exactly. With 10 fields and a minimum of 8, a
    // statement may return 8, 9 or 10 columns; 11 gives "takes 8 to 10 columns, but its statement
    // returned 11".
    const int fewest = m_definition.minimumColumns > 0 ? m_definition.minimumColumns : fields;
    if (columns < fewest || columns > fields) {
        const QString takes = fewest == fields ? QString::number(fields)
                                               : QStringLiteral("%1 to %2").arg(fewest).arg(fields);
        throw ReportError(QStringLiteral("The report %1 takes %2 columns, but %3 %4.")
                              .arg(m_definition.name, takes, what)
                              .arg(columns));
    }
}

// Each row is checked by itself, so rows may differ in length within the allowed range. An empty
// list is accepted and clears the report.
void ReportInstance::setRows(const QList<Row>& rows)
{
    for (const Row& row : rows)
        checkColumnCount(int(row.size()), QStringLiteral("a row holds"));
    const int fields = int(m_definition.fields.size());
    QList<Row> converted;
    converted.reserve(rows.size());
    for (const Row& row : rows) {
        Row r;
        r.reserve(fields);
        for (int i = 0; i < row.size(); ++i)
            r.append(toFieldValue(row.at(i), m_definition.fields.at(i), m_definition.name));
        while (r.size() < fields)
            r.append(QVariant());
        converted.append(std::move(r));
    }
    m_rows = std::move(converted);
    touch();
}

// Guards against columns given in the wrong order: each name must match the field at the same
// position, whatever its case. The values themselves are converted by the other setRows().
void ReportInstance::setRows(const QStringList& columns, const QList<Row>& rows)
{
    checkColumnCount(int(columns.size()), QStringLiteral("the rows given have"));
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(m_definition.fields.at(i).name, Qt::CaseInsensitive) != 0)
            throw ReportError(QStringLiteral("The report %1 takes the field %2 as column %3, but the rows give %4 there.")
                                  .arg(m_definition.name, m_definition.fields.at(i).name)
                                  .arg(i + 1)
                                  .arg(columns.at(i)));
    // Stricter than the column check: a row of 8 values under 9 names is refused even where the
    // report would accept 8 columns.
    for (const Row& row : rows)
        if (row.size() != columns.size())
            throw ReportError(QStringLiteral("The report %1 was given %2 column names, but a row holds %3 values.")
                                  .arg(m_definition.name)
                                  .arg(columns.size())
                                  .arg(row.size()));
    setRows(rows);
}

// Names are matched with their case, and the first match in section order wins. The pointer leads
// into this instance's own definition, so a change through it must be followed by touch().
ReportObject* ReportInstance::findObject(const QString& objectName)
{
    for (Section* s : m_definition.sections())
        for (ReportObject& o : s->objects)
            if (o.name == objectName)
                return &o;
    return nullptr;
}

// Shares the search above; the result is const again, so readers cannot change the object.
const ReportObject* ReportInstance::findObject(const QString& objectName) const
{
    return const_cast<ReportInstance*>(this)->findObject(objectName);
}

void ReportInstance::setText(const QString& objectName, const QString& text)
{
    ReportObject* o = findObject(objectName);
    // Changing an unknown name is an error, whereas text() answers an empty string for it.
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

// Works on objects of every kind, not just texts.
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
    // An unknown name counts as not suppressed.
    return o && o->suppressed;
}

void ReportInstance::setFormulaText(int n, const QString& text)
{
    // Formula fields are numbered from 1, so n = 1 is the entry at index 0, and n = 0 is refused.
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

// Lays out at most once per revision: ten setText() calls in a row cost one layout at the next
// call. The reference it returns must not be kept across a change, because the next call then
// replaces the pages.
const Pages& ReportInstance::pages() const
{
    if (!m_pages || m_pagesRevision != m_revision) {
        // Dropped first, so if paginate() throws, no outdated pages remain and the next call tries
        // again.
        m_pages.reset();
        m_pages = paginate(m_definition, m_rows);
        m_pagesRevision = m_revision;
    }
    return *m_pages;
}

void ReportInstance::touch()
{
    // Raised before the signal, so a receiver that calls pages() at once gets the new layout.
    ++m_revision;
    emit changed();
}

}  // namespace reports
