/*
 * Finds invoices from a panel of criteria and shows them in one grid, with the payments of the
 * current invoice in a second grid. UpdateGrids turns the panel into InvoiceCriteria and streams
 * the result into the invoice grid; a row change there loads the matching payments. Printing works
 * on the current invoice row and deletion on the current payment row. No selected ID is kept in a
 * member: each of these steps reads it back as text from column 0 of its grid, so that column must
 * go on holding the key.
 */
#include "shipping/frmInvoiceNavigator.h"

#include "parties/Customers.h"
#include "reports/Documents.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"
#include "toolkit/TypeAhead.h"
#include "shipping/Payments.h"
#include "shipping/Searches.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace shipping {

namespace {

// The position of each header matters. Column 0 is read back as the invoice ID for payments and
// printing, and UpdateGrids formats columns 2 and 3 as dates and 4 to 8 as money by index. A
// column added or moved here needs the same change in those indexes and in what findInvoices
// selects.
const QStringList kInvoiceHeaders = {QStringLiteral("Invoice #"), QStringLiteral("Customer"), QStringLiteral("Invoice Date"),
                                     QStringLiteral("Due Date"),  QStringLiteral("Subtotal"), QStringLiteral("Freight"),
                                     QStringLiteral("Misc."),     QStringLiteral("Tax"),      QStringLiteral("Total"),
                                     QStringLiteral("Terms"),     QStringLiteral("Shipment"), QStringLiteral("Order"),
                                     QStringLiteral("Memo")};
// Column 0 is the ID that btnDeletePayment_Click passes on. The formats in
// vsfgInvoices_AfterRowColChange count on the date in column 1 and the two amounts in columns 2
// and 3.
const QStringList kPaymentHeaders = {QStringLiteral("Payment ID"), QStringLiteral("Date"),       QStringLiteral("Pmt Amount"),
                                     QStringLiteral("Adj Amount"), QStringLiteral("Pmt Method"), QStringLiteral("Check No"),
                                     QStringLiteral("Entered By")};

}  // namespace

frmInvoiceNavigator::frmInvoiceNavigator()
    : grid::NavigatorWindow(QStringLiteral("Search Criteria"), QStringLiteral("Invoices"), "vsfgInvoices",
                             QStringLiteral("Payments"), "vsfgPayments",
                             grid::NavigatorLayout {1335, 8655, 1560, 3960, 2295, 1455, {750, 750, 450, 1600}})
{
    setWindowTitle(QStringLiteral("Invoice Navigator"));
    using namespace grid;
    using namespace toolkit;
    cmbCustomer = placedControl<IdCombo>(Frame1, "cmbCustomer", 1200, 240, 2700, 315);
    placedLabel(Frame1, "Customer", 120, 255, 1000);
    cmbInvoice = placedControl<IdCombo>(Frame1, "cmbInvoice", 1200, 600, 1455, 315);
    placedLabel(Frame1, "Invoice", 120, 615, 1000);
    chkDate = placedControl<QCheckBox>(Frame1, "chkDate", 3960, 240, 1440, 375);
    chkDate->setText(QStringLiteral("Invoice Date"));
    dtStartDate = placedDatePicker(Frame1, "dtStartDate", 5400, 240, 1450, 375);
    placedLabel(Frame1, "to", 6850, 285, 230, Qt::AlignHCenter);
    dtEndDate = placedDatePicker(Frame1, "dtEndDate", 7080, 240, 1450, 375);
    btnFind = placedButton(Frame1, "Find", "btnFind", 3360, 840, 1215, 375);
    btnClear = placedButton(Frame1, "Clear", "btnClear", 4680, 840, 1215, 375);
    btnPrintInvoice = placedButton(Frame1, "Print Invoice", "btnPrintInvoice", 6000, 840, 1215, 375);
    btnExit = placedButton(Frame1, "Exit", "btnExit", 7320, 840, 1215, 375);

    // Both grids come from the base window; these members are second pointers to them. They have
    // to be set before the tab order and the row-change connection below use them.
    vsfgInvoices = m_resultGrid;
    vsfgPayments = m_detailGrid;
    btnDeletePayment = placedButton(Frame3, "Delete Payment", "btnDeletePayment", 7080, 1800, 1455, 375);
    setDetailButton(btnDeletePayment);

    toolkit::setTabOrder({cmbCustomer, cmbInvoice, chkDate, dtStartDate, dtEndDate, btnFind, btnClear, btnPrintInvoice, btnExit,
                        vsfgInvoices, vsfgPayments, btnDeletePayment});
    toolkit::attachTypeAhead(cmbCustomer);
    toolkit::attachTypeAhead(cmbInvoice);
    setDefaultButton(btnFind);

    connectSearchButtons(btnFind, btnClear, btnExit, [this] { btnClear_Click(); });
    onClick(btnPrintInvoice, this, &frmInvoiceNavigator::btnPrintInvoice_Click);
    onClick(btnDeletePayment, this, &frmInvoiceNavigator::btnDeletePayment_Click);
    onRowChange(vsfgInvoices, this, &frmInvoiceNavigator::vsfgInvoices_AfterRowColChange);
}

