#include "inventory/NameListWindow.h"

#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/TypeAhead.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

NameListWindow::NameListWindow(NameListSettings settings) : m_settings(std::move(settings))
{
    setWindowTitle(m_settings.caption);
    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    m_list = new shell::IdCombo(this);
    m_list->setObjectName(m_settings.listName);
    lblID = new QLabel(this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblID->setMinimumWidth(shell::twipsToPixelsX(1200));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    auto* selector = new QHBoxLayout;
    selector->addWidget(new QLabel(m_settings.listLabel, this));
    selector->addWidget(m_list, 1);
    auto* frame = new QGroupBox(m_settings.frameCaption, this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("ID"), frame), 0, 0);
    grid->addWidget(lblID, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Name"), frame), 1, 0);
    grid->addWidget(txtName, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnSave, btnExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_list->setMinimumWidth(shell::twipsToPixelsX(3600));
    txtName->setMinimumWidth(shell::twipsToPixelsX(3600));

    shell::setTabOrder({m_list, txtName, btnNew, btnSave, btnExit});
    setDefaultButton(btnSave);

    MainMod::attachTypeAhead(m_list);
    connect(m_list, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbName_Click(); }); });
    const auto onClick = [this](QPushButton* b, void (NameListWindow::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnNew, &NameListWindow::btnNew_Click);
    onClick(btnSave, &NameListWindow::btnSave_Click);
    onClick(btnExit, &NameListWindow::btnExit_Click);
}

void NameListWindow::Form_Load()
{
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        Bind();
    });
    setFixedBorder();
    moveToTopLeft();
    m_list->setFocus();
}

void NameListWindow::Bind()
{
    shell::fillList(m_list, names(MainMod::g_Connection, m_settings.list));
}

void NameListWindow::clearFields()
{
    lblID->clear();
    txtName->clear();
}

void NameListWindow::cmbName_Click()
{
    if (m_list->Text().isEmpty())
        return;
    const std::optional<QString> name = nameOf(MainMod::g_Connection, m_settings.list, m_list->CurrentId());
    if (!name) {
        clearFields();
        return;
    }
    lblID->setText(QString::number(m_list->CurrentId()));
    txtName->setText(*name);
}

void NameListWindow::btnNew_Click()
{
    m_list->setListIndex(-1);
    clearFields();
    txtName->setFocus();
}

void NameListWindow::btnSave_Click()
{
    if (!m_settings.savePermission.isEmpty() && !shell::CheckPermission(m_settings.savePermission, shell::Refusal::Save))
        return;
    if (txtName->text().isEmpty()) {
        shell::MsgBox(m_settings.requiredMessage, QStringLiteral("Required Fields"));
        return;
    }
    if (!shell::CheckWidths(tableOf(m_settings.list), {{QStringLiteral("Name"), txtName->text().trimmed()}}))
        return;
    qint64 id = 0;
    if (!lblID->text().isEmpty()) {
        id = lblID->text().toLongLong();
        if (m_settings.updatesChosenEntry && m_list->ListIndex() >= 0)
            id = m_list->CurrentId();
    }
    if (!saveName(MainMod::g_Connection, m_settings.list, id, txtName->text())) {
        clearFields();
        Bind();
        shell::MsgBox(m_settings.missingMessage, QStringLiteral("Not Found"), shell::Buttons::Ok, shell::Icon::Exclamation);
        return;
    }
    clearFields();
    Bind();
    m_list->setFocus();
}

void NameListWindow::btnExit_Click()
{
    Unload();
}

}  // namespace inventory
