#include "parties/frmTermsEntry.h"

#include "parties/Customers.h"
#include "parties/EntryMessages.h"
#include "parties/Terms.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const QString kZero = QStringLiteral("0");

// A discount box counts as zero when it is empty or holds exactly "0"; any other text (also
// "0.0" or "00") counts as a given discount.
bool discountGiven(const QString& text)
{
    return !text.isEmpty() && text != kZero;
}

}  // namespace

frmTermsEntry::frmTermsEntry()
{
    setWindowTitle(QStringLiteral("Terms Entry/Edit"));

    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto textBox = [this, &named](const char* name, int limit) {
        auto* box = new QLineEdit(this);
        named(box, name);
        if (limit > 0)
            shell::setTypingLimit(box, limit);
        return box;
    };
    const auto button = [this, &named](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };

    cmbName = new shell::IdCombo(this);
    named(cmbName, "cmbName");
    lblID = new QLabel(this);
    named(lblID, "lblID");
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblID->setMinimumWidth(shell::twipsToPixelsX(1200));
    txtName = textBox("txtName", 0);
    txtDescription = textBox("txtDescription", 255);
    txtDueDays = textBox("txtDueDays", 50);
    txtDiscountDays = textBox("txtDiscountDays", 50);
    txtDiscountPercent = textBox("txtDiscountPercent", 50);
    m_numberBoxes = {txtDueDays, txtDiscountDays, txtDiscountPercent};
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    // ---- Layout: the selector, the frame with one field under another, the buttons ----
    auto* frame = new QGroupBox(QStringLiteral("Terms Information"), this);
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("ID"), lblID);
    form->addRow(QStringLiteral("Name"), txtName);
    form->addRow(QStringLiteral("Description"), txtDescription);
    form->addRow(QStringLiteral("Due (Days)"), txtDueDays);
    form->addRow(QStringLiteral("Discount (Days)"), txtDiscountDays);
    form->addRow(QStringLiteral("Discount (%)"), txtDiscountPercent);
    for (QLineEdit* wide : {txtName, txtDescription})
        wide->setMinimumWidth(shell::twipsToPixelsX(3600));
    for (QLineEdit* number : std::as_const(m_numberBoxes))
        number->setMaximumWidth(shell::twipsToPixelsX(1200));

    auto* selector = new QHBoxLayout;
    selector->addWidget(new QLabel(QStringLiteral("Select Term:"), this));
    selector->addWidget(cmbName, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    shell::setTabOrder({cmbName, txtName, txtDescription, txtDueDays, txtDiscountDays, txtDiscountPercent, btnNew,
                        btnSave, btnExit});
    setDefaultButton(btnSave);

    // ---- Events ----
    MainMod::attachTypeAhead(cmbName);
    for (QLineEdit* number : std::as_const(m_numberBoxes)) {
        shell::setSelectAllOnFocus(number);
        number->installEventFilter(this);
    }
    connect(cmbName, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbName_Click(); }); });
    const auto onClick = [this](QPushButton* b, void (frmTermsEntry::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnNew, &frmTermsEntry::btnNew_Click);
    onClick(btnSave, &frmTermsEntry::btnSave_Click);
    onClick(btnExit, &frmTermsEntry::btnExit_Click);
}

// ---- Opening ----

void frmTermsEntry::Form_Load()
{
    for (QLineEdit* number : std::as_const(m_numberBoxes))
        number->setText(kZero);
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        BindTerms();
    });
    setFixedBorder();
    moveToTopLeft();
    cmbName->setFocus();
}

void frmTermsEntry::BindTerms()
{
    shell::fillList(cmbName, parties::termsList(MainMod::g_Connection));
}

// ---- Loading a term, New ----

void frmTermsEntry::cmbName_Click()
{
    FillForm();
}

void frmTermsEntry::FillForm()
{
    if (cmbName->Text().isEmpty())
        return;
    const std::optional<parties::Term> found = parties::loadTerm(MainMod::g_Connection, cmbName->CurrentId());
    if (!found) {
        ClearForm();
        return;
    }
    const parties::Term& t = *found;
    lblID->setText(QString::number(t.id));
    txtName->setText(t.name);
    txtDescription->setText(t.description);
    txtDueDays->setText(t.dueDays ? QString::number(*t.dueDays) : QString());
    txtDiscountDays->setText(QString::number(t.discountDays));
    txtDiscountPercent->setText(shell::plainNumber(t.discount));
}

