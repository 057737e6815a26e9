#include "support/MessageRecorder.h"

namespace testsupport {

MessageRecorder::MessageRecorder()
{
    m_previous = shell::setMsgBoxHandler(
        [this](const QString& text, const QString& title, shell::Buttons buttons, shell::Icon icon) {
            m_messages << RecordedMessage {text, title, buttons, icon};
            if (!m_answers.isEmpty())
                return m_answers.takeFirst();
            switch (buttons) {
            case shell::Buttons::YesNo:
            case shell::Buttons::YesNoCancel: return shell::Answer::Yes;
            case shell::Buttons::RetryCancel: return shell::Answer::Retry;
            default: return shell::Answer::Ok;
            }
        });
}

MessageRecorder::~MessageRecorder()
{
    shell::setMsgBoxHandler(std::move(m_previous));
}

bool MessageRecorder::contains(const QString& text) const
{
    for (const RecordedMessage& m : m_messages)
        if (m.text == text)
            return true;
    return false;
}

}  // namespace testsupport
