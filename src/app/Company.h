#pragma once
// The company's settings as the company settings window shows and saves them: the first row of
// the Company table (the one with the lowest ID, the same row on both engines whatever order an
// engine keeps its rows in). Plain functions over a connection; each throws db::DbError when
// the database fails.
#include "parties/Address.h"
#include "toolkit/RecordFields.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace app {

// How many copies of each document are printed, the company's and each user's: whole numbers
// from 1 to 32,767, as their columns declare; nothing is NULL.
struct PrintQuantities {
    std::optional<int> salesOrder, invoice, packingSlip, pickTicket;
};
// Stored in SalesOrderPrintQty, InvoicePrintQty, PackingSlipPrintQty and PickTicketPrintQty.
const toolkit::RecordFields<PrintQuantities>& printQuantityFields();

struct Company {
    qint64 id = 0;  // 0: no row yet
    QString name;
    parties::Address address;
    QString phone, fax, email, website, taxId;
    std::optional<double> keyPressDelay;  // seconds
    // Carried as read and saved again: no document prints them.
    QString salesOrderFooter, invoiceFooter, packingSlipFooter, acknowledgementFooter;
    PrintQuantities printQuantities;
    // The item browser's price calculator's markups, fractions from 0 to 1; NULL reads as 0.
    double distributorMarkup = 0, wholesaleMarkup = 0, retailMarkup = 0;
    qint64 defaultLocationId = 0;  // the stock location new orders take; none leaves the stored one
    double taxRate = 0;            // a fraction from 0 up to 1; NULL reads as 0
};

// Every column the window shows and saves, in the order of the table: the texts as given
// (never NULL), the numbers with their columns' ranges, DefaultLocationID written only when one
// is chosen.
const toolkit::RecordFields<Company>& companyFields();

// The first company row, or nothing when the table has none.
std::optional<Company> loadCompany(const QSqlDatabase& database);

// Writes the company into the first row, or adds the row when there is none (company.id is
// then set), in one transaction. The caller checks the widths and the numbers first.
void saveCompany(const QSqlDatabase& database, Company& company);

}  // namespace app
