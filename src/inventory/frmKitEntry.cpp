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


frmKitEntry::frmKitEntry()
{
    setWindowTitle(QStringLiteral("Kit Entry/Edit"));
    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmbKitName = new QComboBox(this);
    cmbKitName->setObjectName(QStringLiteral("cmbKitName"));
    cmbKitName->setEditable(true);
    cmbKitName->setInsertPolicy(QComboBox::NoInsert);
    cmbKitName->setCompleter(nullptr);
    lstAllItems = new QListWidget(this);
    lstAllItems->setObjectName(QStringLiteral("lstAllItems"));
    lstKitItems = new QListWidget(this);
    lstKitItems->setObjectName(QStringLiteral("lstKitItems"));
    btnAdd = button(">", "btnAdd");
    btnRemove = button("<", "btnRemove");
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnDelete = button("Delete", "btnDelete");
    btnExit = button("Exit", "btnExit");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Kit Name:"), this), 0, 0, 1, 3);
    grid->addWidget(cmbKitName, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Active Items"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Kit Items"), this), 2, 2);
    grid->addWidget(lstAllItems, 3, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnAdd);
    moves->addWidget(btnRemove);
    moves->addStretch();
    grid->addLayout(moves, 3, 1);
    grid->addWidget(lstKitItems, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnNew, btnSave, btnDelete, btnExit})
        buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    btnAdd->setFixedWidth(shell::twipsToPixelsX(500));
    btnRemove->setFixedWidth(shell::twipsToPixelsX(500));

    shell::setTabOrder({btnNew, btnSave, btnDelete, btnExit, cmbKitName, lstAllItems, lstKitItems, btnAdd, btnRemove});

    // Every change of the name's text, typed or chosen, reloads the kit's lists.
    // A text that the box only announces again (as on leaving it) is no change.
    connect(cmbKitName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (text == m_lastText)
            return;
        m_lastText = text;
        shell::RunGuarded([this] { LoadKitItems(); });
    });
    // A choice from the list; leaving the box with a listed name typed in whole is announced as
    // a choice too, and is none.
    connect(cmbKitName, &QComboBox::activated, this, [this] {
        if (cmbKitName->lineEdit()->hasFocus() || cmbKitName->currentText() != m_lastText || cmbKitName->view()->isVisible()) {
            m_lastText = cmbKitName->currentText();
            shell::RunGuarded([this] { LoadKitItems(); });
        }
    });
    const auto onClick = [this](QPushButton* b, void (frmKitEntry::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnAdd, &frmKitEntry::btnAdd_Click);
    onClick(btnRemove, &frmKitEntry::btnRemove_Click);
    onClick(btnNew, &frmKitEntry::btnNew_Click);
    onClick(btnSave, &frmKitEntry::btnSave_Click);
    onClick(btnDelete, &frmKitEntry::btnDelete_Click);
    onClick(btnExit, &frmKitEntry::btnExit_Click);
}

void frmKitEntry::Form_Load()
{
    setFixedBorder();
    if (QMdiSubWindow* sub = subWindow()) {
        sub->setMinimumSize(0, 0);
        sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    moveToTopLeft();
    resizeTwips(9075, 8595);
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        inventory::fillListBox(lstAllItems, inventory::activeItemEntries(MainMod::g_Connection));
        BindKitNames();
    });
    if (QMdiSubWindow* sub = subWindow())
        sub->setFixedSize(sub->size());
}

void frmKitEntry::BindKitNames()
{
    const QSignalBlocker quiet(cmbKitName);
    cmbKitName->clear();
    cmbKitName->addItems(inventory::kitNames(MainMod::g_Connection));
    cmbKitName->setCurrentIndex(-1);
    cmbKitName->setEditText(QString());
    m_lastText.clear();
}

void frmKitEntry::LoadKitItems()
{
    const QString name = cmbKitName->currentText();
    if (name.isEmpty())
        return;
    inventory::fillListBox(lstKitItems, inventory::kitMembers(MainMod::g_Connection, name));
}

void frmKitEntry::ClearForm()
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
        shell::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Item Selected"));
        return;
    }
    inventory::addListEntry(lstKitItems, entry->text(), inventory::entryId(entry));
}

void frmKitEntry::btnRemove_Click()
{
    QListWidgetItem* entry = inventory::chosenEntry(lstKitItems);
    if (!entry) {
        shell::MsgBox(QStringLiteral("No Item selected."), QStringLiteral("No Item Selected"));
        return;
    }
    delete lstKitItems->takeItem(lstKitItems->row(entry));
}

void frmKitEntry::btnNew_Click()
{
    ClearForm();
    cmbKitName->setFocus();
}

void frmKitEntry::btnSave_Click()
{
    if (!shell::CheckPermission(QStringLiteral("Item Entry"), shell::Refusal::Save))
        return;
    const QString name = cmbKitName->currentText();
    if (name.isEmpty() || lstKitItems->count() == 0) {
        shell::MsgBox(QStringLiteral("Kit Name and one or more items are required."), QStringLiteral("Required Fields"));
        return;
    }
    if (!shell::CheckWidths(QStringLiteral("Kit"), {{QStringLiteral("KitName"), name}}, {{QStringLiteral("KitName"), QStringLiteral("Kit Name")}}))
        return;
    inventory::saveKit(MainMod::g_Connection, name, inventory::listIds(lstKitItems), MainMod::g_UserName);
    BindKitNames();
    ClearForm();
    cmbKitName->setFocus();
}

void frmKitEntry::btnDelete_Click()
{
    const QString name = cmbKitName->currentText();
    if (name.isEmpty()) {
        shell::MsgBox(QStringLiteral("No Kit selected."), QStringLiteral("No Kit Selected"));
        return;
    }
    if (shell::MsgBox(QStringLiteral("Are you sure you want to delete the '") + name + QStringLiteral("' Kit?"),
                      QStringLiteral("Delete Confirmation"), shell::Buttons::YesNo)
        != shell::Answer::Yes)
        return;
    inventory::deleteKit(MainMod::g_Connection, name);
    BindKitNames();
    ClearForm();
    cmbKitName->setFocus();
}

void frmKitEntry::btnExit_Click()
{
    Unload();
}
