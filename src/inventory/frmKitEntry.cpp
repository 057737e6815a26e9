/*
 * Edits a kit as a name plus a list of items, with the text of the name box as the kit's only key.
 * A changed or chosen name refills the right-hand list from the database; the add and remove
 * buttons then change that list on screen only, until saveRecord writes it whole. m_lastText
 * remembers the name last acted on, which keeps repeated signals from reloading the list over
 * unsaved moves. Code that resets the box must therefore block its signals and reset m_lastText as
 * well.
 */
#include "inventory/frmKitEntry.h"

#include "inventory/ItemListBox.h"
#include "inventory/Kits.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

frmKitEntry::frmKitEntry()
    : RecordWindow({.caption = QStringLiteral("Kit Entry/Edit"),
                    .permission = QStringLiteral("Item Entry"),
                    .required = QStringLiteral("Kit Name and one or more items are required.")})
{
    cmbKitName = new QComboBox(this);
    cmbKitName->setObjectName(QStringLiteral("cmbKitName"));
    cmbKitName->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as if such a kit were
    // stored.
    cmbKitName->setInsertPolicy(QComboBox::NoInsert);
    // The default completer would fill in a listed name while the user types, and so change the
    // text and load that kit.
    cmbKitName->setCompleter(nullptr);
    lstAllItems = toolkit::namedControl<QListWidget>(this, "lstAllItems");
    lstKitItems = toolkit::namedControl<QListWidget>(this, "lstKitItems");
    // A save needs a name and one item at least. The name box shows the kit's name
    // (inventory::kitFields); the width check names it "Kit Name".
    m_form.describe(inventory::kitFields());
    m_form.make({toolkit::control(nullptr, cmbKitName, nullptr).required().column("KitName").checkedAs("Kit Name"),
                 toolkit::control(nullptr, lstKitItems, nullptr).required()});
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    m_form.addRow(moves, {toolkit::button(">", btnAdd, "btnAdd"), toolkit::button("<", btnRemove, "btnRemove")});
    moves->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_form.addRow(buttons, {newButton(), saveButton(), deleteButton(), exitButton()});

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Kit Name:"), this), 0, 0, 1, 3);
    grid->addWidget(cmbKitName, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Active Items"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Kit Items"), this), 2, 2);
    grid->addWidget(lstAllItems, 3, 0);
    grid->addLayout(moves, 3, 1);
    grid->addWidget(lstKitItems, 3, 2);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    btnAdd->setFixedWidth(toolkit::twipsToPixelsX(500));
    btnRemove->setFixedWidth(toolkit::twipsToPixelsX(500));

    toolkit::setTabOrder({btnNew, btnSave, btnDelete, btnExit, cmbKitName, lstAllItems, lstKitItems, btnAdd, btnRemove});
    setRecordControls(cmbKitName, cmbKitName);

    // Every change of the name's text, typed or chosen, reloads the kit's lists.
    // A text that the box only announces again (as on leaving it) is no change.
    connect(cmbKitName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (text == m_lastText)
            return;
        m_lastText = text;
        toolkit::RunGuarded([this] { LoadKitItems(); });
    });
    // A choice from the list; leaving the box with a listed name typed in whole is announced as
    // a choice too, and is none.
    connect(cmbKitName, &QComboBox::activated, this, [this] {
        // Picking the kit already shown changes no text, so only this signal can reload its stored
        // items. When the user merely leaves the box, the focus is gone, the text equals
        // m_lastText and the list is closed: all three tests fail and unsaved moves stay.
        if (cmbKitName->lineEdit()->hasFocus() || cmbKitName->currentText() != m_lastText || cmbKitName->view()->isVisible()) {
            m_lastText = cmbKitName->currentText();
            toolkit::RunGuarded([this] { LoadKitItems(); });
        }
    });
    toolkit::onClicks(this, {{btnAdd, &frmKitEntry::btnAdd_Click}, {btnRemove, &frmKitEntry::btnRemove_Click}});
}

