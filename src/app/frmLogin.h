#pragma once
// The sign-in window and the look-up behind it.
#include "toolkit/ChildWindow.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// The user a sign-in found: the columns the login reads from the "User" row.
struct LoginUser {
    qint64 id = 0;
    QString type;
    QString userName;  // as stored, not as typed
    // Sales order, invoice, packing slip and pick ticket copies; invalid when the user has none.
    std::array<QVariant, 4> printQty;
};

// Looks the user up by name (blanks around both texts removed, the name compared the
// database's way) among users that are not inactive, and verifies the password against one
// row: of several rows sharing the name and holding a password, the one whose name is exactly
// the text typed, else the first by ID. A row still holding its password in clear is accepted when it matches and
// then gets the hash in its place. Every refusal costs one hash verification.
std::optional<LoginUser> FindLoginUser(const QSqlDatabase& database, const QString& userName,
                                       const QString& password);

// Makes the user the signed-in user: ID, type, user name, and each print quantity the user
// has of their own (the others keep the values in force).
void ApplyLogin(const LoginUser& user);

class frmLogin : public toolkit::ChildWindow {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    void btnLogin_Click();
    void btnCancel_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();
    QPoint m_placed;

    QLabel* lblUsername;
    QLineEdit* txtUsername;
    QLabel* Label1;
    QLineEdit* txtPassword;
    QPushButton* btnLogin;
    QPushButton* btnCancel;
};

}  // namespace app
