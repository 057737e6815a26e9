#pragma once
// Type-ahead in drop-down lists: each typed character extends a search text, and the first
// entry that begins with it (without regard to case, as the database compares names:
// findNameBeginning) is selected. The search starts afresh
// after a pause of g_KeyPressDelay seconds or when a key arrives in another list. The key
// itself never reaches the list.
#include <QString>

#include <functional>

class QComboBox;

namespace toolkit {

// One key typed into a list. Selects the first entry beginning with the search text, as a
// mouse choice would (currentIndex set, then activated/textActivated), or leaves the
// selection when none does; then sets keyAscii to 0.
void ComboTypeAhead(QComboBox* combo, int& keyAscii);

// Lets every character key typed into the list (or into its open popup) go to
// ComboTypeAhead instead of the list. Tab and Backtab move the focus as usual; Enter and
// Escape go on to the window (its default and cancel buttons).
void attachTypeAhead(QComboBox* combo);

// The clock, in seconds since midnight. Tests replace it; an empty function restores the
// system clock. Returns the previous one.
using TypeAheadClock = std::function<double()>;
TypeAheadClock setTypeAheadClock(TypeAheadClock clock);

}  // namespace toolkit
