#include "inventory/frmItemEntry.h"

#include "inventory/ItemListBox.h"
#include "inventory/Items.h"
#include "shell/MainMod.h"
#include "shell/toolkit/EntryWindow.h"
#include "shell/toolkit/FormattedEdit.h"
#include "shell/toolkit/Hourglass.h"
#include "shell/toolkit/IdCombo.h"
#include "shell/toolkit/MessageBox.h"
#include "shell/toolkit/Numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int kDescriptionLimit = 500;

}  // namespace

frmItemEntry::frmItemEntry()
{
    setWindowTitle(QStringLiteral("Item Entry/Edit"));
    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto button = [this, &named](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };

    cmbItem = new shell::IdCombo(this);
    named(cmbItem, "cmbItem");
    lblID = new QLabel(this);
    named(lblID, "lblID");
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblID->setMinimumWidth(shell::twipsToPixelsX(1200));
    txtItem = new QLineEdit(this);
    named(txtItem, "txtItem");
    shell::setTypingLimit(txtItem, 50);
    txtDescription = new inventory::LimitedTextEdit(kDescriptionLimit, this);
    named(txtDescription, "txtDescription");
    txtDescription->setTabChangesFocus(true);
    txtDescription->setFixedHeight(shell::twipsToPixelsY(1200));
    txtPrice = new shell::FormattedEdit(shell::formats::Money, this);
    named(txtPrice, "txtPrice");
    chkInactive = new QCheckBox(QStringLiteral("Inactive"), this);
    named(chkInactive, "chkInactive");
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnDelete = button("Delete", "btnDelete");
    btnExit = button("Exit", "btnExit");

    // ---- Layout: the list, the frame with the fields, the buttons ----
    auto* selector = new QHBoxLayout;
    selector->addWidget(new QLabel(QStringLiteral("Select Item:"), this));
    selector->addWidget(cmbItem, 1);

    auto* frame = new QGroupBox(QStringLiteral("Item Information"), this);
    auto* grid = new QGridLayout(frame);
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("ID"), lblID},
        {QStringLiteral("Item Name"), txtItem},
        {QStringLiteral("Description"), txtDescription},
        {QStringLiteral("Default Price"), txtPrice},
    };
    for (const auto& [caption, control] : rows) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption, frame), row, 0, Qt::AlignTop);
        grid->addWidget(control, row, 1, control == lblID || control == txtPrice ? Qt::AlignLeft : Qt::Alignment());
    }
    grid->addWidget(chkInactive, grid->rowCount(), 1);
    txtPrice->setFixedWidth(shell::twipsToPixelsX(1800));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnSave, btnDelete, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* wide : std::initializer_list<QWidget*> {cmbItem, txtItem, txtDescription})
        wide->setMinimumWidth(shell::twipsToPixelsX(4800));

    shell::setTabOrder({btnNew, btnSave, btnDelete, btnExit, cmbItem, txtDescription, txtItem, chkInactive, txtPrice});

    // ---- Events ----
    shell::setSelectAllOnFocus(txtItem);
    shell::setSelectAllOnFocus(txtDescription);
    connect(cmbItem, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbItem_Click(); }); });
    const auto onClick = [this](QPushButton* b, void (frmItemEntry::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnNew, &frmItemEntry::btnNew_Click);
    onClick(btnSave, &frmItemEntry::btnSave_Click);
    onClick(btnDelete, &frmItemEntry::btnDelete_Click);
    onClick(btnExit, &frmItemEntry::btnExit_Click);
}

void frmItemEntry::Form_Load()
{
    moveToTopLeft();
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        BindItems();
    });
    setFixedBorder();
    moveToTopLeft();
}

void frmItemEntry::BindItems()
{
    shell::fillList(cmbItem, inventory::itemList(MainMod::g_Connection));
}

void frmItemEntry::setItemId(qint64 id)
{
    lblID->setText(id > 0 ? QString::number(id) : QString());
}

