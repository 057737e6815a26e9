#pragma once
// The terms window: pick a payment term and edit it, or start a new one, and save. Terms are
// never deleted. Opened by Administrative > Terms Entry.
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

#include <QList>

namespace parties {

class frmTermsEntry : public toolkit::RecordWindow {
    Q_OBJECT
public:
    frmTermsEntry();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void bindRecords() override;
    void showRecord(qint64 id) override;
    toolkit::Saved saveRecord() override;

private:
    // A number box that loses the focus: a text that is no number becomes "0".
    void txtNumber_LostFocus(QLineEdit* box);

    toolkit::IdCombo* cmbName;  // its hidden ID twin holds each term's ID
    QLineEdit* txtName;
    QLineEdit* txtDescription;
    QLineEdit* txtDueDays;
    QLineEdit* txtDiscountDays;
    QLineEdit* txtDiscountPercent;

    QList<QLineEdit*> m_numberBoxes;
};

}  // namespace parties
