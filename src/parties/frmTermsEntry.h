#pragma once
// The terms window: pick a payment term and edit it, or start a new one, and save. Terms are
// never deleted. Opened by Administrative > Terms Entry.
#include "toolkit/ChildWindow.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class IdCombo;
}

class frmTermsEntry : public shell::ChildWindow {
    Q_OBJECT
public:
    frmTermsEntry();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmbName_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnExit_Click();
    // A number box that loses the focus: a text that is no number becomes "0".
    void txtNumber_LostFocus(QLineEdit* box);

    void BindTerms();
    void FillForm();
    void ClearForm();

    QLabel* lblID;
    shell::IdCombo* cmbName;  // its hidden ID twin holds each term's ID
    QLineEdit* txtName;
    QLineEdit* txtDescription;
    QLineEdit* txtDueDays;
    QLineEdit* txtDiscountDays;
    QLineEdit* txtDiscountPercent;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnExit;

    QList<QLineEdit*> m_numberBoxes;
};
