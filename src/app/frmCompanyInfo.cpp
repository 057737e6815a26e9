#include "app/frmCompanyInfo.h"

#include "db/Database.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "session/MainMod.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <utility>

namespace shell {

namespace {

const QString kColumns = QStringLiteral(
    "Name, Address1, Address2, City, State, Zip, Phone, Fax, Email, Website, TaxID, KeyPressDelay, "
    "SalesOrderFooter, InvoiceFooter, PackingSlipFooter, AcknowledgementFooter, SalesOrderPrintQty, "
    "InvoicePrintQty, PackingSlipPrintQty, PickTicketPrintQty, DistributorMarkup, WholesaleMarkup, "
    "RetailMarkup, DefaultLocationID, TaxRate");

// Every reader uses the first company row, the one with the lowest ID: the same row on both
// engines, whatever order an engine keeps its rows in after an update.
const QString kFirstRow = QStringLiteral("ID = (SELECT MIN(ID) FROM Company)");

}  // namespace

frmCompanyInfo::frmCompanyInfo(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Setup"));

    const auto textBox = [this](const char* name, int width) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setMaxLength(width);
        return box;
    };
    const auto formattedBox = [this](const char* name, const QString& format) {
        auto* box = new FormattedEdit(format, this);
        box->setObjectName(QLatin1String(name));
        return box;
    };

    txtCompany = textBox("txtCompany", 50);
    txtAddress1 = textBox("txtAddress1", 50);
    txtAddress2 = textBox("txtAddress2", 50);
    txtCity = textBox("txtCity", 50);
    cmbState = new IdCombo(this);
    cmbState->setObjectName(QStringLiteral("cmbState"));
    txtZip = textBox("txtZip", 50);
    txtPhone = formattedBox("txtPhone", formats::Phone);
    txtFax = formattedBox("txtFax", formats::Phone);
    txtEmail = textBox("txtEmail", 50);
    txtWebsite = textBox("txtWebsite", 50);
    txtTaxID = textBox("txtTaxID", 50);
    txtKeyPressDelay = textBox("txtKeyPressDelay", 50);
    txtSalesOrderPrintQty = textBox("txtSalesOrderPrintQty", 50);
    txtInvoicePrintQty = textBox("txtInvoicePrintQty", 50);
    txtPackingSlipPrintQty = textBox("txtPackingSlipPrintQty", 50);
    txtPickTicketPrintQty = textBox("txtPickTicketPrintQty", 50);
    txtTaxRate = formattedBox("txtTaxRate", formats::Rate);
    txtTaxRate->setProperty("caption", QStringLiteral("Tax Rate"));

    // Carried and saved, never shown: the footers, which no document prints.
    txtSalesOrderFooter = textBox("txtSalesOrderFooter", 250);
    txtInvoiceFooter = textBox("txtInvoiceFooter", 250);
    txtPackingSlipFooter = textBox("txtPackingSlipFooter", 250);
    txtAcknowledgementFooter = textBox("txtAcknowledgementFooter", 250);
    txtDistributorMarkup = formattedBox("txtDistributorMarkup", formats::Rate);
    txtWholesaleMarkup = formattedBox("txtWholesaleMarkup", formats::Rate);
    txtRetailMarkup = formattedBox("txtRetailMarkup", formats::Rate);
    txtDistributorMarkup->setProperty("caption", QStringLiteral("Distributor Markup"));
    txtWholesaleMarkup->setProperty("caption", QStringLiteral("Wholesale Markup"));
    txtRetailMarkup->setProperty("caption", QStringLiteral("Retail Markup"));
    cmbLocation = new IdCombo(this);
    cmbLocation->setObjectName(QStringLiteral("cmbLocation"));
    for (QWidget* hidden : std::initializer_list<QWidget*> {txtSalesOrderFooter, txtInvoiceFooter, txtPackingSlipFooter,
                                                            txtAcknowledgementFooter})
        hidden->hide();

    btnSave = new QPushButton(QStringLiteral("Save And Close"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));

