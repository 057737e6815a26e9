/*
 * Builds the vendor grid with its entry boxes, refuses quote marks in a text box and asks for a
 * picture file. In the vendor editor a click copies a grid row into the boxes and notes its number
 * in a hidden box; editedRow() reads that number back, editorRow() gathers the boxes again, and
 * writeRow() puts them into that row or adds a new one. The two buttons get no handler here, since
 * their work belongs to the owning window. The picture chooser goes through a replaceable function
 * and falls back on the file dialog.
 */
#include "inventory/ItemEditors.h"

#include "toolkit/ChildWindow.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hook.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace inventory {

// ---- The vendor editor ----

VendorEditor::VendorEditor(QWidget* parent) : QWidget(parent)
{
    vsfgVendors = toolkit::namedControl<grid::FlexGrid>(this, "vsfgVendors");
    vsfgVendors->setSelectionStyle(grid::FlexGrid::Selection::Free);
    cmbVendor = toolkit::namedControl<toolkit::IdCombo>(this, "cmbVendor");
    txtVendorPart = toolkit::namedControl<QLineEdit>(this, "txtVendorPart");
    toolkit::setTypingLimit(txtVendorPart, 50);
    txtVendorCost = new toolkit::FormattedEdit(text::formats::Money, this);
    txtVendorCost->setObjectName(QStringLiteral("txtVendorCost"));
    chkPreferredVendor = new QCheckBox(QStringLiteral("Preferred Vendor"), this);
    chkPreferredVendor->setObjectName(QStringLiteral("chkPreferredVendor"));
    btnAddVendor = toolkit::commandButton(this, "Update", "btnAddVendor");
    btnRemoveVendor = toolkit::commandButton(this, "Remove", "btnRemoveVendor");
    // The editor's memory between a click and a later write: the loaded row's number, kept as text
    // in a box that stays hidden.
    txtItemVendorRow = toolkit::namedControl<QLineEdit>(this, "txtItemVendorRow");
    txtItemVendorRow->hide();

    auto* editor = new QGridLayout;
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("Vendor"), cmbVendor},
        {QStringLiteral("Vendor Part No."), txtVendorPart},
        {QStringLiteral("Factory Cost"), txtVendorCost},
    };
    for (int row = 0; row < rows.size(); ++row) {
        editor->addWidget(new QLabel(rows[row].first, this), row, 0);
        editor->addWidget(rows[row].second, row, 1);
    }
    // The list above takes layout rows 0 to 2, so the check box and the buttons sit at the fixed
    // rows 3 and 4. One more entry in the list means moving these and the stretch row down.
    editor->addWidget(chkPreferredVendor, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddVendor);
    buttons->addWidget(btnRemoveVendor);
    editor->addLayout(buttons, 4, 1);
    editor->setRowStretch(5, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(vsfgVendors, 3);
    layout->addLayout(editor, 2);

    toolkit::attachTypeAhead(cmbVendor);
    toolkit::setSelectAllOnFocus(txtVendorPart);
    toolkit::setSelectAllOnFocus(txtVendorCost);
    connect(vsfgVendors, &grid::FlexGrid::Click, this, [this] { vsfgVendors_Click(); });
}

// Rows, header and editorRow() must all keep to the order of Col. Refilling does not touch
// txtItemVendorRow; a click on a data row or clearEditor() changes it.
void VendorEditor::fillGrid(const QList<QStringList>& rows)
{
    vsfgVendors->setColCheckBox(Preferred, false);
    vsfgVendors->FillList({QStringLiteral("Vendor"), QStringLiteral("Part Number"), QStringLiteral("Cost"), QStringLiteral("Preferred"),
                           QStringLiteral("VendorID")},
                          rows, {{Cost, text::formats::GridMoney}});
    vsfgVendors->setColCheckBox(Preferred, true);
    vsfgVendors->setColHidden(VendorID, true);
    vsfgVendors->AutoSize();
}

void VendorEditor::vsfgVendors_Click()
{
    const int row = vsfgVendors->Row();
    // Row 0 is the header. A click there leaves the editor as it was.
    if (row <= 0 || row >= vsfgVendors->Rows())
        return;
    // The ID is tried first but accepted only if the list shows the same name as the grid;
    // otherwise the name decides. Two vendors sharing a name are thus told apart by ID, and a row
    // whose ID does not fit the list is still looked up by its text.
    const int byId = cmbVendor->IndexOfIdText(vsfgVendors->TextMatrix(row, VendorID));
    if (byId >= 0 && cmbVendor->List(byId) == vsfgVendors->TextMatrix(row, VendorName))
        cmbVendor->setListIndex(byId);
    else
        cmbVendor->selectText(vsfgVendors->TextMatrix(row, VendorName));
    txtVendorPart->setText(vsfgVendors->TextMatrix(row, PartNumber));
    txtVendorCost->setText(vsfgVendors->TextMatrix(row, Cost));
    chkPreferredVendor->setChecked(text::readBoolean(vsfgVendors->TextMatrix(row, Preferred)).value_or(false));
    txtItemVendorRow->setText(QString::number(row));
}

int VendorEditor::editedRow() const
{
    bool ok = false;
    // Empty or non-numeric text makes toInt() fail and counts as no row. With Rows() at 4, the
    // numbers 1 to 3 come back unchanged, while 0 and 4 give 0, which writeRow() takes as a
    // request to add.
    const int row = txtItemVendorRow->text().toInt(&ok);
    return ok && row >= 1 && row < vsfgVendors->Rows() ? row : 0;
}

