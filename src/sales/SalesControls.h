#pragma once
// The control the sales windows make alike: a named date picker (date only, month/day/year,
// calendar drop-down) showing today.
#include "toolkit/EntryWindow.h"

#include <QDate>
#include <QDateEdit>

namespace sales {

inline QDateEdit* makeDatePicker(QWidget* parent, const char* name)
{
    QDateEdit* picker = toolkit::newDatePicker(parent, name);
    picker->setDate(QDate::currentDate());
    return picker;
}

}  // namespace sales