    auto* frame = new QGroupBox(QStringLiteral("Company Info"), this);
    auto* grid = new QGridLayout(frame);
    // A caption at (row, column) and its box beside it, spanning that many columns.
    const auto place = [frame, grid](int row, int column, const char* caption, QWidget* box, int span = 1) {
        grid->addWidget(new QLabel(QLatin1String(caption), frame), row, column);
        if (box)
            grid->addWidget(box, row, column + 1, 1, span);
    };
    place(0, 0, "Company", txtCompany, 2);
    place(1, 0, "Address1", txtAddress1, 2);
    place(2, 0, "Address2", txtAddress2, 2);
    place(3, 0, "City", txtCity, 2);
    place(4, 0, "State/Zip", cmbState);
    grid->addWidget(txtZip, 4, 2);
    place(5, 0, "Sales Order Print Qty", txtSalesOrderPrintQty);
    place(6, 0, "Invoice Print Qty", txtInvoicePrintQty);
    place(7, 0, "Packing Slip Print Qty", txtPackingSlipPrintQty);
    place(8, 0, "BOL Print Qty", txtPickTicketPrintQty);

    place(0, 3, "Phone", txtPhone, 2);
    place(1, 3, "Fax", txtFax, 2);
    place(2, 3, "Email", txtEmail, 2);
    place(3, 3, "Website", txtWebsite, 2);
    place(4, 3, "Tax ID", txtTaxID, 2);
    place(5, 3, "Keypress Delay", txtKeyPressDelay);
    place(5, 5, "(Seconds)", nullptr);
    place(8, 3, "Tax Rate", txtTaxRate);
    // The stock location new orders take, and the markups of the item browser's price
    // calculator.
    place(9, 0, "Default Location", cmbLocation, 2);
    place(9, 3, "Distributor Markup", txtDistributorMarkup);
    place(10, 3, "Wholesale Markup", txtWholesaleMarkup);
    place(11, 3, "Retail Markup", txtRetailMarkup);
    txtCompany->setMinimumWidth(twipsToPixelsX(2880));
    txtPhone->setMinimumWidth(twipsToPixelsX(2880));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QList<QWidget*> order = {txtCompany,
                                   txtAddress1,
                                   txtAddress2,
                                   txtCity,
                                   cmbState,
                                   txtZip,
                                   txtPhone,
                                   txtFax,
                                   txtEmail,
                                   txtWebsite,
                                   txtTaxID,
                                   txtKeyPressDelay,
                                   txtSalesOrderPrintQty,
                                   txtInvoicePrintQty,
                                   txtPackingSlipPrintQty,
                                   txtPickTicketPrintQty,
                                   txtTaxRate,
                                   cmbLocation,
                                   txtDistributorMarkup,
                                   txtWholesaleMarkup,
                                   txtRetailMarkup,
                                   btnSave,
                                   btnExit};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QWidget* box : std::initializer_list<QWidget*> {txtCompany, txtAddress1, txtAddress2, txtCity, txtZip, txtPhone,
                                                          txtFax, txtEmail, txtWebsite, txtTaxID})
        setSelectAllOnFocus(box);
    for (QLineEdit* box : {txtKeyPressDelay, txtSalesOrderPrintQty, txtInvoicePrintQty, txtPackingSlipPrintQty,
                           txtPickTicketPrintQty})
        box->installEventFilter(this);

    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    setDefaultButton(btnSave);
    connect(btnSave, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSave_Click(); }); });
    connect(btnExit, &QPushButton::clicked, this, &frmCompanyInfo::btnExit_Click);
}

void frmCompanyInfo::Form_Load()
{
    setFixedBorder();
    moveToTopLeft();

    Hourglass busy;
    QSqlQuery states = db::exec(MainMod::g_Connection, QStringLiteral("SELECT State FROM State ORDER BY State"));
    while (states.next())
        cmbState->AddItem(db::toText(states.value(0)));
    QSqlQuery locations = db::exec(MainMod::g_Connection, QStringLiteral("SELECT ID, Name FROM Location ORDER BY Name"));
    while (locations.next())
        cmbLocation->AddItem(db::toText(locations.value(1)), db::toId(locations.value(0)));
    FillForm();
}

