#pragma once
// The address that customers (two of them: billing and shipping), vendors, stock locations,
// users and the company keep, and how customers and vendors are reached there; with the
// descriptions of their fields that the records take in (RecordFields), and what a document
// keeps of them. The controls that show them are described beside the windows
// (AddressControls.h).
#include "toolkit/RecordFields.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

#include <array>

namespace parties {

struct Address {
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
};

// The person to ask for, the phones and the e-mail address.
struct Contact {
    QString name;
    QString phone1;
    QString phone2;
    QString cell;
    QString fax;
    QString email;
};

// An address with the one it goes to and the one to ask there: a customer's billing or
// shipping block, and what a document copies of it under a prefix of its columns (an order's
// BillTo and ShipTo and the eleven columns after each; a shipment's and a purchase order's
// address part only). The document windows show it in an address box (AddressBox.h).
struct DocumentAddress {
    QString name;  // BillTo or ShipTo
    Address address;
    Contact contact;
};

// The columns a document keeps of an address after their prefix (an order's "BillTo" and
// "ShipTo"), in the order of the lines: the name under the prefix alone, the address's fields,
// then the contact's. A shipment keeps the name and the street (the first kNameAndStreet), a
// purchase order the street alone.
inline constexpr std::array<const char*, 12> kDocumentAddressColumns = {
    "", "Address1", "Address2", "City", "State", "Zip", "Contact", "Phone1", "Phone2", "Cell", "Fax", "Email"};
inline constexpr int kNameAndStreet = 6;

// The texts of a document's address in the order of its columns: to read, or to write when
// the address is not const.
template <class Texts>
auto documentAddressTexts(Texts& a)
{
    return std::array {&a.name,           &a.address.address1, &a.address.address2, &a.address.city,
                       &a.address.state,  &a.address.zip,      &a.contact.name,      &a.contact.phone1,
                       &a.contact.phone2, &a.contact.cell,     &a.contact.fax,       &a.contact.email};
}

// The first `lines` columns of the address under the prefix, with its texts.
QList<schema::FieldValue> documentAddressValues(const DocumentAddress& address, const QString& prefix,
                                                int lines = int(kDocumentAddressColumns.size()));
// The address read from `lines` values of a row one after another from column `first` (the
// order of kDocumentAddressColumns), NULL as empty; `first` is moved past them.
DocumentAddress readDocumentAddress(const QSqlQuery& row, int& first, int lines);

// The address's fields: texts stored in Address1, Address2, City, State and Zip of the record's
// table, as given.
const toolkit::RecordFields<Address>& addressFields();

// The contact's fields: texts stored in Contact, Phone1, Phone2, Cell, Fax and Email, as given.
const toolkit::RecordFields<Contact>& contactFields();

}  // namespace parties
