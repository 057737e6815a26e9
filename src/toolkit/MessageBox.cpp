/*
 * Puts messages to the user and turns refused permissions and thrown exceptions into such
 * messages. They all go through MsgBox, which asks the installed handler if there is one and
 * otherwise opens a modal Qt box. Button clicks connected here run through RunGuarded, so a
 * failing action ends in an error message. The handler is one function shared by the whole
 * program.
 */
#include "toolkit/MessageBox.h"

#include "session/MainMod.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace toolkit {

namespace {

// Made on first use, so it is ready even for a call during static initialization; the reference
// lets setMsgBoxHandler replace it in place.
MsgBoxHandler& handler()
{
    static MsgBoxHandler h;
    return h;
}

Answer showReal(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(title);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    // Ok arrives here, as does a result not listed above; a yes/no question then counts as No, so
    // its caller never gets an Ok it did not offer.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

}  // namespace

Answer MsgBox(const QString& text, const QString& title, Buttons buttons, Icon icon)
{
    if (handler())
        return handler()(text, title, buttons, icon);
    return showReal(text, title, buttons, icon);
}

// Hands back the previous handler so that a caller can restore it later; an empty function brings
// the real box back.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler h)
{
    MsgBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QString refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::Screen: return QStringLiteral("You do not have permission to view this screen.");
    case Refusal::ViewReport: return QStringLiteral("You do not have permission to view this report.");
    case Refusal::RunReport: return QStringLiteral("You do not have permission to run this report.");
    case Refusal::Save: return QStringLiteral("You do not have permission to save this record.");
    case Refusal::Operation: return QStringLiteral("You do not have permission to perform this operation.");
    }
    return {};
}

void ShowRefusal(Refusal refusal)
{
    MsgBox(refusalText(refusal), QStringLiteral("Invalid Permission"), Buttons::Ok, Icon::Exclamation);
}

// Catches everything the action throws, since an exception must not pass through Qt's event loop.
// False means the action broke off and the user has been told; what it did before that stays done.
bool RunGuarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), QStringLiteral("Error"), Buttons::Ok, Icon::Critical);
    } catch (...) {
        MsgBox(QStringLiteral("The action failed for an unknown reason."), QStringLiteral("Error"), Buttons::Ok,
               Icon::Critical);
    }
    return false;
}

// The connection ends when the button or the context is destroyed, so the context should live no
// longer than what the action captures. A second call for the same button adds an action, it does
// not replace the first.
void onClick(QAbstractButton* button, QObject* context, std::function<void()> action)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [action = std::move(action)] { RunGuarded(action); });
}

// On false the refusal has already been shown, so the caller only has to stop.
bool CheckPermission(const QString& permissionName, Refusal refusal)
{
    if (MainMod::HasPermission(permissionName))
        return true;
    ShowRefusal(refusal);
    return false;
}

}  // namespace toolkit