void frmCompanyInfo::FillForm()
{
    QSqlQuery q = db::exec(MainMod::g_Connection, QStringLiteral("SELECT %1 FROM Company ORDER BY ID LIMIT 1").arg(kColumns));
    if (!q.next()) {
        for (QLineEdit* box : {txtCompany, txtAddress1, txtAddress2, txtCity, txtZip, static_cast<QLineEdit*>(txtPhone),
                               static_cast<QLineEdit*>(txtFax), txtEmail, txtWebsite, txtTaxID})
            box->clear();
        cmbState->setListIndex(-1);
        cmbLocation->setListIndex(-1);
        for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtDistributorMarkup, txtWholesaleMarkup,
                                                                 txtRetailMarkup, txtTaxRate})
            box->setText(QStringLiteral("0"));
        m_storedLocationId = QVariant();
        return;
    }

    txtCompany->setText(db::toText(q.value(0)));
    txtAddress1->setText(valueText(q.value(1)));
    txtAddress2->setText(valueText(q.value(2)));
    txtCity->setText(valueText(q.value(3)));
    const QString state = valueText(q.value(4));
    if (state.isEmpty() || !cmbState->selectText(state))
        cmbState->setListIndex(-1);
    txtZip->setText(valueText(q.value(5)));
    txtPhone->setText(valueText(q.value(6)));
    txtFax->setText(valueText(q.value(7)));
    txtEmail->setText(valueText(q.value(8)));
    txtWebsite->setText(valueText(q.value(9)));
    txtTaxID->setText(valueText(q.value(10)));
    txtKeyPressDelay->setText(valueText(q.value(11)));
    txtSalesOrderFooter->setText(valueText(q.value(12)));
    txtInvoiceFooter->setText(valueText(q.value(13)));
    txtPackingSlipFooter->setText(valueText(q.value(14)));
    txtAcknowledgementFooter->setText(valueText(q.value(15)));
    txtSalesOrderPrintQty->setText(valueText(q.value(16)));
    txtInvoicePrintQty->setText(valueText(q.value(17)));
    txtPackingSlipPrintQty->setText(valueText(q.value(18)));
    txtPickTicketPrintQty->setText(valueText(q.value(19)));
    // Fractions: a markup or rate that is NULL shows 0, so the box always holds a number.
    const auto fraction = [](const QVariant& v) {
        return v.isNull() || valueText(v).isEmpty() ? QStringLiteral("0") : plainNumber(db::toNumber(v));
    };
    txtDistributorMarkup->setText(fraction(q.value(20)));
    txtWholesaleMarkup->setText(fraction(q.value(21)));
    txtRetailMarkup->setText(fraction(q.value(22)));
    m_storedLocationId = q.value(23).isNull() ? QVariant() : QVariant(db::toId(q.value(23)));
    if (m_storedLocationId.isNull() || !cmbLocation->selectId(m_storedLocationId.toLongLong()))
        cmbLocation->setListIndex(-1);
    txtTaxRate->setText(fraction(q.value(24)));
}

bool frmCompanyInfo::isQuantityBox(const QObject* box) const
{
    return box == txtKeyPressDelay || box == txtSalesOrderPrintQty || box == txtInvoicePrintQty ||
           box == txtPackingSlipPrintQty || box == txtPickTicketPrintQty;
}

