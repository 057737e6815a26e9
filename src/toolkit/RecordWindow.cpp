/*
 * Carries an entry window through opening, choosing, saving and deleting a record. The button
 * handlers fix the order of the checks and of the tidying up afterwards, while the actual reading
 * and writing happens in virtual steps such as saveRecord and deleteRecord. Two things tie the
 * steps together: the choice in m_list names the record to show, and the text of lblID tells a
 * stored record from a new one. setRecordControls has to come before Form_Load, or the list gets
 * no focus on opening.
 */
#include "toolkit/RecordWindow.h"

#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolkit {

void ShowDeletedElsewhere(const QString& noun)
{
    const QString title = noun.left(1).toUpper() + noun.mid(1) + QStringLiteral(" Not Found");
    MsgBox(QStringLiteral("This %1 has been deleted at another workstation, so nothing was saved.\n"
                          "Save again to add it as a new %1.")
               .arg(noun),
           title, Buttons::Ok, Icon::Exclamation);
}

RecordWindow::RecordWindow(EntryFlow flow, QWidget* parent) : ChildWindow(parent), m_form(this), m_flow(std::move(flow))
{
    setWindowTitle(m_flow.caption);
}

void RecordWindow::setRecordControls(QComboBox* list, QWidget* firstField)
{
    m_list = list;
    m_firstField = firstField;
    // A plain QComboBox, or none, is accepted too, but then no pick is connected. A second call
    // with the same list would connect it twice.
    if (auto* ids = qobject_cast<IdCombo*>(list))
        connect(ids, &IdCombo::Click, this, guarded(this, &RecordWindow::cmbList_Click));
}

QVBoxLayout* RecordWindow::arrange(std::initializer_list<QObject*> parts)
{
    auto* layout = new QVBoxLayout(this);
    for (QObject* part : parts) {
        if (auto* inner = qobject_cast<QLayout*>(part))
            layout->addLayout(inner);
        else
            layout->addWidget(static_cast<QWidget*>(part));
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Done once the layout has made the parts children of this window, because Qt links the tab
    // order only between widgets of one window.
    m_form.setTabOrder();
    return layout;
}

Field RecordWindow::commandButton(const char* caption, QPushButton*& button, const char* name,
                                  void (RecordWindow::*handler)())
{
    // The handlers are virtual, so the pointer reaches a derived window's override of
    // btnSave_Click and the like.
    return toolkit::button(caption, button, name).whenMade([this, handler](QWidget* made) {
        onClick(static_cast<QPushButton*>(made), this, handler);
    });
}

Field RecordWindow::newButton()
{
    return commandButton("New", btnNew, "btnNew", &RecordWindow::btnNew_Click);
}

Field RecordWindow::saveButton(const char* caption)
{
    return commandButton(caption, btnSave, "btnSave", &RecordWindow::btnSave_Click);
}

Field RecordWindow::deleteButton()
{
    return commandButton("Delete", btnDelete, "btnDelete", &RecordWindow::btnDelete_Click);
}

Field RecordWindow::exitButton()
{
    return commandButton("Exit", btnExit, "btnExit", &RecordWindow::btnExit_Click);
}

// ---- Opening, choosing ----

void RecordWindow::Form_Load()
{
    RunGuarded([this] {
        Hourglass hourglass;
        bindRecords();
        bindLists();
    });
    setFixedBorder();
    moveToTopLeft();
    if (m_list && m_flow.movesFocus)
        m_list->setFocus();
}

void RecordWindow::FillForm()
{
    // Needs an IdCombo. Through cmbList_Click that holds, since only an IdCombo is connected to
    // it.
    auto* list = qobject_cast<IdCombo*>(m_list);
    if (list->Text().isEmpty() && !m_flow.showsUnnamed)
        return;
    // Emptied first, so a record that is gone does not leave the previous one's values in the
    // fields.
    clearFields();
    showRecord(list->CurrentId());
}

void RecordWindow::clearFields()
{
    m_form.clear();
}

void RecordWindow::ClearForm()
{
    if (auto* ids = qobject_cast<IdCombo*>(m_list))
        ids->setListIndex(-1);
    clearFields();
}

void RecordWindow::focusList()
{
    if (!m_flow.movesFocus)
        return;
    if (QWidget* target = m_list ? static_cast<QWidget*>(m_list) : m_firstField)
        target->setFocus();
}

// ---- New, Save, Delete, Exit ----

void RecordWindow::btnNew_Click()
{
    ClearForm();
    if (m_firstField && m_flow.movesFocus)
        m_firstField->setFocus();
}

bool RecordWindow::saveAllowed() const
{
    if (!m_flow.permission.isEmpty() && !CheckPermission(m_flow.permission, Refusal::Save))
        return false;
    if (!requiredGiven()) {
        MsgBox(m_flow.required, QStringLiteral("Required Fields"));
        return false;
    }
    return true;
}

void RecordWindow::btnSave_Click()
{
    if (!saveAllowed())
        return;
    // A refusal keeps what was typed, so the user can correct it; saveRecord has already told the
    // reason.
    switch (saveRecord()) {
    case Saved::Refused:
        return;
    case Saved::Missing:
        recordMissing();
        return;
    case Saved::Written:
        afterSave();
        return;
    }
}

void RecordWindow::afterSave()
{
    clearFields();
    bindRecords();
    focusList();
}

void RecordWindow::recordMissing()
{
    // With the ID empty, shownRecord yields id 0, so the next Save adds a new record. The other
    // fields stay, as they hold what will be added.
    lblID->clear();
    bindRecords();
    ShowDeletedElsewhere(m_flow.noun);
}

bool RecordWindow::deletable()
{
    if (!lblID->text().isEmpty())
        return true;
    nothingToDelete();
    return false;
}

void RecordWindow::btnDelete_Click()
{
    if (!deletable())
        return;
    if (MsgBox(deleteQuestion(), QStringLiteral("Delete Confirmation"), Buttons::YesNo) != Answer::Yes)
        return;
    // The default deleteRecord returns false, so a window that does not override it ends up here
    // with the cannotDelete message.
    if (!deleteRecord()) {
        MsgBox(m_flow.cannotDelete, QStringLiteral("Cannot Delete"));
        return;
    }
    afterDelete();
}

void RecordWindow::afterDelete()
{
    ClearForm();
    bindRecords();
    focusList();
}

void RecordWindow::btnExit_Click()
{
    Unload();
}

}  // namespace toolkit
