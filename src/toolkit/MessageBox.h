#pragma once
// Every message box of the system goes through MsgBox, so tests can record each message and
// give the answer (setMsgBoxHandler).
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QObject;

namespace toolkit {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Shows a message box over the active window and returns the button chosen.
Answer MsgBox(const QString& text, const QString& title, Buttons buttons = Buttons::Ok, Icon icon = Icon::None);

// Replaces the real message box (for tests). An empty handler restores it. Returns the old one.
using MsgBoxHandler = std::function<Answer(const QString& text, const QString& title, Buttons, Icon)>;
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

// The refusals of the permission check, each shown titled "Invalid Permission" with the
// exclamation icon and an OK button.
enum class Refusal {
    Screen,      // "You do not have permission to view this screen."
    ViewReport,  // "You do not have permission to view this report."
    RunReport,   // "You do not have permission to run this report."
    Save,        // "You do not have permission to save this record."
    Operation,   // "You do not have permission to perform this operation."
};
QString refusalText(Refusal refusal);
void ShowRefusal(Refusal refusal);

// Runs a user action. A failure (a database error or any other exception) is reported in a
// message box and the program goes on. Returns false when the action failed.
bool RunGuarded(const std::function<void()>& action);

// A slot that runs the window's handler through RunGuarded (for any signal: connect(grid,
// &FlexGrid::DblClick, this, guarded(this, &frmX::grid_DblClick))).
template <class W>
auto guarded(W* window, void (W::*handler)())
{
    return [window, handler] { RunGuarded([window, handler] { (window->*handler)(); }); };
}

// Runs the action through RunGuarded whenever the button is clicked, while the context lives.
void onClick(QAbstractButton* button, QObject* context, std::function<void()> action);
// The same for a handler of the window (the context).
template <class W>
void onClick(QAbstractButton* button, W* window, void (W::*handler)())
{
    onClick(button, window, std::function<void()>([window, handler] { (window->*handler)(); }));
}
// Each button's click runs its handler of the window.
template <class W>
void onClicks(W* window, std::initializer_list<std::pair<QAbstractButton*, void (W::*)()>> clicks)
{
    for (const auto& [button, handler] : clicks)
        onClick(button, window, handler);
}

// Asks the permission; when refused shows the refusal and answers false.
bool CheckPermission(const QString& permissionName, Refusal refusal);

}  // namespace toolkit
