#pragma once
// Lays a bound report out into pages of positioned drawing operations. Everything is placed
// in points from the band heights of the definition, so the pages come out the same on every
// machine; fonts matter only when the operations are painted.
#include "reportengine/Barcode.h"
#include "reportengine/ReportDefinition.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace reportengine {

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

class RowStore;
class Layouter;

// Lays a report out a page at a time. The layout runs ahead counting pages (placing every band
// and checking what can fail, but writing nothing down), and keeps for each page where its
// layout began; a page's drawing operations are made again from there when the page is asked
// for. So a long report costs memory for its rows and a few numbers a page, and a page's
// "Page N of M" is exact as soon as the pages it counts are all laid out.
//
// The definition and the rows must outlive the layout. Everything throws ReportError for a
// formula that cannot be read or evaluated, a group or field that the definition does not
// have, or a barcode that cannot be made.
class PageLayout {
public:
    PageLayout(const ReportDefinition& definition, const RowStore& rows);
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // Lays out further until `pages` more pages are finished (0: no limit), the layout ends,
    // or the deadline passes; at least one band is placed. Answers whether the layout ended.
    bool advance(int pages, const QDeadlineTimer& deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool complete() const;
    // Pages whose contents are final (every page once the layout ended).
    int finishedPages() const;
    // Page index (from 0) of the finished ones, with its "Page N of M" filled in: while the
    // pages it counts are not all laid out yet, M is the number so far followed by "+".
    Page page(int index);
    const PageSetup& setup() const;

private:
    std::unique_ptr<Layouter> m_layouter;
};

// The text a value is written as in the given format (the field's type decides Auto).
QString formatValue(const QVariant& value, Format format, FieldType type = FieldType::String);

}  // namespace reportengine
