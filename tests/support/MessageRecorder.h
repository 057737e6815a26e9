#pragma once
// Replaces the message box for the life of a test: records every message and gives scripted
// answers (the first button of the box when none is scripted).
#include "toolkit/MessageBox.h"

#include <QList>
#include <QString>

namespace testsupport {

struct RecordedMessage {
    QString text;
    QString title;
    toolkit::Buttons buttons;
    toolkit::Icon icon;
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The answer to the next message box; several calls queue answers in order.
    void answerNext(toolkit::Answer answer) { m_answers << answer; }

    const QList<RecordedMessage>& messages() const { return m_messages; }
    int count() const { return m_messages.size(); }
    bool empty() const { return m_messages.isEmpty(); }
    const RecordedMessage& last() const { return m_messages.last(); }
    bool contains(const QString& text) const;
    void clear() { m_messages.clear(); }

private:
    QList<RecordedMessage> m_messages;
    QList<toolkit::Answer> m_answers;
    toolkit::MsgBoxHandler m_previous;
};

}  // namespace testsupport
