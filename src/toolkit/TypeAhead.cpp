#include "toolkit/TypeAhead.h"

#include "session/MainMod.h"
#include "toolkit/IdCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTime>

namespace toolkit {

namespace {

TypeAheadClock& clockRef()
{
    static TypeAheadClock clock;
    return clock;
}

double now()
{
    if (clockRef())
        return clockRef()();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

// Sends the character keys of one list, and of its popup while it is open, to the type-ahead.
class TypeAheadFilter : public QObject {
public:
    explicit TypeAheadFilter(QComboBox* combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_combo)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Focus keys, and Enter and Escape, which press the window's default and cancel buttons.
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: return QObject::eventFilter(watched, event);
        default: break;
        }
        // Keys that carry no character, and shortcuts, keep their usual meaning.
        if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        for (const QChar c : key->text()) {
            int code = c.unicode();
            ComboTypeAhead(m_combo, code);
        }
        if (m_combo->view()->isVisible())
            m_combo->view()->setCurrentIndex(
                m_combo->model()->index(m_combo->currentIndex(), m_combo->modelColumn(), m_combo->rootModelIndex()));
        return true;
    }

private:
    QPointer<QComboBox> m_combo;
};

}  // namespace

TypeAheadClock setTypeAheadClock(TypeAheadClock clock)
{
    TypeAheadClock old = std::move(clockRef());
    clockRef() = std::move(clock);
    return old;
}

void ComboTypeAhead(QComboBox* combo, int& keyAscii)
{
    MainMod::TypeAheadState& state = MainMod::g_TypeAheadState;
    const QChar key(static_cast<char16_t>(keyAscii));
    const double elapsed = now() - state.LastTime;
    // A negative pause means the clock passed midnight since the last key: a new search too.
    if (state.LastHwnd != combo || elapsed >= MainMod::g_KeyPressDelay || elapsed < 0) {
        state.SearchText = QString(key);
        state.LastHwnd = combo;
    } else {
        state.SearchText += key;
    }

    // Compared as the database compares names, whatever the list.
    const int found = findNameBeginning(combo, state.SearchText);
    if (found >= 0) {
        // Selected as a mouse choice selects it, so the window's handler fills the window.
        combo->setCurrentIndex(found);
        emit combo->activated(found);
        emit combo->textActivated(combo->itemText(found));
    }

    keyAscii = 0;
    state.LastTime = now();
}

void attachTypeAhead(QComboBox* combo)
{
    auto* filter = new TypeAheadFilter(combo);
    combo->installEventFilter(filter);
    combo->view()->installEventFilter(filter);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

}  // namespace toolkit
