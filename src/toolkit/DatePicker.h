#pragma once
// The date picker: a date box with a drop-down calendar that always holds a date (today when
// the window opens). Its text is the date in the short date format of the system.
#include <QDateEdit>

namespace toolkit {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate Value() const { return date(); }
    void setValue(const QDate& value) { setDate(value); }
    // The date as the system's short date ("1/5/2024").
    QString Text() const;
};

}  // namespace toolkit
