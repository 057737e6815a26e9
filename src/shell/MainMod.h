#pragma once
// The shell's module: the shared state of the program and its start-up procedures.
#include <QSqlDatabase>

namespace MainMod {

// The one database connection every window and module uses.
extern QSqlDatabase g_Connection;

// Starts the program: the QApplication, then Main, then the event loop.
int Run(int argc, char** argv);

}  // namespace MainMod
