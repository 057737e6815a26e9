#pragma once
// The location window: pick a stock location and change its name and address, or add a new
// one. Locations are never deleted.
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

namespace parties {

class frmLocationEntry : public toolkit::RecordWindow {
    Q_OBJECT
public:
    frmLocationEntry();

protected:
    void bindRecords() override;
    void bindLists() override;
    void showRecord(qint64 id) override;
    toolkit::Saved saveRecord() override;

private:
    // The controls the window addresses itself; the form holds the others.
    toolkit::IdCombo* cmbName;  // its hidden ID twin holds each location's ID
    QLineEdit* txtName;
    toolkit::IdCombo* cmbState;
};

}  // namespace parties
