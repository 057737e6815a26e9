#include "parties/Address.h"

#include "db/Database.h"
#include "text/Numbers.h"

namespace parties {

const toolkit::RecordFields<Address>& addressFields()
{
    static const toolkit::RecordFields<Address> fields({
        {"Address1", &Address::address1, toolkit::textBox("Address 1", "txtAddress1")},
        {"Address2", &Address::address2, toolkit::textBox("Address 2", "txtAddress2")},
        {"City", &Address::city, toolkit::textBox("City", "txtCity")},
        {"State", &Address::state, toolkit::listBox("State", "cmbState")},
        {"Zip", &Address::zip, toolkit::textBox("Zip", "txtZip")},
    });
    return fields;
}

const toolkit::RecordFields<Contact>& contactFields()
{
    using text::formats::Phone;
    static const toolkit::RecordFields<Contact> fields({
        {"Contact", &Contact::name, toolkit::textBox("Contact", "txtContact")},
        {"Phone1", &Contact::phone1, toolkit::formattedBox("Phone 1", "txtPhone1", Phone)},
        {"Phone2", &Contact::phone2, toolkit::formattedBox("Phone 2", "txtPhone2", Phone)},
        {"Cell", &Contact::cell, toolkit::formattedBox("Cell", "txtCell", Phone)},
        {"Fax", &Contact::fax, toolkit::formattedBox("Fax", "txtFax", Phone)},
        {"Email", &Contact::email, toolkit::textBox("Email", "txtEmail")},
    });
    return fields;
}

QList<schema::FieldValue> documentAddressValues(const DocumentAddress& address, const QString& prefix, int lines)
{
    const auto texts = documentAddressTexts(address);
    QList<schema::FieldValue> values;
    for (int line = 0; line < lines; ++line)
        values.append({prefix + QLatin1String(kDocumentAddressColumns[line]), *texts[line]});
    return values;
}

DocumentAddress readDocumentAddress(const QSqlQuery& row, int& first, int lines)
{
    DocumentAddress address;
    const auto texts = documentAddressTexts(address);
    for (int line = 0; line < lines; ++line)
        *texts[line] = db::toText(row.value(first++));
    return address;
}

}  // namespace parties
