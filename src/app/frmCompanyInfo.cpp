#include "app/frmCompanyInfo.h"

#include "app/Company.h"
#include "db/Database.h"
#include "parties/AddressControls.h"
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

frmCompanyInfo::frmCompanyInfo(QWidget* parent)
    : toolkit::RecordWindow({.caption = QStringLiteral("Setup"),
                    .permission = QStringLiteral("Company Info"),
                    .required = QStringLiteral("Name is Required.")},
                   parent)
{
    using text::formats::Phone;
    using text::formats::Rate;
    // Each control attached to its field of the company's description (app::companyFields), by
    // which the checks of a save name the box. The lists have no type-ahead; only the address
    // and contact boxes select their text on entry. A number box that is empty holds no number.
    m_form.describe(app::companyFields());
    m_form.setSelectAll(false);
    m_form.setNumberReading({.empty = toolkit::NumberReading::Empty::Refused, .icon = toolkit::Icon::None});

    auto* frame = new QGroupBox(QStringLiteral("Company Info"), this);
    auto* grid = new QGridLayout(frame);
    // Each caption in the column before its box; the boxes of the left half from column 1, of
    // the right half from column 4; the address as described once (parties::addressControls).
    // The markups are those of the item browser's price calculator; the default location is
    // the stock location new orders take. The plain text boxes stop typing at their columns'
    // widths, the phone and fax boxes never did; the number boxes, whose columns have none, cut
    // what they hold, also a text read from the table, at 50 characters.
    const toolkit::ControlTable& address = parties::addressControls();
    const auto number = [](const char* caption, QLineEdit*& box, const char* name, const char* column) {
        return toolkit::textBox(caption, box, name).column(column).whenMade([](QWidget* made) {
            static_cast<QLineEdit*>(made)->setMaxLength(50);
        });
    };
    const auto quantity = [&number](const char* caption, QLineEdit*& box, const char* name, const char* column) {
        return number(caption, box, name, column).belowRangeRefusedAs(MainMod::kPrintQuantityRefusal);
    };
    m_form.addRows(grid, {
        toolkit::textBox("Company", txtCompany, "txtCompany").at(0, 1, 1, 2).required().selectingAll(true).wide(2880).column("Name"),
        address.field("Address1", txtAddress1).captioned("Address1").at(1, 1, 1, 2).selectingAll(true),
        address.field("Address2", txtAddress2).captioned("Address2").at(2, 1, 1, 2).selectingAll(true),
        address.field("City", txtCity).at(3, 1, 1, 2).selectingAll(true),
        address.field("State", cmbState).captioned("State/Zip").at(4, 1).withoutTypeAhead(),
        address.field("Zip", txtZip).captioned(nullptr).at(4, 2).selectingAll(true),
        toolkit::formattedBox("Phone", txtPhone, "txtPhone", Phone).at(0, 4, 1, 2).selectingAll(true).wide(2880).column("Phone")
            .withoutTypingLimit(),
        toolkit::formattedBox("Fax", txtFax, "txtFax", Phone).at(1, 4, 1, 2).selectingAll(true).column("Fax").withoutTypingLimit(),
        toolkit::textBox("Email", txtEmail, "txtEmail").at(2, 4, 1, 2).selectingAll(true).column("Email"),
        toolkit::textBox("Website", txtWebsite, "txtWebsite").at(3, 4, 1, 2).selectingAll(true).column("Website"),
        toolkit::textBox("Tax ID", txtTaxID, "txtTaxID").at(4, 4, 1, 2).selectingAll(true).column("TaxID"),
        number("Keypress Delay", txtKeyPressDelay, "txtKeyPressDelay", "KeyPressDelay").at(5, 4),
        quantity("Sales Order Print Qty", txtSalesOrderPrintQty, "txtSalesOrderPrintQty", "SalesOrderPrintQty").at(5, 1),
        quantity("Invoice Print Qty", txtInvoicePrintQty, "txtInvoicePrintQty", "InvoicePrintQty").at(6, 1),
        quantity("Packing Slip Print Qty", txtPackingSlipPrintQty, "txtPackingSlipPrintQty", "PackingSlipPrintQty").at(7, 1),
        quantity("BOL Print Qty", txtPickTicketPrintQty, "txtPickTicketPrintQty", "PickTicketPrintQty").at(8, 1),
        toolkit::formattedBox("Tax Rate", txtTaxRate, "txtTaxRate", Rate).at(8, 4).column("TaxRate"),
        toolkit::listBox("Default Location", cmbLocation, "cmbLocation").at(9, 1, 1, 2).withoutTypeAhead().column("DefaultLocationID"),
        toolkit::formattedBox("Distributor Markup", txtDistributorMarkup, "txtDistributorMarkup", Rate)
            .at(9, 4).column("DistributorMarkup"),
        toolkit::formattedBox("Wholesale Markup", txtWholesaleMarkup, "txtWholesaleMarkup", Rate).at(10, 4).column("WholesaleMarkup"),
        toolkit::formattedBox("Retail Markup", txtRetailMarkup, "txtRetailMarkup", Rate).at(11, 4).column("RetailMarkup"),
    });
    grid->addWidget(new QLabel(QStringLiteral("(Seconds)"), frame), 5, 5);

    // Carried and saved, never shown: the footers, which no document prints. Each box cuts what
    // it is given at its column's width, since the user could not shorten a footer the save
    // refused.
    const auto footer = [](QLineEdit*& box, const char* name, const char* column) {
        return toolkit::textBox(nullptr, box, name).column(column).withoutTypingLimit().whenMade([column](QWidget* made) {
            auto* carried = static_cast<QLineEdit*>(made);
            toolkit::setCarriedLimit(carried, toolkit::textColumnWidth(QStringLiteral("Company"), QLatin1String(column)));
            carried->hide();
        });
    };
    m_form.make({footer(txtSalesOrderFooter, "txtSalesOrderFooter", "SalesOrderFooter"),
                 footer(txtInvoiceFooter, "txtInvoiceFooter", "InvoiceFooter"),
                 footer(txtPackingSlipFooter, "txtPackingSlipFooter", "PackingSlipFooter"),
                 footer(txtAcknowledgementFooter, "txtAcknowledgementFooter", "AcknowledgementFooter")});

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
    // No row yet: every box empty, the markups and the tax rate "0".
    m_form.show(app::loadCompany(MainMod::g_Connection).value_or(app::Company {}));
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
    // Every number box must hold a number its column takes, read as every number box is ("1,5"
    // is refused, not read as 15): a print quantity a whole number of 1 or more (below 1 with
    // its own message), a rate a fraction, which may be typed as a percentage ("8.25%" is
    // 0.0825, as the box shows it). No text ever reaches a number column. Then the texts
    // against their columns (a NUL or half of a surrogate pair refused too) before the writer
    // lock is taken.
    app::Company company = shownRecord<app::Company>();
    m_refusing = true;
    const bool numbersRead = m_form.readNumbers(company);
    m_refusing = false;
    if (!numbersRead || !widthsFit(app::companyFields(), company))
        return toolkit::Saved::Refused;
    app::saveCompany(MainMod::g_Connection, company);
    return toolkit::Saved::Written;
}

void frmCompanyInfo::afterSave()
{
    Unload();
    MainMod::LoadCompanySettings();
}

}  // namespace app
