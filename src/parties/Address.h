#pragma once
// The address that customers (two of them: billing and shipping), vendors, stock locations,
// users and the company keep, and how customers and vendors are reached there; with the
// descriptions of their fields that the records take in (RecordFields), and what a document
// keeps of them. The controls that show them are described beside the windows
// (AddressControls.h).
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

// The address's fields: texts stored in Address1, Address2, City, State and Zip of the record's
// table, as given.
const toolkit::RecordFields<Address>& addressFields();

// The contact's fields: texts stored in Contact, Phone1, Phone2, Cell, Fax and Email, as given.
const toolkit::RecordFields<Contact>& contactFields();

// What a document keeps of an address, under a prefix of its columns given where it is stored
// (an order's "BillTo" and "ShipTo"): the name under the prefix alone, then the address's and
// the contact's fields, in the order of the address box's lines. A shipment keeps the name and
// the street (documentNameAndStreetFields), a purchase order the street alone (addressFields).
const toolkit::RecordFields<DocumentAddress>& documentAddressFields();
const toolkit::RecordFields<DocumentAddress>& documentNameAndStreetFields();

}  // namespace parties
