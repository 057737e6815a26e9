#pragma once
// The address that customers (two of them: billing and shipping), vendors, stock locations
// and users keep, and how customers and vendors are reached there; with the descriptions of
// their fields that the records take in (RecordFields).
#include "toolkit/RecordFields.h"

#include <QString>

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

// The address's fields: stored in Address1, Address2, City, State and Zip of the record's
// table; shown in the boxes txtAddress1 ("Address 1"), txtAddress2 ("Address 2"), txtCity
// ("City") and txtZip ("Zip"), and the list of states cmbState ("State").
const toolkit::RecordFields<Address>& addressFields();

// The contact's fields: stored in Contact, Phone1, Phone2, Cell, Fax and Email; shown in the
// boxes txtContact ("Contact"), txtPhone1 ("Phone 1"), txtPhone2 ("Phone 2"), txtCell ("Cell"),
// txtFax ("Fax"), the four showing phone numbers, and txtEmail ("Email").
const toolkit::RecordFields<Contact>& contactFields();

}  // namespace parties