void frmKitEntry::Form_Load()
{
    setFixedBorder();
    if (QMdiSubWindow* sub = subWindow()) {
        // Lifts the size limits so that the resize below can take effect; the size is locked again
        // once the window has its final measure.
        sub->setMinimumSize(0, 0);
        sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    moveToTopLeft();
    resizeTwips(9075, 8595);
    toolkit::RunGuarded([this] {
        toolkit::Hourglass hourglass;
        bindLists();
        BindKitNames();
    });
    if (QMdiSubWindow* sub = subWindow())
        sub->setFixedSize(sub->size());
}

void frmKitEntry::bindLists()
{
    inventory::fillListBox(lstAllItems, inventory::activeItemEntries(MainMod::g_Connection));
}

void frmKitEntry::BindKitNames()
{
    // Clearing and refilling would otherwise announce text changes and start loads in the middle
    // of the rebuild.
    const QSignalBlocker quiet(cmbKitName);
    cmbKitName->clear();
    cmbKitName->addItems(inventory::kitNames(MainMod::g_Connection));
    cmbKitName->setCurrentIndex(-1);
    cmbKitName->setEditText(QString());
    // The blocked handler could not update this. With the old name left here, pasting that same
    // name into the empty box would count as no change and load nothing.
    m_lastText.clear();
}

void frmKitEntry::LoadKitItems()
{
    const QString name = cmbKitName->currentText();
    // Emptying the name by hand leaves the kit's items on screen; clearFields is what empties
    // them.
    if (name.isEmpty())
        return;
    inventory::fillListBox(lstKitItems, inventory::kitMembers(MainMod::g_Connection, name));
}

void frmKitEntry::clearFields()
{
    {
        const QSignalBlocker quiet(cmbKitName);
        cmbKitName->setCurrentIndex(-1);
        cmbKitName->setEditText(QString());
    }
    m_lastText.clear();
    lstKitItems->clear();
}

void frmKitEntry::btnAdd_Click()
{
    QListWidgetItem* entry = inventory::chosenEntry(lstAllItems);
    if (!entry) {
        toolkit::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Item Selected"));
        return;
    }
    // The item stays in the list of active items, so it can go into other kits without a reload.
    inventory::addListEntry(lstKitItems, entry->text(), inventory::entryId(entry));
}

void frmKitEntry::btnRemove_Click()
{
    QListWidgetItem* entry = inventory::chosenEntry(lstKitItems);
    if (!entry) {
        toolkit::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Item Selected"));
        return;
    }
    // takeItem hands the entry over to the caller, so it must be deleted here.
    delete lstKitItems->takeItem(lstKitItems->row(entry));
}

toolkit::Saved frmKitEntry::saveRecord()
{
    const inventory::Kit kit = shownRecord<inventory::Kit>();
    // Checked before the write, so a name too long for its column leaves the stored kit untouched.
    if (!widthsFit(inventory::kitFields(), kit))
        return toolkit::Saved::Refused;
    // The item IDs come straight from the list box and the kit is named by text alone, so the name
    // shown at this moment decides which kit is written.
    inventory::saveKit(MainMod::g_Connection, kit.name, inventory::listIds(lstKitItems), MainMod::g_UserName);
    return toolkit::Saved::Written;
}

bool frmKitEntry::deletable()
{
    // Stops here on an empty name, as the question and the deletion both take the name from the
    // box.
    if (!cmbKitName->currentText().isEmpty())
        return true;
    toolkit::MsgBox(QStringLiteral("No Kit selected."), QStringLiteral("No Kit Selected"));
    return false;
}

QString frmKitEntry::deleteQuestion() const
{
    return QStringLiteral("Are you sure you want to delete the '") + cmbKitName->currentText() + QStringLiteral("' Kit?");
}

bool frmKitEntry::deleteRecord()
{
    inventory::deleteKit(MainMod::g_Connection, cmbKitName->currentText());
    return true;
}

}  // namespace inventory
