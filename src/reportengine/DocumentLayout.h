#pragma once
// The layout the business documents share (orders, shipments, invoices, purchase orders): the
// company's logo, name and lines and the document's heading at the top of every page, a box of the document's
// particulars, address blocks, a strip of labelled values, the line columns (descriptions
// wrap), and at the end a memo beside the totals. Page number and print date at the foot.
#include "reportengine/ReportDefinition.h"
#include "reportengine/CompanyHeader.h"

namespace reportengine::document {

// A labelled value. The field is a field name, or "@Name" for a formula of the definition.
struct Item {
    QString label;
    QString field;
    Format format = Format::Auto;
    int position = -1;  // the field's position, for a field list with two fields of one name
    QString name;       // names the objects in place of the field: "inf"/"tot"/"lbl" + name
};

// A column of the lines. Its field object is named "fld" + field (a formula's name without
// its "@") unless a name is given; its heading "hdr" + the same.
struct Column {
    QString field;
    QString heading;
    double width = 60;
    Format format = Format::Auto;
    Align align = Align::Left;
    bool grow = false;
    int position = -1;
    QString name;
};

// An address block: the caption, then the fields prefix, prefix + "Address1", "Address2",
// the city line (City, ", ", State, two blanks, Zip) and the further fields named.
struct Address {
    QString caption;
    QString prefix;
    QStringList more;
    QString nameField;  // the first line's field, when it is not the prefix itself
};

struct Spec {
    QString name;     // crpt...
    QString title;    // in messages and file names
    QString heading;  // printed at the top right of every page
    const char* fields = "";
    Header header = Header::Document;
    bool titleObject = false;  // a "Title" text object under the heading, empty until set
    QList<Item> info;
    QList<Address> addresses;
    QList<Item> strip;
    QList<Column> columns;
    QString memoField;         // printed whole at the end, under "Memo:"
    QList<Item> totals;
    QList<FormulaDef> formulas;
    QString detailSuppress;    // a formula name: lines where it is true are not printed
};

ReportDefinition documentDefinition(const Spec& spec);

// The height of a document's heading at the top right of its page header.
constexpr double kHeadingHeight = 20;

// The width left of a heading written right-aligned across the page, less a gap.
double roomBesideHeading(double pageWidth, const QString& heading, const TextStyle& style);

// What a document shows of its company above the address lines of its header: the
// installation's logo where settings.ini names one, then the company's name. The objects lie
// at the top left of a page header within the given width; a name level with the heading
// may take the room beside it (besideHeading) where that is wider. A name longer than its
// room is written smaller. top is moved below the objects.
QList<ReportObject> companyIdentity(double width, double& top, double besideHeading);

}  // namespace reportengine::document
