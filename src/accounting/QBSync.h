#pragma once
// The accounting synchronisation: the rows of the three lists (invoices to send, invoices to
// update, sent invoices of deleted orders and shipments), the customer step, and the send,
// update and removal runs over the rows of a grid. The runs read each row's cells as text
// when they need them and write each row's outcome into its "Result" cell; the send and update
// runs take from a row only its tick and invoice number, and write its other cells again from
// the invoice as stored when its turn comes.
#include "accounting/AccountingControls.h"
#include "session/MainMod.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace grid {
class FlexGrid;
}

namespace accounting {

// Columns of the send and update grids.
namespace col {
constexpr int Transfer = 0;
constexpr int Customer = 1;
constexpr int Invoice = 2;
constexpr int InvoiceDate = 3;
constexpr int DueDate = 4;
constexpr int PONumber = 5;
constexpr int Total = 6;
constexpr int OrderID = 7;
constexpr int ShipmentID = 8;
constexpr int Notes = 9;
constexpr int NeedsUpdated = 10;
constexpr int QBRef = 11;
constexpr int Result = 12;
constexpr int Tax = 13;
constexpr int Freight = 14;
constexpr int Misc = 15;
constexpr int Terms = 16;
}  // namespace col
// Columns of the removal grid.
namespace delcol {
constexpr int Transfer = 0;
constexpr int Invoice = 1;
constexpr int QBRef = 2;
constexpr int Result = 3;
}  // namespace delcol

const QStringList& invoiceGridHeaders();
const QStringList& deleteGridHeaders();
// The money columns of the send and update grids.
const QList<int>& moneyColumns();

// The rows of the grids as they are filled: "False" in the tick box, the values as the
// value texts give them (NULL empty), an empty result cell.
// Invoices not sent yet (no reference), by customer name (no customer first), then number.
QList<QStringList> newInvoiceRows(const QSqlDatabase& database);
// Sent invoices marked as changed since, in the same order.
QList<QStringList> updateInvoiceRows(const QSqlDatabase& database);
// The deletion queue, by invoice number.
QList<QStringList> deleteQueueRows(const QSqlDatabase& database);

// What storing an invoice's reference does to its NeedsUpdated mark: Clear when the package
// now holds the invoice as it is stored; Set ("YES") when the invoice changed after the
// document the reference names was built from it, so that the next update run sends it again.
enum class UpdateMark { Clear, Set };

// Stores the accounting package's reference of an invoice and clears or sets its NeedsUpdated
// mark, in one statement. A reference longer than the column allows is refused with
// db::DbError and nothing is written. Throws db::DbError.
void SetInvoiceQBID(qint64 invoiceID, const QString& reference, const QSqlDatabase& database = MainMod::g_Connection,
                    UpdateMark mark = UpdateMark::Clear);

// Makes sure the package holds the customer: a look-up by name, and when that fails for any
// reason the customer's row (by the database's name comparison) is added with its addresses
// as tagged text. No customer row: nothing is added. A failure after the look-up passes up.
void EnsureAccountingCustomer(CustomerControl& customer, const QSqlDatabase& database, const QString& name);

// The runs. Each goes through the grid's data rows top to bottom as shown and processes the
// rows that are ticked and do not read "Successful". The send and update runs stop at the
// first failure ("Error n: description" in its row); a shipment without lines gives
// "Error with invoice." and the run goes on. The removal run goes on after every failure.
// The removal run asks the invoices first and, for a reference they do not know, the credit
// memos.
//
// The send and update runs are safe to repeat after any failure. Before writing a row's
// document they look up what the package holds under the invoice's number for its customer:
// a send saves over an invoice that an earlier attempt added but could not store instead of
// adding a second one. What the stored document replaces (an updated credit memo's old memo,
// anything else found) joins the deletion queue in the transaction that stores the new
// reference, and is then deleted from the package and the queue; a failure there leaves it
// queued for the invoice's next run or the removal run. So the invoice always names a document
// the package holds. A reference another workstation stored on the invoice meanwhile is
// replaced the same way; when the invoice was deleted meanwhile, nothing is stored and the new
// document is queued for the removal run. The "Invoice" cell must read as a whole number.
//
// An invoice whose total crossed zero after it was sent names a document of the other kind,
// which its own kind's control does not know (NotFound); the update then asks the other kind's
// control for the reference, and when that holds it, writes a whole new document of the
// invoice's kind as a send does (over an invoice an earlier attempt left) and replaces the old
// one as above, and the run goes on. A reference neither kind knows stops the run with the
// failure of the invoice's own kind.
//
// Another workstation may change the invoice (save its shipment again) at any time. So each
// row's document is built from the invoice, its customer, its order and its shipment's lines
// as stored when the row's turn comes, read in one statement (an invoice gone by then gives
// "Error with invoice."); the transaction that stores the reference reads them again under the
// writer lock. Unchanged: the invoice's NeedsUpdated mark is cleared and the row reads
// "Successful". Changed: the reference is stored all the same, the invoice is marked as
// needing an update, and the row says so (and is tried again by the next click), so the
// package never holds amounts the database no longer holds while the invoice claims to be in
// step.
void SendNewInvoices(grid::FlexGrid& grid, AccountingControls& controls, const QSqlDatabase& database);
void UpdateExistingInvoices(grid::FlexGrid& grid, AccountingControls& controls, const QSqlDatabase& database);
void RemoveOldInvoices(grid::FlexGrid& grid, AccountingControls& controls, const QSqlDatabase& database);

}  // namespace accounting
