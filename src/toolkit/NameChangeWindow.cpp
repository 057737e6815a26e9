/*
 * Builds the form that rename windows share and holds the steps a rename takes before it writes. A
 * derived window supplies btnChange_Click, which can call checkedNewName for the name to store and
 * then confirmChange for the user's consent. Neither of these writes anything, so the write itself
 * belongs to the derived handler.
 */
#include "toolkit/NameChangeWindow.h"

#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolkit {

NameChangeWindow::NameChangeWindow(const QString& caption)
{
    setWindowTitle(caption);
    txtOldName = new QLineEdit(this);
    txtOldName->setObjectName(QStringLiteral("txtOldName"));
    txtOldName->setEnabled(false);
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    // Only an outer limit on typing; the width of the table's column is tested later, in
    // checkedNewName.
    txtNewName->setMaxLength(32767);
    btnChange = toolkit::commandButton(this, "Change", "btnChange");
    btnExit = toolkit::commandButton(this, "Exit", "btnExit");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Old Name"), this), 0, 0);
    grid->addWidget(txtOldName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Name"), this), 1, 0);
    grid->addWidget(txtNewName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnChange);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The layout holds the window at its size hint, so the minimum width set on the next line
    // widens the whole window and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtNewName->setMinimumWidth(toolkit::twipsToPixelsX(3600));

    toolkit::setTabOrder({txtNewName, btnChange, btnExit});
    toolkit::setSelectAllOnFocus(txtNewName);
    // The lambda makes the virtual call at click time, so the derived override runs although the
    // connection is made in the base constructor. Going through onClick also means an exception in
    // the rename ends in a message box.
    toolkit::onClick(btnChange, this, [this] { btnChange_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
}

void NameChangeWindow::Form_Load()
{
    setFixedBorder();
    moveToTopLeft();
}

void NameChangeWindow::setOldName(const QString& name)
{
    txtOldName->setText(name);
}

void NameChangeWindow::btnExit_Click()
{
    Unload();
}

std::optional<QString> NameChangeWindow::checkedNewName(const QString& permission, const QString& table) const
{
    // CheckPermission shows the refusal itself, so nothing more is said here. It comes first so
    // that a user without the right is not asked to correct the name.
    if (!toolkit::CheckPermission(permission, toolkit::Refusal::Save))
        return std::nullopt;
    if (txtNewName->text().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("New Name is a required field."), QStringLiteral("Required Field"));
        return std::nullopt;
    }
    const QString newName = txtNewName->text().trimmed();
    // The trimmed text is both measured and returned, so blanks around the name do not count
    // against the width.
    if (!toolkit::CheckWidths(table, {{QStringLiteral("Name"), newName}}, {{QStringLiteral("Name"), QStringLiteral("New Name")}}))
        return std::nullopt;
    return newName;
}

bool NameChangeWindow::confirmChange(const QString& noun) const
{
    // Any answer other than Yes counts as a refusal.
    return toolkit::MsgBox(QStringLiteral("Are you sure you want to change this ") + noun + QStringLiteral("'s name to ") +
                             txtNewName->text() + QStringLiteral("?"),
                         QStringLiteral("Confirm Change"), toolkit::Buttons::YesNo) == toolkit::Answer::Yes;
}

}  // namespace toolkit
