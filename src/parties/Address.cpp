/*
 * Ties the members of the address structures to column names, in tables built at the first call
 * and returned by reference from then on. The two document tables nest the address and contact
 * tables, so a field added there reaches the documents as well.
 */
#include "parties/Address.h"

namespace parties {

const toolkit::RecordFields<Address>& addressFields()
{
    static const toolkit::RecordFields<Address> fields({
        {"Address1", &Address::address1},
        {"Address2", &Address::address2},
        {"City", &Address::city},
        {"State", &Address::state},
        {"Zip", &Address::zip},
    });
    return fields;
}

const toolkit::RecordFields<Contact>& contactFields()
{
    static const toolkit::RecordFields<Contact> fields({
        {"Contact", &Contact::name},
        {"Phone1", &Contact::phone1},
        {"Phone2", &Contact::phone2},
        {"Cell", &Contact::cell},
        {"Fax", &Contact::fax},
        {"Email", &Contact::email},
    });
    return fields;
}

const toolkit::RecordFields<DocumentAddress>& documentAddressFields()
{
    // The empty column leaves the prefix alone as the name's column: "BillTo" gives BillTo, then
    // BillToCity for the city. AddressBox reads these fields by position (Name 0, State 4, Zip 5,
    // Email 11), so a change of order here must be made in its Line values too.
    static const toolkit::RecordFields<DocumentAddress> fields({
        {"", &DocumentAddress::name},
        {&DocumentAddress::address, addressFields()},
        {&DocumentAddress::contact, contactFields()},
    });
    return fields;
}

const toolkit::RecordFields<DocumentAddress>& documentNameAndStreetFields()
{
    static const toolkit::RecordFields<DocumentAddress> fields({
        {"", &DocumentAddress::name},
        {&DocumentAddress::address, addressFields()},
    });
    return fields;
}

}  // namespace parties
