#pragma once
// The design shared by the category window and the line-status window: a list of the names
// with type-ahead, one name box, New, Save (the default button) and Exit. A name is added or
// renamed; nothing is deleted. Each window gives its texts and rules in a NameListSettings.
#include "inventory/ItemLists.h"
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

#include <QString>

namespace inventory {

struct NameListSettings {
    NameList list;
    QString caption;
    const char* listName;      // objectName of the name list
    const char* listLabel;     // "Select Category:"
    QString frameCaption;      // "Category Information"
    QString savePermission;    // asked by Save; empty: none
    QString requiredMessage;   // the message for an empty name
    bool updatesChosenEntry;   // Save renames the row of the chosen entry (else the row of lblID)
    QString missingMessage;    // the row to rename went at another workstation
};

class NameListWindow : public toolkit::RecordWindow {
    Q_OBJECT
protected:
    explicit NameListWindow(NameListSettings settings);

    void bindRecords() override;
    void showRecord(qint64 id) override;
    toolkit::Saved saveRecord() override;
    // The row to rename went meanwhile: the window emptied, the names refilled, the message.
    void recordMissing() override;

private:
    NameListSettings m_settings;
    toolkit::IdCombo* m_list;
    QLineEdit* txtName;
};

}  // namespace inventory
