/*
 * Maps the company settings to their table columns and reads and writes the one row that holds
 * them. Loading and saving both find that row through firstRow and move the values through the
 * same field list, so a column added there is covered in both directions.
 */
#include "app/Company.h"

#include "db/Database.h"

namespace app {

namespace {

// The ID of the first row, 0 when there is none.
qint64 firstRow(const QSqlDatabase& database)
{
    // MIN over an empty table still returns one row, holding NULL, which becomes the 0 that the
    // callers test for.
    return db::toId(db::scalar(database, QStringLiteral("SELECT MIN(ID) FROM Company")));
}

}  // namespace

const toolkit::RecordFields<PrintQuantities>& printQuantityFields()
{
    using P = PrintQuantities;
    static const toolkit::RecordFields<PrintQuantities> fields({
        {"SalesOrderPrintQty", &P::salesOrder}, {"InvoicePrintQty", &P::invoice},
        {"PackingSlipPrintQty", &P::packingSlip}, {"PickTicketPrintQty", &P::pickTicket},
    });
    return fields;
}

const toolkit::RecordFields<Company>& companyFields()
{
    using C = Company;
    // Built on the first call and kept, so later calls return the same list.
    static const toolkit::RecordFields<Company> fields("Company", {
        {"Name", &C::name},
        {&C::address, parties::addressFields()},
        {"Phone", &C::phone}, {"Fax", &C::fax}, {"Email", &C::email}, {"Website", &C::website}, {"TaxID", &C::taxId},
        {"KeyPressDelay", &C::keyPressDelay},
        {"SalesOrderFooter", &C::salesOrderFooter}, {"InvoiceFooter", &C::invoiceFooter},
        {"PackingSlipFooter", &C::packingSlipFooter}, {"AcknowledgementFooter", &C::acknowledgementFooter},
        {&C::printQuantities, printQuantityFields()},
        {"DistributorMarkup", &C::distributorMarkup}, {"WholesaleMarkup", &C::wholesaleMarkup},
        {"RetailMarkup", &C::retailMarkup},
        {"DefaultLocationID", &C::defaultLocationId, toolkit::WhenGiven},
        {"TaxRate", &C::taxRate},
    });
    return fields;
}

std::optional<Company> loadCompany(const QSqlDatabase& database)
{
    const qint64 id = firstRow(database);
    if (id == 0)
        return std::nullopt;
    return companyFields().load(database, id);
}

void saveCompany(const QSqlDatabase& database, Company& company)
{
    // The lock is taken before the first row is looked up, so two workstations saving into an
    // empty table cannot both find it empty and each add a row.
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    qint64 id = firstRow(database);
    companyFields().write(database, company, id);
    transaction.commit();
    // The ID goes into the caller's object only after the commit, so a failed save leaves
    // company.id as it was.
    company.id = id;
}

}  // namespace app