bool VendorEditor::editorComplete() const
{
    if (!cmbVendor->Text().isEmpty() && !txtVendorPart->text().isEmpty() && !txtVendorCost->text().isEmpty())
        return true;
    toolkit::MsgBox(QStringLiteral("Vendor, Part Number, and Cost are required."), QStringLiteral("Information Required"));
    return false;
}

QStringList VendorEditor::editorRow() const
{
    // The values stand in Col order because writeRow() uses their index as the column. The flag is
    // written as the text that vsfgVendors_Click() later reads with readBoolean().
    return {cmbVendor->Text(), txtVendorPart->text(), txtVendorCost->text(),
            chkPreferredVendor->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), cmbVendor->CurrentIdText()};
}

void VendorEditor::writeRow(int row, const QStringList& values)
{
    // A row above 0 is not compared with the grid's size again, so it has to come from editedRow()
    // or a similar check.
    if (row > 0) {
        for (int col = 0; col < values.size(); ++col)
            vsfgVendors->setTextMatrix(row, col, values[col]);
    } else {
        if (vsfgVendors->Rows() == 0)
            fillGrid({});  // no item shown: the columns and the header first
        vsfgVendors->AddItem(values);
    }
    vsfgVendors->AutoSize();
}

void VendorEditor::clearEditor()
{
    cmbVendor->setListIndex(-1);
    txtVendorPart->clear();
    txtVendorCost->clear();
    chkPreferredVendor->setChecked(false);
    // Without a number here editedRow() answers 0, so the next write adds a row instead of
    // replacing the one last clicked.
    txtItemVendorRow->clear();
}

// ---- Quote marks ----

void refuseQuoteMarks(QLineEdit* box, const QString& what)
{
    const struct {
        QChar mark;
        const char* message;
    } refusals[] = {{QLatin1Char('\''), "You cannot use apostrophe in %1"}, {QLatin1Char('"'), "You cannot use quotations in %1"}};
    for (const auto& refusal : refusals) {
        // The box is read afresh for each mark, since the pass before may have shortened the text.
        if (!box->text().contains(refusal.mark))
            continue;
        toolkit::MsgBox(QString::fromLatin1(refusal.message).arg(what), QStringLiteral("Invalid Input"));
        // Setting the text runs the connected handler again before this line returns. For 1'2 the
        // first message leaves 1', the nested call shows a second message and leaves 1, and the
        // call nested in that finds nothing to refuse.
        box->setText(box->text().chopped(1));
        box->setCursorPosition(int(box->text().size()));
    }
}

// ---- The picture chooser ----

namespace {

const QList<ImageFilter>& imageFilters()
{
    // The entry for all pictures must stay last, because chooseImage() preselects it by position:
    // nine filters give index 8. A new file type goes above it, with its patterns added to the
    // last entry as well.
    static const QList<ImageFilter> filters = {
        {QStringLiteral("Bitmap Files (*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("JPEG Files (*.jpg, *.jpeg)"), QStringLiteral("*.jpg;*.jpeg")},
        {QStringLiteral("PCX Files (*.pcx)"), QStringLiteral("*.pcx")},
        {QStringLiteral("PNG Files (*.png)"), QStringLiteral("*.png")},
        {QStringLiteral("GIF Files (*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("Wireless Bitmap Files (*.wbm, *.wbmp)"), QStringLiteral("*.wbm;*.wbmp")},
        {QStringLiteral("Adobe Photoshop Files (*.psd)"), QStringLiteral("*.psd")},
        {QStringLiteral("TIFF Files (*.tif, *.tiff)"), QStringLiteral("*.tif;*.tiff")},
        {QStringLiteral("All Image Files"),
         QStringLiteral("*.bmp;*.jpg;*.jpeg;*.pcx;*.png;*.gif;*.wbm;*.wbmp;*.psd;*.tif;*.tiff")},
    };
    return filters;
}

// The open-file dialog: each filter shows its text; its patterns stay out of sight.
QString openFileDialog(const QString& title, const QList<ImageFilter>& filters, int selected, const QString& folder)
{
    QFileDialog dialog(toolkit::mdiArea(), title, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList nameFilters;
    // Qt reads the patterns from the closing pair of parentheses and expects blanks between them,
    // so "*.jpg;*.jpeg" is appended to the shown text as "(*.jpg *.jpeg)". HideNameFilterDetails
    // keeps that part off the screen.
    for (const ImageFilter& f : filters)
        nameFilters << f.text + QStringLiteral(" (") + QString(f.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QStringLiteral(")");
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.value(selected));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// One chooser shared by the whole program; while it is empty, chooseImage() opens the real dialog.
toolkit::Hook<ImageChooser> imageChooser;

}  // namespace

ImageChooser setImageChooser(ImageChooser chooser)
{
    return imageChooser.set(std::move(chooser));
}

QString chooseImage(const QString& folder)
{
    const QString title = QStringLiteral("Select Image");
    const int allImages = int(imageFilters().size()) - 1;
    // A replacement function receives the title, the filters and the index, but not the folder,
    // which only the real dialog uses.
    const ImageChooser& chooser = imageChooser.function();
    return chooser ? chooser(title, imageFilters(), allImages) : openFileDialog(title, imageFilters(), allImages, folder);
}

}  // namespace inventory
