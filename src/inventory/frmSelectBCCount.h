#pragma once
// The barcode count chooser: one entry per count date of the scan table. Choosing one loads
// that count into the adjustment window; choosing or cancelling enables that window again.
#include "toolkit/ChildWindow.h"

#include <QDate>
#include <QList>

class QListWidget;
class QPushButton;

namespace inventory {

class frmSelectBCCount : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmSelectBCCount();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void btnSelect_Click();

    QListWidget* lstCountDates;
    QPushButton* btnSelect;
    QPushButton* btnCancel;
    QList<QDate> m_dates;  // the count date of each entry, as read
};

}  // namespace inventory
