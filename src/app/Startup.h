#pragma once
// The program's start, on top of everything: the module's state (session/MainMod.h), the
// main window, the windows that open from start-up, and the links between the windows of the
// areas.
#include "session/MainMod.h"

namespace app {

// Installs every hook by which a window of one area opens or answers a window of a later area,
// which it cannot include: the customer and vendor windows hand the saved name back to the order
// and purchase order windows, the order navigator's Ship Order opens the shipment window, the
// order window's close searches again in the open order navigator, and the item navigator's
// lines open the order and purchase order windows. Main installs them
// before anything opens; they work while either window is closed. Installing them again
// changes nothing.
void installWindowLinks();

// The program's start: reads config.txt, opens the shared connection, loads the company
// settings, refuses a second running copy, shows the main window in the logged-out state and
// opens the login window. A failure is reported in a message box; the answer is then false
// and the program must end. True: the program runs on in the event loop.
bool Main();

// Starts the program: the QApplication, then Main, then the event loop.
int Run(int argc, char** argv);

}  // namespace app
