#pragma once
// Every message box of the system goes through MsgBox, so tests can record each message and
// give the answer (setMsgBoxHandler).
#include <QString>
#include <functional>

namespace shell {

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

// Asks the permission; when refused shows the refusal and answers false.
bool CheckPermission(const QString& permissionName, Refusal refusal);

}  // namespace shell
