#pragma once
// The form the rename windows share (customers, vendors, items): the old name (disabled,
// filled by whoever opens the window), the new name, Change and Exit. Nothing in the program
// opens these windows; an opener loads one and calls setOldName.
#include "toolkit/ChildWindow.h"

#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace toolkit {

class NameChangeWindow : public toolkit::ChildWindow {
    Q_OBJECT
public:
    explicit NameChangeWindow(const QString& caption);

    // Puts the present name of the record to rename into the Old Name box.
    void setOldName(const QString& name);

protected:
    void Form_Load() override;
    virtual void btnChange_Click() = 0;
    void btnExit_Click();

    // The checks a rename makes first, each refusal told: the permission, a new name given,
    // and its width in the Name column of the table. Answers the new name without the blanks
    // around it; nothing when refused.
    std::optional<QString> checkedNewName(const QString& permission, const QString& table) const;
    // "Are you sure you want to change this <noun>'s name to <new name>?" answered Yes.
    bool confirmChange(const QString& noun) const;

    QLineEdit* txtOldName;
    QLineEdit* txtNewName;
    QPushButton* btnChange;
    QPushButton* btnExit;
};

}  // namespace toolkit
