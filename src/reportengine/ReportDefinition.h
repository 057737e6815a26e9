#pragma once
// A stored report layout ("crpt..." definition): one data table with its field list, the
// text objects, field objects and formula fields the operations reach by name or number, and
// a banded layout measured in points (1/72 inch). Page breaks come from the band heights
// alone, so they never depend on the fonts of the machine.
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace reportengine {

// A failure of the report engine (a definition that does not fit its data, a formula it
// cannot read, a printer or file it cannot write). Shown to the user; never holds a secret.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

enum class FieldType { Number, Int32, Boolean, Date, DateTime, String, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // declared size in bytes (51 for a 50-character text)
};

// How a value is written on the page.
enum class Format {
    Auto,      // by the value: numbers as "#,##0.00", whole numbers plain, dates "MM/dd/yyyy"
    Text,      // as text, no formatting
    Integer,   // "0"
    Decimal2,  // "#,##0.00"
    Money,     // "$#,##0.00", negatives in parentheses
    Date,      // "MM/dd/yyyy"
    DateTime,  // "MM/dd/yyyy hh:mm AP"
    YesNo,     // "Yes" / "No"
};

enum class Align { Left, Center, Right };

struct TextStyle {
    double size = 8.0;  // points
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
};

// What a layout object shows.
enum class ObjectKind {
    Text,        // a text object: fixed text that an operation may replace by name
    Field,       // the value of one field of the current row
    Formula,     // the value of a formula field
    PageNumber,  // "Page N of M"
    PrintDate,   // today's date
    CompanyName, // the company's name from the settings in force
    Line,        // a straight line from the rect's top-left to its bottom-right
    Box,         // a rectangle outline
    Picture,     // a picture: the bytes of a Blob field, or a fixed image file
    Barcode,     // a barcode of a field's or formula's value, drawn as vector bars
};

struct ReportObject {
    QString name;  // what options and tests call the object
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;   // within its section, in points
    QString source;  // Text: the text; Field: the field name; Formula: the formula name;
                     // Picture: a field name, or a file path when no field has that name;
                     // Barcode: the field name, or "@Name" for a formula
    TextStyle style;
    Format format = Format::Auto;
    int symbology = 0;     // Barcode: a zint symbology; 0 means Code 128
    bool suppressed = false;
    // Field, Picture, Barcode: the field at this position of the field list (from 0), for a
    // field list that holds two fields of one name; -1 finds the field by the source name.
    int fieldPosition = -1;
    // Text and Field: the text wraps at word breaks within the width, one rect height per
    // line, and the band grows by the lines it needs.
    bool canGrow = false;
    // Picture: the field holds the file name of an item's picture (in the data folder's
    // items folder) rather than the picture itself.
    bool pictureFileName = false;
    // Picture: where the field (the picture itself) is empty, the item picture named by this
    // field instead.
    QString pictureFileField;
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Section {
    explicit Section(SectionKind k = SectionKind::Detail) : kind(k) {}
    SectionKind kind;
    double height = 0.0;
    QList<ReportObject> objects;
    QString suppressFormula;  // a formula name: the band is hidden where it is true
};

// A group: formed on every change of its key field in the statement's order.
struct Group {
    QString keyField;
    Section header {SectionKind::GroupHeader};
    Section footer {SectionKind::GroupFooter};
    QString suppressFormula;  // a formula name: the whole group is hidden where it is true
    bool newPageBefore = false;     // every shown group after the first starts a new page
    bool ownPageNumbers = false;    // "Page N of M" counts the pages of the group alone
    // Placed below the page header on every page the group goes on to after the page its
    // header is on (after a page break inside the group), so that each page names its group.
    Section continuedHeader {SectionKind::GroupHeader};
};

struct FormulaDef {
    QString name;  // referred to as {@name}
    QString text;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double margin = 36.0;  // points, on every side
    QSizeF paperPoints;    // a paper of any size, in points; when empty, size and orientation
    QSizeF sizePoints() const;
};

// Labels: the detail of each row fills one cell of a grid on the sheet, across then down,
// and a new sheet starts when every cell is used. The other bands are not printed.
struct LabelGrid {
    int across = 0;
    int down = 0;
    QSizeF cell;          // points
    double columnGap = 0; // points between two cells of a row
    double rowGap = 0;    // points between two rows of cells
    bool isSet() const { return across > 0 && down > 0; }
};

struct ReportDefinition {
    QString name;   // "crptCustomerListing"
    QString title;  // what the report is called in messages and file names
    QList<FieldDef> fields;
    QList<FormulaDef> formulas;  // numbered from 1
    PageSetup page;
    Section reportHeader {SectionKind::ReportHeader};
    Section pageHeader {SectionKind::PageHeader};
    QList<Group> groups;  // outermost first
    Section detail {SectionKind::Detail};
    Section pageFooter {SectionKind::PageFooter};
    Section reportFooter {SectionKind::ReportFooter};
    LabelGrid labels;
    // The fewest columns a statement may give: the fields after them stay empty. 0 means
    // exactly as many columns as fields.
    int minimumColumns = 0;

    int fieldIndex(const QString& name) const;  // -1 when unknown; see FieldLookup rules
    // Every section in layout order (report header ... report footer), for lookups.
    QList<const Section*> sections() const;
    QList<Section*> sections();
};

// The registry of stored definitions, by name.
using DefinitionFactory = ReportDefinition (*)();
// A new copy of the named definition. Throws ReportError for an unknown name.
ReportDefinition createDefinition(const QString& name);
QStringList definitionNames();

}  // namespace reportengine
