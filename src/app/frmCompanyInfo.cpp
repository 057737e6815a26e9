#include "app/frmCompanyInfo.h"

#include "db/Database.h"
#include "parties/Address.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "session/MainMod.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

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

namespace app {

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

frmCompanyInfo::frmCompanyInfo(QWidget* parent)
    : toolkit::RecordWindow({.caption = QStringLiteral("Setup"),
                    .permission = QStringLiteral("Company Info"),
                    .required = QStringLiteral("Name is Required.")},
                   parent)
{
    using text::formats::Phone;
    using text::formats::Rate;
    // The lists have no type-ahead; only the address and contact boxes select their text on entry.
    m_form.setSelectAll(false);

    auto* frame = new QGroupBox(QStringLiteral("Company Info"), this);
    auto* grid = new QGridLayout(frame);
    // Each caption in the column before its box; the boxes of the left half from column 1, of
    // the right half from column 4. Each names its column of Company, by which the checks of a
    // save name the box; the address as described once (parties::addressFields). The markups
    // are those of the item browser's price calculator; the default location is the stock
    // location new orders take.
    const toolkit::RecordFields<parties::Address>& address = parties::addressFields();
    m_form.addRows(grid, {
        toolkit::textBox("Company", txtCompany, "txtCompany").at(0, 1, 1, 2).required().selectingAll(true).wide(2880).column("Name"),
        address.field("Address1", txtAddress1).captioned("Address1").at(1, 1, 1, 2).selectingAll(true),
        address.field("Address2", txtAddress2).captioned("Address2").at(2, 1, 1, 2).selectingAll(true),
        address.field("City", txtCity).at(3, 1, 1, 2).selectingAll(true),
        address.field("State", cmbState).captioned("State/Zip").at(4, 1).withoutTypeAhead(),
        address.field("Zip", txtZip).captioned(nullptr).at(4, 2).selectingAll(true),
        toolkit::formattedBox("Phone", txtPhone, "txtPhone", Phone).at(0, 4, 1, 2).selectingAll(true).wide(2880).column("Phone"),
        toolkit::formattedBox("Fax", txtFax, "txtFax", Phone).at(1, 4, 1, 2).selectingAll(true).column("Fax"),
        toolkit::textBox("Email", txtEmail, "txtEmail").at(2, 4, 1, 2).selectingAll(true).column("Email"),
        toolkit::textBox("Website", txtWebsite, "txtWebsite").at(3, 4, 1, 2).selectingAll(true).column("Website"),
        toolkit::textBox("Tax ID", txtTaxID, "txtTaxID").at(4, 4, 1, 2).selectingAll(true).column("TaxID"),
        toolkit::textBox("Keypress Delay", txtKeyPressDelay, "txtKeyPressDelay").at(5, 4).column("KeyPressDelay"),
        toolkit::textBox("Sales Order Print Qty", txtSalesOrderPrintQty, "txtSalesOrderPrintQty").at(5, 1).column("SalesOrderPrintQty"),
        toolkit::textBox("Invoice Print Qty", txtInvoicePrintQty, "txtInvoicePrintQty").at(6, 1).column("InvoicePrintQty"),
        toolkit::textBox("Packing Slip Print Qty", txtPackingSlipPrintQty, "txtPackingSlipPrintQty")
            .at(7, 1).column("PackingSlipPrintQty"),
        toolkit::textBox("BOL Print Qty", txtPickTicketPrintQty, "txtPickTicketPrintQty").at(8, 1).column("PickTicketPrintQty"),
        toolkit::formattedBox("Tax Rate", txtTaxRate, "txtTaxRate", Rate).at(8, 4).column("TaxRate"),
        toolkit::listBox("Default Location", cmbLocation, "cmbLocation").at(9, 1, 1, 2).withoutTypeAhead().column("DefaultLocationID"),
        toolkit::formattedBox("Distributor Markup", txtDistributorMarkup, "txtDistributorMarkup", Rate)
            .at(9, 4).column("DistributorMarkup"),
        toolkit::formattedBox("Wholesale Markup", txtWholesaleMarkup, "txtWholesaleMarkup", Rate).at(10, 4).column("WholesaleMarkup"),
        toolkit::formattedBox("Retail Markup", txtRetailMarkup, "txtRetailMarkup", Rate).at(11, 4).column("RetailMarkup"),
    });
    grid->addWidget(new QLabel(QStringLiteral("(Seconds)"), frame), 5, 5);
    // The plain text boxes stop typing at their columns' widths; the number boxes, whose
    // columns have none, cut what they hold, also a text read from the table, at 50 characters.
    for (QLineEdit* box : {txtCompany, txtAddress1, txtAddress2, txtCity, txtZip, txtEmail, txtWebsite, txtTaxID})
        toolkit::setColumnTypingLimit(box, QStringLiteral("Company"), m_form.column(box));
    for (QLineEdit* box : {txtKeyPressDelay, txtSalesOrderPrintQty, txtInvoicePrintQty, txtPackingSlipPrintQty,
                           txtPickTicketPrintQty})
        box->setMaxLength(50);

    // Carried and saved, never shown: the footers, which no document prints. Each box (named
    // txt and its column) cuts what it is given at its column's width, since the user could not
    // shorten a footer the save refused.
    for (const auto& [footer, name] : {std::pair {&txtSalesOrderFooter, "txtSalesOrderFooter"},
                                       std::pair {&txtInvoiceFooter, "txtInvoiceFooter"},
                                       std::pair {&txtPackingSlipFooter, "txtPackingSlipFooter"},
                                       std::pair {&txtAcknowledgementFooter, "txtAcknowledgementFooter"}}) {
        *footer = toolkit::namedControl<QLineEdit>(this, name);
        toolkit::setCarriedLimit(*footer, toolkit::textColumnWidth(QStringLiteral("Company"), QLatin1String(name).sliced(3)));
        (*footer)->hide();
    }

    arrange({frame, m_form.row({saveButton("Save And Close"), exitButton()}, Qt::AlignHCenter)});

    for (QLineEdit* box : {txtKeyPressDelay, txtSalesOrderPrintQty, txtInvoicePrintQty, txtPackingSlipPrintQty,
                           txtPickTicketPrintQty})
        box->installEventFilter(this);
    setDefaultButton(btnSave);
}

void frmCompanyInfo::Form_Load()
{
    setFixedBorder();
    moveToTopLeft();

    toolkit::Hourglass busy;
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
    txtAddress1->setText(text::valueText(q.value(1)));
    txtAddress2->setText(text::valueText(q.value(2)));
    txtCity->setText(text::valueText(q.value(3)));
    const QString state = text::valueText(q.value(4));
    if (state.isEmpty() || !cmbState->selectText(state))
        cmbState->setListIndex(-1);
    txtZip->setText(text::valueText(q.value(5)));
    txtPhone->setText(text::valueText(q.value(6)));
    txtFax->setText(text::valueText(q.value(7)));
    txtEmail->setText(text::valueText(q.value(8)));
    txtWebsite->setText(text::valueText(q.value(9)));
    txtTaxID->setText(text::valueText(q.value(10)));
    txtKeyPressDelay->setText(text::valueText(q.value(11)));
    txtSalesOrderFooter->setText(text::valueText(q.value(12)));
    txtInvoiceFooter->setText(text::valueText(q.value(13)));
    txtPackingSlipFooter->setText(text::valueText(q.value(14)));
    txtAcknowledgementFooter->setText(text::valueText(q.value(15)));
    txtSalesOrderPrintQty->setText(text::valueText(q.value(16)));
    txtInvoicePrintQty->setText(text::valueText(q.value(17)));
    txtPackingSlipPrintQty->setText(text::valueText(q.value(18)));
    txtPickTicketPrintQty->setText(text::valueText(q.value(19)));
    // Fractions: a markup or rate that is NULL shows 0, so the box always holds a number.
    const auto fraction = [](const QVariant& v) {
        return v.isNull() || text::valueText(v).isEmpty() ? QStringLiteral("0") : text::plainNumber(db::toNumber(v));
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
    return toolkit::ChildWindow::eventFilter(watched, event);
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
    if (m_closed || m_refusing)
        return true;
    const std::optional<double> value = text::readNumber(box->text());
    if (value && *value >= 1)
        return true;
    // A text that is no number is told so, as in every number box; a number below 1 gets the
    // box's own message.
    if (!value)
        refuse(box, QStringLiteral("%1 must be a number.").arg(m_form.labels().value(m_form.column(box))));
    else
        refuse(box, box == txtKeyPressDelay ? QStringLiteral("Quantity must be greater than 0.") : MainMod::kPrintQuantityRefusal);
    return false;
}

void frmCompanyInfo::refuse(QLineEdit* box, const QString& message)
{
    // While the focus goes back, the box it had moved to is not checked in its turn.
    m_refusing = true;
    toolkit::MsgBox(message, QStringLiteral("Invalid Entry"), toolkit::Buttons::Ok, toolkit::Icon::None);
    box->setFocus();
    m_refusing = false;
}

std::optional<double> frmCompanyInfo::numberOf(QLineEdit* box)
{
    // Read as every number box is ("1,5" is refused, not read as 15), then against its column:
    // a print quantity is a whole number of 1 or more, a rate a fraction (which may be typed as
    // a percentage, "8.25%" is 0.0825, as the box shows it), the delay a number the column
    // holds. A text that is no number is refused with "... must be a number.", as in every
    // number box; a print quantity below 1 with its own message.
    const QString column = m_form.column(box);
    const bool quantity = isQuantityBox(box) && box != txtKeyPressDelay;
    m_refusing = true;
    const std::optional<double> value =
        toolkit::CheckedNumber(box, QStringLiteral("Company"), column, m_form.labels().value(column),
                               quantity && text::readsAsNumber(box->text()) ? MainMod::kPrintQuantityRefusal : QString(),
                               toolkit::Icon::None);
    m_refusing = false;
    return value;
}

void frmCompanyInfo::btnSave_Click()
{
    // A click moves the focus out of the box first: its check comes before the save, and a
    // refusal stops the save.
    if (!runPendingCheck())
        return;
    toolkit::RecordWindow::btnSave_Click();
}

toolkit::Saved frmCompanyInfo::saveRecord()
{
    // Every number box must hold a number; no text ever reaches a number column.
    const std::optional<double> delay = numberOf(txtKeyPressDelay);
    if (!delay)
        return toolkit::Saved::Refused;
    QVariantList quantities;
    for (QLineEdit* box : {txtSalesOrderPrintQty, txtInvoicePrintQty, txtPackingSlipPrintQty, txtPickTicketPrintQty}) {
        const std::optional<double> value = numberOf(box);
        if (!value)
            return toolkit::Saved::Refused;
        quantities << QVariant(qint64(*value));
    }
    QVariantList fractions;
    for (QLineEdit* box : std::initializer_list<QLineEdit*> {txtDistributorMarkup, txtWholesaleMarkup,
                                                             txtRetailMarkup, txtTaxRate}) {
        const std::optional<double> value = numberOf(box);
        if (!value)
            return toolkit::Saved::Refused;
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

    // The texts against their columns (a NUL or half of a surrogate pair refused too) before the
    // writer lock is taken.
    QList<schema::FieldValue> texts;
    const QStringList columns = kColumns.split(QStringLiteral(", "));
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (values.at(i).typeId() == QMetaType::QString)
            texts.append({columns.at(i), values.at(i).toString()});
    if (!toolkit::CheckWidths(QStringLiteral("Company"), texts, m_form.labels()))
        return toolkit::Saved::Refused;

    const QSqlDatabase& conn = MainMod::g_Connection;
    db::Transaction transaction(conn, db::Transaction::Lock::Immediate);
    if (db::exists(conn, QStringLiteral("SELECT 1 FROM Company"))) {
        QStringList assignments;
        for (const QString& column : columns)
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
    return toolkit::Saved::Written;
}

void frmCompanyInfo::afterSave()
{
    Unload();
    MainMod::LoadCompanySettings();
}

}  // namespace app
