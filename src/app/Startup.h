#pragma once
// The program's start, on top of everything: the module's state (session/MainMod.h), the
// main window and the windows that open from start-up.
#include "session/MainMod.h"

namespace MainMod {

// The program's start: reads config.txt, opens the shared connection, loads the company
// settings, refuses a second running copy, shows the main window in the logged-out state and
// opens the login window. A failure is reported in a message box; the answer is then false
// and the program must end. True: the program runs on in the event loop.
bool Main();

// Starts the program: the QApplication, then Main, then the event loop.
int Run(int argc, char** argv);

}  // namespace MainMod
