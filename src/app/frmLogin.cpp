#include "app/frmLogin.h"

#include "db/Database.h"
#include "toolkit/FormattedEdit.h"
#include "app/MDI.h"
#include "session/MainMod.h"
#include "toolkit/MessageBox.h"
#include "session/Password.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <limits>

namespace app {

namespace {

// A print quantity column's value when it holds one (neither NULL nor empty text).
QVariant ownQuantity(const QVariant& value)
{
    if (value.isNull() || db::toText(value).trimmed().isEmpty())
        return {};
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok)
        return {};
    constexpr qlonglong lowest = std::numeric_limits<qint16>::min();
    constexpr qlonglong highest = std::numeric_limits<qint16>::max();
    return QVariant::fromValue<qint16>(static_cast<qint16>(qBound(lowest, n, highest)));
}

}  // namespace

std::optional<LoginUser> FindLoginUser(const QSqlDatabase& database, const QString& userName,
                                       const QString& password)
{
    const QString name = userName.trimmed();
    const QString typed = password.trimmed();
    // A NULL Inactive fails "<> 1" as an inactive user does.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT ID, Type, Username, Password, SalesOrderPrintQty, InvoicePrintQty, "
                                          "PackingSlipPrintQty, PickTicketPrintQty FROM \"User\" WHERE ") +
                               db::nameEquals(database, QStringLiteral("Username")) +
                               QStringLiteral(" AND Inactive <> 1 ORDER BY ID"),
                           {name});
    // Several rows may share the name (it is compared without case and trailing blanks). One of
    // them is tried, so that every refusal costs one hash and tells nothing of the others: of
    // the rows holding a password (one without can never sign in), the one named exactly as
    // typed, else the first.
    QVariantList row;
    while (q.next()) {
        if (db::toText(q.value(3)).isEmpty())
            continue;
        QString rowName = db::toText(q.value(2));
        while (rowName.endsWith(QLatin1Char(' ')))
            rowName.chop(1);
        if (!row.isEmpty() && rowName != name)
            continue;
        row.clear();
        for (int i = 0; i < 8; ++i)
            row << q.value(i);
        if (rowName == name)
            break;
    }
    bool verified = false;
    const QString stored = row.isEmpty() ? QString() : db::toText(row.at(3));
    if (session::isHash(stored)) {
        verified = session::verify(stored, typed);
    } else if (!row.isEmpty() && session::matchesClear(stored, typed)) {
        // A password kept in clear from before hashing: replace it by its hash now.
        db::exec(database, QStringLiteral("UPDATE \"User\" SET Password = ? WHERE ID = ?"), {session::hash(typed), row.at(0)});
        verified = true;
    } else {
        // No hash to try (no such active user, or a clear password that differs): the refusal
        // costs as much as a wrong password.
        session::verifyNothing(typed);
    }
    if (!verified)
        return std::nullopt;
    LoginUser user;
    user.id = db::toId(row.at(0));
    user.type = db::toText(row.at(1));
    user.userName = db::toText(row.at(2));
    for (int i = 0; i < 4; ++i)
        user.printQty[static_cast<size_t>(i)] = ownQuantity(row.at(4 + i));
    return user;
}

void ApplyLogin(const LoginUser& user)
{
    MainMod::g_UserID = user.id;
    MainMod::g_UserType = user.type;
    MainMod::g_UserName = user.userName;
    qint16* const globals[4] = {&MainMod::g_SalesOrderPrintQty, &MainMod::g_InvoicePrintQty,
                                &MainMod::g_PackingSlipPrintQty, &MainMod::g_PickTicketPrintQty};
    for (size_t i = 0; i < 4; ++i)
        if (user.printQty[i].isValid())
            *globals[i] = user.printQty[i].value<qint16>();
}

frmLogin::frmLogin(QWidget* parent) : toolkit::ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Login"));

    lblUsername = new QLabel(QStringLiteral("Username"), this);
    lblUsername->setObjectName(QStringLiteral("lblUsername"));
    txtUsername = new QLineEdit(this);
    txtUsername->setObjectName(QStringLiteral("txtUsername"));
    Label1 = new QLabel(QStringLiteral("Password"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // One "*" for each character typed, whatever the style's own mask.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    btnLogin = new QPushButton(QStringLiteral("Login"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnCancel = new QPushButton(QStringLiteral("Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* fields = new QGridLayout;
    fields->addWidget(lblUsername, 0, 0);
    fields->addWidget(txtUsername, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(txtPassword, 1, 1);
    txtUsername->setMinimumWidth(toolkit::twipsToPixelsX(2400));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnCancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtUsername, txtPassword);
    setTabOrder(txtPassword, btnLogin);
    setTabOrder(btnLogin, btnCancel);

    // Enter presses Login; no key is bound to Close.
    btnLogin->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    setDefaultButton(btnLogin);

    // txtUsername_GotFocus, txtPassword_GotFocus: the whole text is selected.
    toolkit::setSelectAllOnFocus(txtUsername);
    toolkit::setSelectAllOnFocus(txtPassword);
    connect(btnLogin, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnLogin_Click(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnCancel_Click(); }); });
}

void frmLogin::Form_Load()
{
    setFixedBorder();
    centre();
    // At start-up the main window is still taking its maximised size: follow it until the
    // user moves the window.
    toolkit::mdiArea()->installEventFilter(this);

    txtUsername->clear();
    txtPassword->clear();
    txtUsername->setFocus();
}

void frmLogin::centre()
{
    // Centred on the main window, measured as the main window measures itself.
    QMdiSubWindow* sub = subWindow();
    const QWidget* main = toolkit::mdiArea()->window();
    const int top = (main->frameGeometry().height() - toolkit::twipsToPixelsY(600)) / 2 - sub->height() / 2;
    const int left = main->frameGeometry().width() / 2 - sub->width() / 2;
    m_placed = QPoint(qMax(0, left), qMax(0, top));
    sub->move(m_placed);
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == toolkit::mdiArea() && event->type() == QEvent::Resize && subWindow() && subWindow()->pos() == m_placed)
        centre();
    return toolkit::ChildWindow::eventFilter(watched, event);
}

void frmLogin::btnLogin_Click()
{
    if (txtUsername->text().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("You must enter a username"), QStringLiteral("Invalid Username"), toolkit::Buttons::Ok,
               toolkit::Icon::Exclamation);
        txtUsername->setFocus();
        return;
    }
    if (txtPassword->text().isEmpty()) {
        toolkit::MsgBox(QStringLiteral("You must enter a password"), QStringLiteral("Invalid Password"), toolkit::Buttons::Ok,
               toolkit::Icon::Exclamation);
        txtPassword->setFocus();
        return;
    }

    const std::optional<LoginUser> user =
        FindLoginUser(MainMod::g_Connection, txtUsername->text(), txtPassword->text());
    if (!user) {
        toolkit::MsgBox(QStringLiteral("Your username and/or password is invalid."),
               QStringLiteral("Invalid Username/Password"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
        txtUsername->clear();
        txtPassword->clear();
        txtUsername->setFocus();
        return;
    }

    ApplyLogin(*user);
    txtPassword->clear();
    // Every menu comes alive; the commands check the user's permissions when chosen.
    if (MDI* main = MDI::instance())
        main->setLoggedIn(true);
    Unload();
}

void frmLogin::btnCancel_Click()
{
    MainMod::CloseAndExit();
}

}  // namespace app
