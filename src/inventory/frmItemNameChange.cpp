/*
 * Renaming runs as a chain of checks in btnChange_Click, each of which ends it with nothing
 * written: the new name itself, the item's existence, a clash with another name and the user's
 * confirmation. Prepare must have run first, since the hidden ID box alone says which item is
 * meant. After a successful rename the item entry window is opened empty and this window unloads.
 */
#include "inventory/frmItemNameChange.h"

#include "inventory/Items.h"
#include "inventory/frmItemEntry.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QLineEdit>

namespace inventory {

frmItemNameChange::frmItemNameChange() : NameChangeWindow(QStringLiteral("Change Item Name"))
{
    txtID = new QLineEdit(this);
    txtID->setObjectName(QStringLiteral("txtID"));
    txtID->hide();
}

void frmItemNameChange::Prepare(qint64 itemId, const QString& oldName)
{
    txtID->setText(itemId > 0 ? QString::number(itemId) : QString());
    txtOldName->setText(oldName);
}

void frmItemNameChange::btnChange_Click()
{
    const std::optional<QString> checked = checkedNewName(QStringLiteral("Item Name Change"), QStringLiteral("Item"));
    if (!checked)
        return;
    const QString& newName = *checked;
    // An empty ID box reads as 0, so an unprepared window ends in the same message as a deleted
    // item.
    const qint64 id = txtID->text().toLongLong();
    const QString missing = QStringLiteral("No item is chosen to rename, or it has been deleted, so nothing was changed.");
    if (id <= 0 || !inventory::loadItem(MainMod::g_Connection, id)) {
        toolkit::MsgBox(missing, QStringLiteral("Item Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    }
    if (inventory::itemNameTaken(MainMod::g_Connection, newName)) {
        toolkit::MsgBox(QStringLiteral("The new item name you have entered already exists in the database.  Please choose another name."),
                      QStringLiteral("Item Exists"));
        txtNewName->setFocus();
        return;
    }
    if (!confirmChange(QStringLiteral("item")))
        return;
    bool renamed = false;
    {
        // The inner block ends the hourglass before any message box opens.
        toolkit::Hourglass hourglass;
        renamed = inventory::renameItem(MainMod::g_Connection, id, newName);
    }
    // The item may have vanished while the question stood open, so the result is checked again.
    if (!renamed) {
        toolkit::MsgBox(missing, QStringLiteral("Item Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        return;
    }
    toolkit::MsgBox(QStringLiteral("The item's name has been changed"), QStringLiteral("Name Changed"));
    toolkit::openWindow<frmItemEntry>()->ClearForm();
    Unload();
}

}  // namespace inventory