void frmTermsEntry::ClearForm()
{
    lblID->clear();
    txtName->clear();
    txtDescription->clear();
    for (QLineEdit* number : std::as_const(m_numberBoxes))
        number->setText(kZero);
}

void frmTermsEntry::btnNew_Click()
{
    ClearForm();
    cmbName->setListIndex(-1);
    txtName->setFocus();
}

// ---- The number boxes ----

bool frmTermsEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the program counts, not a message box or another
        // program taking it for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            for (QLineEdit* number : std::as_const(m_numberBoxes))
                if (watched == number)
                    txtNumber_LostFocus(number);
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmTermsEntry::txtNumber_LostFocus(QLineEdit* box)
{
    if (!shell::readsAsNumber(box->text()))
        box->setText(kZero);
}

// ---- Save, Exit ----

void frmTermsEntry::btnSave_Click()
{
    if (!shell::CheckPermission(QStringLiteral("Terms Entry"), shell::Refusal::Save))
        return;
    if (txtName->text().isEmpty() || txtDueDays->text().isEmpty()) {
        shell::MsgBox(QStringLiteral("Term Name and DueDays are Required Fields."), QStringLiteral("Required Fields"));
        return;
    }
    const bool daysGiven = discountGiven(txtDiscountDays->text());
    const bool percentGiven = discountGiven(txtDiscountPercent->text());
    if (percentGiven && !daysGiven) {
        shell::MsgBox(QStringLiteral("Discount(Days) is required if Discount(%) is selected."),
                      QStringLiteral("Required Fields"));
        return;
    }
    if (daysGiven && !percentGiven) {
        shell::MsgBox(QStringLiteral("Discount(%) is required if Discount(Days) is selected."),
                      QStringLiteral("Required Fields"));
        return;
    }

    // The texts reach the number columns as numbers only: a box still holding text that is no
    // number (Enter saves without the box losing the focus) is refused, and so are a day count
    // with a fraction and a number its column cannot hold. An empty discount box stores 0.
    const auto invalid = [](const QString& text) {
        shell::MsgBox(text, QStringLiteral("Invalid Entry"), shell::Buttons::Ok, shell::Icon::Exclamation);
    };
    struct Number {
        QLineEdit* box;
        const char* label;
        const char* column;
        bool days;
        double value = 0.0;
    };
    Number numbers[] = {{txtDueDays, "Due (Days)", "DueDays", true},
                        {txtDiscountDays, "Discount (Days)", "DiscountDays", true},
                        {txtDiscountPercent, "Discount (%)", "Discount", false}};
    for (Number& n : numbers) {
        if (n.box->text().isEmpty())
            continue;
        const std::optional<double> read = shell::readNumber(n.box->text());
        if (!read) {
            invalid(QStringLiteral("%1 must be a number.").arg(QLatin1String(n.label)));
            n.box->setFocus();
            return;
        }
        if (n.days && std::isfinite(*read) && *read != std::floor(*read)) {
            invalid(QStringLiteral("%1 must be a whole number of days.").arg(QLatin1String(n.label)));
            n.box->setFocus();
            return;
        }
        n.value = *read;
    }
    for (const Number& n : numbers) {
        const QString column = QLatin1String(n.column);
        if (!shell::CheckNumbers(QStringLiteral("Term"), {{column, n.value}}, {{column, QLatin1String(n.label)}})) {
            n.box->setFocus();
            return;
        }
    }

    parties::Term t;
    t.id = lblID->text().toLongLong();
    t.name = txtName->text();
    t.description = txtDescription->text();
    t.dueDays = static_cast<qint64>(numbers[0].value);
    t.discountDays = static_cast<qint64>(numbers[1].value);
    t.discount = numbers[2].value;
    if (!shell::CheckWidths(QStringLiteral("Term"),
                            {{QStringLiteral("Name"), t.name.trimmed()}, {QStringLiteral("Description"), t.description}}))
        return;

    if (parties::saveTerm(MainMod::g_Connection, t) == parties::SaveResult::Missing) {
        lblID->clear();
        BindTerms();
        parties::ShowDeletedElsewhere(QStringLiteral("term"));
        return;
    }
    ClearForm();
    BindTerms();
    cmbName->setFocus();
}

void frmTermsEntry::btnExit_Click()
{
    Unload();
}
