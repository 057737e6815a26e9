#pragma once
// The controls the sales windows make alike: a named button that is no default button, and a
// named date picker (date only, month/day/year, calendar drop-down) showing today.
#include "toolkit/EntryWindow.h"

#include <QDate>
#include <QDateEdit>
#include <QPushButton>

namespace sales {

inline QPushButton* makeButton(QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

inline QDateEdit* makeDatePicker(QWidget* parent, const char* name)
{
    QDateEdit* picker = shell::newDatePicker(parent, name);
    picker->setDate(QDate::currentDate());
    return picker;
}

}  // namespace sales
