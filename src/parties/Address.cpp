#include "parties/Address.h"

#include "db/Database.h"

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
