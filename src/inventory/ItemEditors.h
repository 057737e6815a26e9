#pragma once
// Pieces that the item window and the item browser share: the vendor grid with its editor,
// the refusal of quote marks in dimensions and cubes, and the picture chooser.
#include "grid/Fwd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace inventory {

// The vendors of an item: the grid (vendor, part number, cost, preferred, hidden vendor ID)
// and the editor beside it (vendor list with type-ahead, part number, cost, preferred,
// "Update", "Remove", and the hidden number of the grid row loaded into the editor). A click
// on a data row loads it into the editor; what Update and Remove do is the window's.
class VendorEditor : public QWidget {
public:
    explicit VendorEditor(QWidget* parent = nullptr);

    enum Col { VendorName, PartNumber, Cost, Preferred, VendorID };

    // Fills the grid with these rows of the five columns (the header, the cost as money, the
    // preferred flag as check boxes, the vendor ID hidden, widths fitted).
    void fillGrid(const QList<QStringList>& rows);
    // The grid row that txtItemVendorRow names, or 0 when it names no data row.
    int editedRow() const;
    // Shows "Vendor, Part Number, and Cost are required." when one of them is empty.
    bool editorComplete() const;
    // The editor as a grid row: vendor name, part number, the cost text, "True"/"False", ID.
    QStringList editorRow() const;
    // Writes the values into a data row, or adds them as a new row when row is 0 (the header
    // first when the grid has none); the widths are fitted again.
    void writeRow(int row, const QStringList& values);
    // Empties the editor: no vendor, no part number or cost, not preferred, no row.
    void clearEditor();

    grid::FlexGrid* vsfgVendors;
    toolkit::IdCombo* cmbVendor;
    QLineEdit* txtVendorPart;
    toolkit::FormattedEdit* txtVendorCost;
    QCheckBox* chkPreferredVendor;
    QPushButton* btnAddVendor;
    QPushButton* btnRemoveVendor;
    QLineEdit* txtItemVendorRow;

private:
    void vsfgVendors_Click();
};

// Refuses an apostrophe or a quotation mark in a dimension or the cubes ("dimensions" or
// "cubes" in the message): says so ("Invalid Input") and takes the last character away,
// caret at the end. Connected to every change of the box's text, typed or set, so a mark
// before the end is cut from the end one character and one message at a time.
void refuseQuoteMarks(QLineEdit* box, const QString& what);

// ---- The picture chooser ----

struct ImageFilter {
    QString text;      // as shown: "PNG Files (*.png)"
    QString patterns;  // ";" between patterns: "*.jpg;*.jpeg"
};
// Asks for a picture file: the dialog's title, its filters and the index of the preselected
// one; answers the chosen file's full path, empty when cancelled.
using ImageChooser = std::function<QString(const QString& title, const QList<ImageFilter>& filters, int selected)>;
// Tests replace the open-file dialog; an empty function restores it. Returns the previous.
ImageChooser setImageChooser(ImageChooser chooser);
// Asks for a picture ("Select Image", the picture files' filters, all picture files
// preselected), the dialog starting in the folder when one is given.
QString chooseImage(const QString& folder = QString());

}  // namespace inventory
