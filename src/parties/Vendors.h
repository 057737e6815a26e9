#pragma once
// Vendors: loading one, saving it, and the vendor list. Plain functions over a connection;
// every one throws db::DbError when the database fails.
#include "parties/Address.h"
#include "toolkit/RecordFields.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace parties {

// One vendor as the vendor window shows and saves it.
struct Vendor {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    Address address;
    Contact contact;
    QString website;
    QString country;
    QString notes;
    qint64 termsId = 0;  // 0: none; a stored value below 1 also reads as none
    bool inactive = false;
    toolkit::Entered<QDateTime> entered;  // written with a new vendor only
};

// The vendor's fields: Name (stored without the blanks around it), the address, the contact,
// Website, Country and Notes, each text of which a save writes only when it is not empty (an
// empty one leaves the stored value, NULL on a new row), then TermsID (NULL for none), the
// flag Inactive and the stamp of a new vendor.
const toolkit::RecordFields<Vendor>& vendorFields();

// The vendor with that ID, or nothing when there is no such row. NULL texts read as empty.
std::optional<Vendor> loadVendor(const QSqlDatabase& database, qint64 id);

using toolkit::SaveResult;

// Writes the vendor's fields. A new vendor (vendor.id 0) is stamped with now and enteredBy,
// and vendor.id is set to its new ID; a stored one keeps its stamps. The caller checks the
// widths first.
SaveResult saveVendor(const QSqlDatabase& database, Vendor& vendor, const QString& enteredBy,
                      const QDateTime& now = QDateTime::currentDateTime());

// Every vendor, inactive ones included, by name.
QList<toolkit::ListEntry> vendorList(const QSqlDatabase& database);

}  // namespace parties
