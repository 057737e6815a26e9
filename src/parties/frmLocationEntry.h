#pragma once
// The location window: pick a stock location and change its name and address, or add a new
// one. Locations are never deleted.
#include "toolkit/ChildWindow.h"

#include <QHash>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class IdCombo;
}

class frmLocationEntry : public shell::ChildWindow {
    Q_OBJECT
public:
    frmLocationEntry();

protected:
    void Form_Load() override;

private:
    void cmbName_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnExit_Click();

    void BindLocations();
    void FillForm();
    // Empties the ID and the boxes and chooses no state; the location list keeps its choice.
    void ClearForm();

    QLabel* lblID;
    shell::IdCombo* cmbName;  // its hidden ID twin holds each location's ID
    QLineEdit* txtName;
    QLineEdit* txtAddress1;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    shell::IdCombo* cmbState;
    QLineEdit* txtZip;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnExit;

    QList<QLineEdit*> m_textBoxes;
    QHash<QString, QString> m_labels;  // the boxes by column, for the width check
};