// ---- Showing an item ----

void frmItemEntry::cmbItem_Click()
{
    if (cmbItem->Text().isEmpty())
        lblID->clear();
    else
        lblID->setText(cmbItem->CurrentIdText());
    FillForm();
}

void frmItemEntry::FillForm()
{
    if (lblID->text().isEmpty()) {
        ClearForm();
        return;
    }
    const std::optional<inventory::ItemRecord> item = inventory::loadItem(MainMod::g_Connection, lblID->text().toLongLong());
    if (!item) {
        ClearForm();
        return;
    }
    lblID->setText(QString::number(item->id));
    txtItem->setText(item->name);
    txtDescription->setPlainText(item->description);
    txtPrice->setText(item->priceText);
    chkInactive->setChecked(item->inactive);
}

void frmItemEntry::ClearForm()
{
    cmbItem->setListIndex(-1);
    lblID->clear();
    txtItem->clear();
    txtDescription->clear();
    txtPrice->clear();
    chkInactive->setChecked(false);
}

// New always empties the window, also when no entry is chosen: right after a new item was
// saved, the next new item must not overwrite it.
void frmItemEntry::btnNew_Click()
{
    ClearForm();
}

// ---- Save, Delete, Exit ----

void frmItemEntry::btnSave_Click()
{
    if (txtItem->text().isEmpty()) {
        shell::MsgBox(QStringLiteral("Name is required."), QStringLiteral("Required Fields"));
        return;
    }
    inventory::ItemRecord item;
    if (!txtPrice->text().trimmed().isEmpty()) {
        const std::optional<double> price = shell::readNumber(txtPrice->text());
        if (!price) {
            shell::MsgBox(QStringLiteral("You must enter a numeric value."), QStringLiteral("Invalid Entry"));
            txtPrice->setFocus();
            return;
        }
        if (!shell::CheckNumbers(QStringLiteral("Item"), {{QStringLiteral("Price"), *price}},
                                 {{QStringLiteral("Price"), QStringLiteral("Default Price")}})) {
            txtPrice->setFocus();
            return;
        }
        item.price = *price;
    }
    item.id = lblID->text().toLongLong();
    item.name = txtItem->text();
    item.description = txtDescription->toPlainText();
    item.inactive = chkInactive->isChecked();
    if (!shell::CheckWidths(QStringLiteral("Item"), {{QStringLiteral("Name"), item.name.trimmed()}, {QStringLiteral("Description"), item.description}},
                            {{QStringLiteral("Name"), QStringLiteral("Item Name")}, {QStringLiteral("Description"), QStringLiteral("Description")}}))
        return;

    if (inventory::saveItem(MainMod::g_Connection, item, MainMod::g_UserName) == inventory::SaveResult::Missing) {
        // Deleted at another workstation since it was shown: nothing is written, and the
        // window now holds the item as a new one, so the user decides.
        lblID->clear();
        shell::MsgBox(QStringLiteral("This item has been deleted at another workstation, so nothing was saved.\n"
                                     "Save again to add it as a new item."),
                      QStringLiteral("Item Not Found"), shell::Buttons::Ok, shell::Icon::Exclamation);
        return;
    }
    lblID->setText(QString::number(item.id));
}

void frmItemEntry::btnDelete_Click()
{
    if (lblID->text().isEmpty() || lblID->text() == QStringLiteral("0"))
        return;
    if (shell::MsgBox(QStringLiteral("Are you sure you want to delete the selected Item: ") + txtItem->text(),
                      QStringLiteral("Delete Confirmation"), shell::Buttons::YesNo)
        != shell::Answer::Yes)
        return;
    inventory::deleteItem(MainMod::g_Connection, lblID->text().toLongLong());
    BindItems();
    ClearForm();
}

void frmItemEntry::btnExit_Click()
{
    Unload();
}
