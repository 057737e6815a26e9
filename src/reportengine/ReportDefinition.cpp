/*
 * Works out the paper size, finds fields by name and lists the bands of a definition in layout
 * order.
 */
#include "reportengine/ReportDefinition.h"

namespace reportengine {

QSizeF PageSetup::sizePoints() const
{
    if (!paperPoints.isEmpty())
        return paperPoints;
    const QSizeF portrait = QPageSize(size).size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

int ReportDefinition::fieldIndex(const QString& fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    // With no match for the whole name, the part after the last dot is tried: "Items.Price" finds
    // a field "Price".
    const int dot = fieldName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        return fieldIndex(fieldName.mid(dot + 1));
    return -1;
}

QList<const Section*> ReportDefinition::sections() const
{
    QList<const Section*> out {&reportHeader, &pageHeader};
    for (const Group& g : groups)
        out << &g.header << &g.continuedHeader;
    out << &detail;
    for (auto it = groups.crbegin(); it != groups.crend(); ++it)
        out << &it->footer;
    out << &pageFooter << &reportFooter;
    return out;
}

QList<Section*> ReportDefinition::sections()
{
    QList<Section*> out;
    // The const overload keeps the order in one place; the cast is sound because this object is
    // not const here.
    for (const Section* s : std::as_const(*this).sections())
        out << const_cast<Section*>(s);
    return out;
}

}  // namespace reportengine
