#pragma once
// A replaceable hook: one function held for the whole program, which a later area or a test
// sets and the caller reaches through (a window opening a window of a later area, a printer or
// file dialog that tests replace). It is made on first use, so it may be set while the
// program's files are still being initialised. Each hook names a tag type of its own.
#include <utility>

namespace shell {

template <class Tag, class F>
struct Hook {
    // The function held; empty until set.
    static F& current()
    {
        static F held;
        return held;
    }
    // Sets the function and answers the one it replaces (so that a test can put it back).
    static F replace(F next) { return std::exchange(current(), std::move(next)); }
};

}  // namespace shell
