#pragma once
// A replaceable call from a window into a window of a later area: the later window (or a test)
// installs the function, the earlier one calls it. Calling an empty hook does nothing.
#include <functional>
#include <utility>

namespace toolkit {

template <class Signature>
class Hook {
public:
    using Function = std::function<Signature>;

    // Installs the function; answers the one it replaces. An empty function removes it.
    Function set(Function function)
    {
        Function previous = std::move(m_function);
        m_function = std::move(function);
        return previous;
    }

    template <class... Args>
    void operator()(Args&&... args) const
    {
        if (m_function)
            m_function(std::forward<Args>(args)...);
    }

    // Whether a function is installed, and the function itself, for a caller that uses what it
    // answers (a dialog's choice, a replaced step).
    explicit operator bool() const { return static_cast<bool>(m_function); }
    const Function& function() const { return m_function; }

private:
    Function m_function;
};

// The hook of a function type named as a std::function (Hook<ShipmentOpener>).
template <class Signature>
class Hook<std::function<Signature>> : public Hook<Signature> {};

}  // namespace toolkit
