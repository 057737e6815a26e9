/*
 * Supplies the parts of a record window that edits one list of names: filling the list, showing
 * the chosen entry, saving the name and recovering when its row has gone. The settings carry the
 * texts and the list to work on, and each database call gets that list from them. The ID label
 * holds the state between calls: empty means the next save adds a name, filled means it renames.
 */
#include "inventory/NameListWindow.h"

#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

// The base class is initialised before m_settings, so it copies its texts before the settings are
// moved. From there on only m_settings may be read.
NameListWindow::NameListWindow(NameListSettings settings)
    : RecordWindow({.caption = settings.caption, .permission = settings.savePermission, .required = settings.requiredMessage}),
      m_settings(std::move(settings))
{
    m_form.setSelectAll(false);

    QHBoxLayout* selector = m_form.row({toolkit::listBox(m_settings.listLabel, m_list, m_settings.listName).keptOnClear().stretch(1).wide(3600)});
    auto* frame = new QGroupBox(m_settings.frameCaption, this);
    auto* grid = new QGridLayout(frame);
    m_form.addRows(grid, {toolkit::idLabel(lblID), toolkit::textBox("Name", txtName, "txtName").wide(3600).required().column("Name")});
    arrange({selector, frame, m_form.row({newButton(), saveButton(), exitButton()})});
    setDefaultButton(btnSave);
    // Needs both controls, so it must follow the rows that set up m_list and txtName.
    setRecordControls(m_list, txtName);
}

void NameListWindow::bindRecords()
{
    toolkit::fillList(m_list, names(MainMod::g_Connection, m_settings.list));
}

void NameListWindow::showRecord(qint64 id)
{
    const std::optional<QString> name = nameOf(MainMod::g_Connection, m_settings.list, id);
    if (!name)
        return;
    lblID->setText(QString::number(id));
    txtName->setText(*name);
}

toolkit::Saved NameListWindow::saveRecord()
{
    // Blanks around the name do not count against the column's width.
    if (!toolkit::CheckWidths(tableOf(m_settings.list), {{QStringLiteral("Name"), txtName->text().trimmed()}}, m_form.labels()))
        return toolkit::Saved::Refused;
    qint64 id = 0;
    // An ID of 0 adds a name. Otherwise, with updatesChosenEntry set, the list wins over the
    // label: if the label says 7 and entry 9 is chosen, row 9 is renamed. Without a chosen entry
    // the label's ID stands.
    if (!lblID->text().isEmpty()) {
        id = lblID->text().toLongLong();
        if (m_settings.updatesChosenEntry && m_list->ListIndex() >= 0)
            id = m_list->CurrentId();
    }
    return saveName(MainMod::g_Connection, m_settings.list, id, txtName->text()) ? toolkit::Saved::Written
                                                                                  : toolkit::Saved::Missing;
}

void NameListWindow::recordMissing()
{
    clearFields();
    bindRecords();
    toolkit::MsgBox(m_settings.missingMessage, QStringLiteral("Not Found"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
}

}  // namespace inventory
