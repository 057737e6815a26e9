/*
 * Runs a customer search from the text of one box and lists the matches in a grid. Typing,
 * LoadCustomer and the opening of the window all end in RefreshGrid, which takes no argument: it
 * reads the term from txtSearch, so the box must hold the text before a search starts. Each search
 * replaces the whole grid.
 */
#include "parties/frmCustomerLookup.h"

#include "parties/Customers.h"
#include "session/MainMod.h"
#include "grid/FlexGrid.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace parties {

frmCustomerLookup::frmCustomerLookup()
{
    setWindowTitle(QStringLiteral("Customer Lookup"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(32767);
    vsfgCustomers = new grid::FlexGrid(this);
    vsfgCustomers->setObjectName(QStringLiteral("vsfgCustomers"));
    vsfgCustomers->setSelectionStyle(grid::FlexGrid::Selection::ByRow);
    btnSelectItem = new QPushButton(QStringLiteral("Select"), this);
    btnSelectItem->setObjectName(QStringLiteral("btnSelectItem"));
    // In a dialog, Enter in a line edit presses an auto-default button; with that off here and on
    // Cancel, Enter in the search box does not close the window through them.
    btnSelectItem->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("Cancel"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search"), this));
    search->addWidget(txtSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSelectItem);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(vsfgCustomers, 1);
    layout->addLayout(buttons);

    // The search reads the database and so runs inside RunGuarded; the three handlers below only
    // close the window and are connected without it.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { toolkit::RunGuarded([this] { txtSearch_Change(); }); });
    connect(vsfgCustomers, &grid::FlexGrid::DblClick, this, [this] { Unload(); });
    connect(btnSelectItem, &QPushButton::clicked, this, [this] { Unload(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Unload(); });
}

// The designed size it opens at; the user may resize it, and the grid follows.
QSize frmCustomerLookup::sizeHint() const
{
    return {toolkit::twipsToPixelsX(8415), toolkit::twipsToPixelsY(4665)};
}

void frmCustomerLookup::Form_Load()
{
    // Searches with whatever the box holds, an empty text included, which txtSearch_Change would
    // skip.
    toolkit::RunGuarded([this] { RefreshGrid(); });
    txtSearch->setFocus();
}

void frmCustomerLookup::LoadCustomer(const QString& name)
{
    if (name.isEmpty())
        return;
    // Setting the box's text runs the search through its change; the same text changes
    // nothing, so the search runs here then.
    if (txtSearch->text() == name)
        RefreshGrid();
    else
        txtSearch->setText(name);
}

void frmCustomerLookup::txtSearch_Change()
{
    // Emptying the box leaves the rows of the last search.
    if (!txtSearch->text().isEmpty())
        RefreshGrid();
}

void frmCustomerLookup::RefreshGrid()
{
    static const QStringList kHeaders = {
        QStringLiteral("ID"),      QStringLiteral("Name"),    QStringLiteral("Address 1"),
        QStringLiteral("Address 2"), QStringLiteral("City, State Zip"), QStringLiteral("Phone 1"),
        QStringLiteral("Phone 2"), QStringLiteral("Cell"),    QStringLiteral("Fax"),
        QStringLiteral("Contact"), QStringLiteral("Email"),   QStringLiteral("Notes")};
    // Lives to the end of the function, so it also goes away when the search throws.
    toolkit::Hourglass hourglass;
    // The old rows go first, before the new ones are read.
    vsfgCustomers->setRows(0);
    vsfgCustomers->FillList(kHeaders, parties::searchCustomers(MainMod::g_Connection, txtSearch->text()));
    // Column 0, the ID, is the fixed one.
    vsfgCustomers->setFixedCols(1);
}

}  // namespace parties
