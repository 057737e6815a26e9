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
    if (v.isNull())
        return {};
    switch (field.type) {
    case FieldType::Number: return db::toNumber(v);
    case FieldType::Int32: return toWhole(v, field, report);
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

void ReportInstance::setDataSource(QSqlQuery& query)
{
    const int columns = query.record().count();
    if (columns != m_definition.fields.size())
        throw ReportError(QStringLiteral("The report %1 takes %2 columns, but its statement returned %3.")
                              .arg(m_definition.name)
                              .arg(m_definition.fields.size())
                              .arg(columns));
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(toFieldValue(query.value(i), m_definition.fields.at(i), m_definition.name));
        rows.append(std::move(row));
    }
    m_rows = std::move(rows);
    touch();
}

void ReportInstance::setRows(const QList<Row>& rows)
{
    for (const Row& row : rows)
        if (row.size() != m_definition.fields.size())
            throw ReportError(QStringLiteral("The report %1 takes %2 columns, but a row holds %3.")
                                  .arg(m_definition.name)
                                  .arg(m_definition.fields.size())
                                  .arg(row.size()));
    QList<Row> converted;
    converted.reserve(rows.size());
    for (const Row& row : rows) {
        Row r;
        for (int i = 0; i < row.size(); ++i)
            r.append(toFieldValue(row.at(i), m_definition.fields.at(i), m_definition.name));
        converted.append(std::move(r));
    }
    m_rows = std::move(converted);
    touch();
}

ReportObject* ReportInstance::findObject(const QString& objectName)
{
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

const Pages& ReportInstance::pages() const
{
    if (!m_pages || m_pagesRevision != m_revision) {
        m_pages.reset();
        m_pages = paginate(m_definition, m_rows);
        m_pagesRevision = m_revision;
    }
    return *m_pages;
}

void ReportInstance::touch()
{
    ++m_revision;
    emit changed();
}

}  // namespace reports
