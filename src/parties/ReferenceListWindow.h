#pragma once
// The window of a one-list reference table: a drop-down box of the list's names into which the
// user also types a name, Save to add the typed name, and in two of the windows Delete to
// remove it. There is no editing of a stored name. Each list's window is a small class of its
// own (frmShipMethodEntry ...) over this one, so that each opens once.
#include "parties/ReferenceLists.h"
#include "toolkit/ChildWindow.h"

class QComboBox;
class QPushButton;

class ReferenceListWindow : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit ReferenceListWindow(const parties::ReferenceList& list);

    const parties::ReferenceList& referenceList() const { return m_list; }

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindNames();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();
    // The first steps of Save and Delete: the window's permission, then a name in the box.
    bool permittedWithName() const;
    // The state window only: a name longer than the column leaves the box with a message.
    void cmbState_LostFocus();
    bool tooLongForStates() const;
    void showTooLongState();

    const parties::ReferenceList& m_list;
    QComboBox* m_box;
    QPushButton* btnSave;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit;
};