void frmInvoiceNavigator::Form_Load()
{
    loadNavigator(9000);
}

void frmInvoiceNavigator::LoadSearchLists()
{
    toolkit::Hourglass hourglass;
    toolkit::fillList(cmbCustomer, parties::customerList(MainMod::g_Connection));
    toolkit::fillList(cmbInvoice, shipping::invoiceNumbers(MainMod::g_Connection));
    // Today is only a starting value for both dates. They are handed to the search together with
    // the state of chkDate, which starts the date criterion.
    dtStartDate->setDate(QDate::currentDate());
    dtEndDate->setDate(QDate::currentDate());
}

void frmInvoiceNavigator::UpdateGrids()
{
    toolkit::Hourglass hourglass;
    shipping::InvoiceCriteria c;
    // An empty box leaves its criterion at the InvoiceCriteria default, so the ID of a combo
    // without a choice is not passed on.
    if (!cmbCustomer->Text().isEmpty())
        c.customerId = cmbCustomer->CurrentId();
    // The number is taken from the text of the box, not from a list ID. Text that is not a whole
    // number gives 0.
    if (!cmbInvoice->Text().isEmpty())
        c.invoiceId = cmbInvoice->Text().toLongLong();
    c.useDates = chkDate->isChecked();
    c.from = dtStartDate->date();
    c.to = dtEndDate->date();
    QHash<int, QString> formats = {{2, text::formats::Date}, {3, text::formats::Date}};
    // Columns 4 to 8 are Subtotal, Freight, Misc., Tax and Total.
    for (int col = 4; col <= 8; ++col)
        formats.insert(col, text::formats::GridMoney);
    vsfgInvoices->StreamList(kInvoiceHeaders, shipping::findInvoices(MainMod::g_Connection, c), formats);
    // The payments on show belong to a row of the previous result, so they must not stay under the
    // new one. The next change to a data row fills the grid again.
    vsfgPayments->setRows(0);
}

void frmInvoiceNavigator::vsfgInvoices_AfterRowColChange(int newRow)
{
    // A change that does not land on a data row leaves the payments and the frame title as they
    // are.
    if (!vsfgInvoices->IsDataRow(newRow))
        return;
    const QString invoice = vsfgInvoices->TextMatrix(newRow, 0);
    Frame3->setTitle(QStringLiteral("Invoice ") + invoice + QStringLiteral(" Payments"));
    QSqlQuery payments = shipping::invoicePayments(MainMod::g_Connection, invoice.toLongLong());
    vsfgPayments->FillList(kPaymentHeaders, payments,
                           {{1, text::formats::Date}, {2, text::formats::GridMoney}, {3, text::formats::GridMoney}});
}

void frmInvoiceNavigator::btnClear_Click()
{
    // Puts the dates back as LoadSearchLists sets them, without reading the lists again, and
    // empties both grids without running a search.
    cmbCustomer->setListIndex(-1);
    cmbInvoice->setListIndex(-1);
    dtStartDate->setDate(QDate::currentDate());
    dtEndDate->setDate(QDate::currentDate());
    vsfgInvoices->setRows(0);
    vsfgPayments->setRows(0);
    chkDate->setChecked(false);
}

void frmInvoiceNavigator::btnDeletePayment_Click()
{
    if (!toolkit::CheckPermission(QStringLiteral("Delete Payments"), toolkit::Refusal::Save))
        return;
    // Row 0 stands for no selection here, so it can be tested like a flag.
    const int row = vsfgPayments->DataRow();
    if (!row) {
        toolkit::MsgBox(QStringLiteral("No payment selected."), QStringLiteral("No Payment Selected"));
        return;
    }
    // The ID is read once, before the question, so the payment named in the message is the one
    // deleted.
    const QString id = vsfgPayments->TextMatrix(row, 0);
    if (toolkit::MsgBox(QStringLiteral("Are you sure you want to delete payment ID ") + id + QStringLiteral("?"),
                      QStringLiteral("Delete Confirmation"), toolkit::Buttons::YesNo) != toolkit::Answer::Yes)
        return;
    shipping::deletePayment(MainMod::g_Connection, id.toLongLong());
}

void frmInvoiceNavigator::btnPrintInvoice_Click()
{
    if (!toolkit::CheckPermission(QStringLiteral("Invoice Report"), toolkit::Refusal::RunReport))
        return;
    const int row = vsfgInvoices->DataRow();
    if (!row) {
        toolkit::MsgBox(QStringLiteral("You must select an Invoice."), QStringLiteral("Invalid Selection"));
        return;
    }
    toolkit::Hourglass hourglass;
    // The ID goes to the report as the text of the cell; a row with an empty cell prints nothing.
    const QString id = vsfgInvoices->TextMatrix(row, 0);
    if (!id.isEmpty())
        reports::PrintInvoice(id, true, 1);
}

}  // namespace shipping
