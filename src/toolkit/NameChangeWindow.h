#pragma once
// The form the rename windows share (customers, vendors, items): the old name (disabled,
// filled by whoever opens the window), the new name, Change and Exit. Nothing in the program
// opens these windows; an opener loads one and calls setOldName.
#include "toolkit/ChildWindow.h"

#include <QString>

class QLineEdit;
class QPushButton;

class NameChangeWindow : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit NameChangeWindow(const QString& caption);

    // Puts the present name of the record to rename into the Old Name box.
    void setOldName(const QString& name);

protected:
    void Form_Load() override;
    virtual void btnChange_Click() = 0;
    void btnExit_Click();

    QLineEdit* txtOldName;
    QLineEdit* txtNewName;
    QPushButton* btnChange;
    QPushButton* btnExit;
};
