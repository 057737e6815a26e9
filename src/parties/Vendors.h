#pragma once
// Vendors: loading one, saving it, and the vendor list. Plain functions over a connection;
// every one throws db::DbError when the database fails.
#include "parties/RowWriter.h"
#include "schema/Schema.h"
#include "toolkit/EntryWindow.h"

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
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
    QString country;
    QString contact;
    QString phone1;
    QString phone2;
    QString cell;
    QString fax;
    QString email;
    QString website;
    QString notes;
    qint64 termsId = 0;  // 0: none; a stored value below 1 also reads as none
    bool inactive = false;
};

// The vendor with that ID, or nothing when there is no such row. NULL texts read as empty.
std::optional<Vendor> loadVendor(const QSqlDatabase& database, qint64 id);

// The text columns a save writes with their values (the name without the blanks around it),
// for the width check (schema::firstTooLong).
QList<schema::FieldValue> textValues(const Vendor& vendor);

// Writes the vendor: the name without leading and trailing blanks; each other text only when
// it is not empty (an empty one leaves the stored value, NULL on a new row); TermsID (NULL
// for none) and Inactive always. A new vendor (vendor.id 0) is stamped with now and
// enteredBy, and vendor.id is set to its new ID; a stored one keeps its stamps. The caller
// checks the widths first.
SaveResult saveVendor(const QSqlDatabase& database, Vendor& vendor, const QString& enteredBy,
                      const QDateTime& now = QDateTime::currentDateTime());

// Every vendor, inactive ones included, by name.
QList<toolkit::ListEntry> vendorList(const QSqlDatabase& database);

}  // namespace parties
