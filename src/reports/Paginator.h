#pragma once
// Lays a bound report out into pages of positioned drawing operations. Everything is placed
// in points from the band heights of the definition, so the pages come out the same on every
// machine; fonts matter only when the operations are painted.
#include "reports/Barcode.h"
#include "reports/ReportDefinition.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace reports {

struct DrawOp {
    enum Kind { Text, Line, Box, Picture, Barcode };
    Kind kind = Text;
    QRectF rect;     // on the page, in points from the paper's top-left corner
    QString text;    // Text: what is written
    QString object;  // the layout object it came from
    TextStyle style;
    QImage image;                                   // Picture
    std::shared_ptr<const BarcodeVector> barcode;   // Barcode
};

struct Page {
    QList<DrawOp> ops;
    // Every text written on the page, top to bottom as laid out.
    QStringList texts() const;
    // The texts written by one layout object (a field object gives one per row).
    QStringList textsOf(const QString& objectName) const;
};

struct Pages {
    PageSetup setup;
    QList<Page> list;
    int count() const { return int(list.size()); }
    const Page& operator[](int i) const { return list.at(i); }
};

// Lays the rows out. Throws ReportError for a formula that cannot be read or evaluated, a
// group or field that the definition does not have, or a barcode that cannot be made.
Pages paginate(const ReportDefinition& definition, const QList<QVariantList>& rows);

// The text a value is written as in the given format (the field's type decides Auto).
QString formatValue(const QVariant& value, Format format, FieldType type = FieldType::String);

}  // namespace reports
