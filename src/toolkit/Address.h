#pragma once
// One address as a document holds it: to whom it goes, the street lines, city, state and zip,
// and the contact with the numbers to reach them (an order's bill-to and ship-to; a shipment
// and a purchase order keep the street part only). The address box shows and reads it.
#include <QString>

namespace toolkit {

struct Address {
    QString name;  // BillTo or ShipTo
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
    QString contact;
    QString phone1;
    QString phone2;
    QString cell;
    QString fax;
    QString email;
};

}  // namespace toolkit
