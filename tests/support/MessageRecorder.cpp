/*
 * Puts a recording handler in place of the message box handler on construction and hands the
 * earlier one back on destruction, so nested recorders must end in reverse order.
 */
#include "support/MessageRecorder.h"

namespace testsupport {

MessageRecorder::MessageRecorder()
{
    m_previous = toolkit::setMsgBoxHandler(
        [this](const QString& text, const QString& title, toolkit::Buttons buttons, toolkit::Icon icon) {
            m_messages << RecordedMessage {text, title, buttons, icon};
            // The message is recorded before this, whichever way the answer is found; queued
            // answers are used up first.
            if (!m_answers.isEmpty())
                return m_answers.takeFirst();
            switch (buttons) {
            case toolkit::Buttons::YesNo:
            case toolkit::Buttons::YesNoCancel: return toolkit::Answer::Yes;
            case toolkit::Buttons::RetryCancel: return toolkit::Answer::Retry;
            default: return toolkit::Answer::Ok;
            }
        });
}

MessageRecorder::~MessageRecorder()
{
    toolkit::setMsgBoxHandler(std::move(m_previous));
}

bool MessageRecorder::contains(const QString& text) const
{
    // Matches the whole text exactly, not a part of it, and ignores the title.
    for (const RecordedMessage& m : m_messages)
        if (m.text == text)
            return true;
    return false;
}

}  // namespace testsupport
