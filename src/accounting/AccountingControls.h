#pragma once
// The three controls through which the synchronisation window reaches the accounting package:
// invoices, credit memos and customers. The window asks one replaceable factory for them; the
// program's own factory gives the local ledger (LocalLedger.h), a bridge to a real package
// implements the same three interfaces.
//
// Every operation or member that cannot be done throws AccountingError at once, with a number
// and a description.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace accounting {

class AccountingError : public std::runtime_error {
public:
    AccountingError(int number, const QString& description);
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// The numbers the ledger and the runs raise.
namespace errors {
constexpr int NotFound = 20703;          // Get of an unknown, deleted or other-kind reference
constexpr int CustomerNotFound = 20704;  // look-up by a name the package does not hold
constexpr int UnknownCustomer = 20705;   // a document for a customer the package does not hold
constexpr int UnsetLine = 20706;         // a line below the line count that was never set
constexpr int BadTaxCode = 20707;        // a tax code other than "TAX" and "NON"
constexpr int PONumberTooLong = 20708;   // a PO number over 25 characters
constexpr int BadAddress = 20709;        // an address that is not well-formed tagged text
constexpr int DuplicateCustomer = 20710; // a customer name the package holds already
constexpr int NothingLoaded = 20711;     // save or delete without a document loaded by Get
constexpr int LineOutOfRange = 20712;    // a line outside 0 .. line count - 1, or no line count
constexpr int NoName = 20713;            // a customer without a name
constexpr int LedgerMissing = 20720;     // the ledger file does not exist (only an add creates it)
constexpr int LedgerFailure = 20721;     // the ledger file could not be read or written
// Failures of a synchronisation run itself.
constexpr int Overflow = 6;              // a quantity, rate or line count outside its range
constexpr int TypeMismatch = 13;         // a cell that does not read as a number or a tick
constexpr int InvalidNull = 94;          // an empty item name, shipped quantity or price
constexpr int Database = 20800;          // a statement the database refused
constexpr int Unexpected = 20801;        // any other failure of a run
}  // namespace errors

// What invoices and credit memos share. Lines are addressed from 0.
class DocumentControl {
public:
    virtual ~DocumentControl() = default;
    virtual void Reset() = 0;                                 // clears the control for a new document
    virtual void Get(const QString& reference) = 0;           // loads a document by its reference
    virtual void Delete() = 0;                                // deletes the loaded document
    virtual void Add() = 0;                                   // adds a new document from the members set
    // The references of the documents of this kind that carry the document number and belong
    // to the customer (named as the package compares names), in the order they were added;
    // empty when there is none. Changes nothing on the control.
    virtual QStringList FindByRefNumber(const QString& number, const QString& customer) = 0;
    virtual void setRefNumber(const QString& number) = 0;     // the document number
    virtual void setCustomer(const QString& name) = 0;
    virtual void setTxnDate(const QString& date) = 0;
    virtual void setDueDate(const QString& date) = 0;
    virtual void setPONumber(const QString& number) = 0;
    virtual void setFlag(bool flag) = 0;
    virtual void setLineCount(qint16 count) = 0;
    virtual void setLineItem(qint32 line, const QString& item) = 0;
    virtual void setLineDescription(qint32 line, const QString& description) = 0;
    virtual void setLineQuantity(qint32 line, qint32 quantity) = 0;
    virtual void setLineRate(qint32 line, qint32 hundredths) = 0;  // rate in hundredths of the currency
    virtual void setLineTaxCode(qint32 line, const QString& code) = 0;
    virtual QString Reference() const = 0;  // after add, save or Get: the document's reference
};

class InvoiceControl : public DocumentControl {
public:
    virtual void Save() = 0;  // writes the loaded, changed invoice back
    virtual void setTerms(const QString& terms) = 0;
};

class CreditMemoControl : public DocumentControl {};

class CustomerControl {
public:
    virtual ~CustomerControl() = default;
    virtual void Reset() = 0;
    virtual void LookUp(const QString& name) = 0;  // fails when the package holds no such customer
    virtual void Add() = 0;
    virtual void setName(const QString& name) = 0;
    virtual void setBillAddress(const QString& tagged) = 0;
    virtual void setShipAddress(const QString& tagged) = 0;
    virtual void setPhone(const QString& phone) = 0;
    virtual void setFax(const QString& fax) = 0;
    virtual void setContact(const QString& contact) = 0;
    virtual void setCellPhone(const QString& phone) = 0;
    virtual void setEmail(const QString& email) = 0;
};

struct AccountingControls {
    std::unique_ptr<InvoiceControl> invoice;
    std::unique_ptr<CreditMemoControl> creditMemo;
    std::unique_ptr<CustomerControl> customer;
};

// The three controls of the synchronisation window. The default factory gives the local
// ledger at LedgerPath(). Returns the previous factory; an empty one restores the default.
using ControlsFactory = std::function<AccountingControls()>;
ControlsFactory setControlsFactory(ControlsFactory factory);
AccountingControls makeControls();

}  // namespace accounting