bool frmCompanyInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isQuantityBox(watched) && !m_refusing) {
        // Only a move of the focus inside the program counts: not a message box or menu that
        // pops up, nor another application taking the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Checked once the focus has settled in the box it went to, or before the button
            // the mouse moved it to acts.
            m_pendingCheck = static_cast<QLineEdit*>(watched);
            QMetaObject::invokeMethod(this, [this] { runPendingCheck(); }, Qt::QueuedConnection);
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmCompanyInfo::Form_Unload()
{
    m_closed = true;
}

bool frmCompanyInfo::runPendingCheck()
{
    QLineEdit* box = std::exchange(m_pendingCheck, nullptr);
    return box == nullptr || checkOnLeaving(box);
}

bool frmCompanyInfo::checkOnLeaving(QLineEdit* box)
{
    // The focus also leaves the box when the window closes: nothing to check then.
    if (m_closed || m_refusing || numberOrZero(box->text()) >= 1)
        return true;
    refuse(box, box == txtKeyPressDelay ? QStringLiteral("Quantity must be greater than 0.")
                                        : QStringLiteral("Print quantity must be greater than 0."));
    return false;
}

void frmCompanyInfo::refuse(QLineEdit* box, const QString& message)
{
    // While the focus goes back, the box it had moved to is not checked in its turn.
    m_refusing = true;
    MsgBox(message, QStringLiteral("Invalid Entry"), Buttons::Ok, Icon::None);
    box->setFocus();
    m_refusing = false;
}

std::optional<double> frmCompanyInfo::numberOf(QLineEdit* box)
{
    // Read as every number box is ("1,5" is refused, not read as 15); a rate may be typed as a
    // percentage ("8.25%" is 0.0825), as the box shows it.
    const bool rate = box == txtDistributorMarkup || box == txtWholesaleMarkup || box == txtRetailMarkup ||
                      box == txtTaxRate;
    const std::optional<double> value = readNumber(box->text(), rate);
    if (value)
        return value;
    if (box == txtKeyPressDelay)
        refuse(box, QStringLiteral("Quantity must be greater than 0."));
    else if (isQuantityBox(box))
        refuse(box, QStringLiteral("Print quantity must be greater than 0."));
    else
        refuse(box, QStringLiteral("%1 must be a number.").arg(box->property("caption").toString()));
    return std::nullopt;
}

void frmCompanyInfo::btnSave_Click()
{
    // A click moves the focus out of the box first: its check comes before the save, and a
    // refusal stops the save.
    if (!runPendingCheck())
        return;
    if (!CheckPermission(QStringLiteral("Company Info"), Refusal::Save))
        return;
    if (txtCompany->text().isEmpty()) {
        MsgBox(QStringLiteral("Name is Required."), QStringLiteral("Required Fields"), Buttons::Ok, Icon::None);
        return;
    }

    // Every number box must hold a number; no text ever reaches a number column.
    const std::optional<double> delay = numberOf(txtKeyPressDelay);
    if (!delay)
        return;
    QVariantList quantities;
    const QPair<QLineEdit*, const char*> quantityBoxes[] = {{txtSalesOrderPrintQty, "Sales Order Print Qty"},
                                                            {txtInvoicePrintQty, "Invoice Print Qty"},
                                                            {txtPackingSlipPrintQty, "Packing Slip Print Qty"},
                                                            {txtPickTicketPrintQty, "BOL Print Qty"}};
    for (const auto& [box, caption] : quantityBoxes) {
        const std::optional<double> value = numberOf(box);
        if (!value)
            return;
        // The program keeps print quantities as 16-bit whole numbers.
        const std::optional<qint16> whole = toWhole16(*value);
        if (!whole) {
            refuse(box, QStringLiteral("%1 is out of range: it must lie between -32,768 and 32,767.").arg(QLatin1String(caption)));
            return;
        }
        quantities << QVariant(qint64(*whole));
    }
    QVariantList fractions;
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtDistributorMarkup, txtWholesaleMarkup,
                                                             txtRetailMarkup, txtTaxRate}) {
        const std::optional<double> value = numberOf(box);
        if (!value)
            return;
        fractions << *value;
    }
    QVariant location;
    if (cmbLocation->ListIndex() >= 0)
        location = cmbLocation->CurrentId();
    else
        location = m_storedLocationId.isNull() ? QVariant(qint64(0)) : m_storedLocationId;

    // Every column, in the order the table lists them; texts exactly as their boxes hold them.
    // An empty text, never NULL.
    const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    const QVariantList values = {txtCompany->text(),
                                 txtAddress1->text(),
                                 txtAddress2->text(),
                                 txtCity->text(),
                                 text(cmbState->Text()),
                                 txtZip->text(),
                                 txtPhone->text(),
                                 txtFax->text(),
                                 txtEmail->text(),
                                 txtWebsite->text(),
                                 txtTaxID->text(),
                                 *delay,
                                 txtSalesOrderFooter->text(),
                                 txtInvoiceFooter->text(),
                                 txtPackingSlipFooter->text(),
                                 txtAcknowledgementFooter->text(),
                                 quantities[0],
                                 quantities[1],
                                 quantities[2],
                                 quantities[3],
                                 fractions[0],
                                 fractions[1],
                                 fractions[2],
                                 location,
                                 fractions[3]};

    const QSqlDatabase& conn = MainMod::g_Connection;
    db::Transaction transaction(conn, db::Transaction::Lock::Immediate);
    if (db::exists(conn, QStringLiteral("SELECT 1 FROM Company"))) {
        QStringList assignments;
        for (const QString& column : kColumns.split(QStringLiteral(", ")))
            assignments << column + QStringLiteral(" = ?");
        db::exec(conn,
                 QStringLiteral("UPDATE Company SET %1 WHERE %2").arg(assignments.join(QStringLiteral(", ")),
                                                                      kFirstRow),
                 values);
    } else {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        db::exec(conn, QStringLiteral("INSERT INTO Company (%1) VALUES (%2)").arg(kColumns, marks.join(u',')), values);
    }
    transaction.commit();

    Unload();
    MainMod::LoadCompanySettings();
}

void frmCompanyInfo::btnExit_Click()
{
    Unload();
}

}  // namespace shell
