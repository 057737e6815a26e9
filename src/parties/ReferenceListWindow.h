#pragma once
// The window of a one-list reference table: a drop-down box of the list's names into which the
// user also types a name, Save to add the typed name, and in two of the windows Delete to
// remove it. There is no editing of a stored name. Each list's window is a small class of its
// own (frmShipMethodEntry ...) over this one, so that each opens once.
#include "parties/ReferenceLists.h"
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

namespace parties {

class ReferenceListWindow : public toolkit::RecordWindow {
    Q_OBJECT
public:
    explicit ReferenceListWindow(const parties::ReferenceList& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Save adds the typed name, Delete (asking the permission and a name first as Save does)
    // removes it; either refills the names and leaves the focus where it is.
    void bindRecords() override;
    toolkit::Saved saveRecord() override;
    void afterSave() override { bindRecords(); }
    bool deletable() override { return saveAllowed(); }
    bool deleteRecord() override;
    void afterDelete() override { bindRecords(); }

private:
    // The state window only: a name longer than the column leaves the box with a message.
    void cmbState_LostFocus();
    bool tooLongForStates() const;
    void showTooLongState();

    const parties::ReferenceList& m_list;
    QComboBox* m_box;
};

}  // namespace parties
