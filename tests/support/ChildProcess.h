#pragma once
// A test program run again as a child process, so that a test can drive two processes on one
// database file. The child runs a routine registered under a name instead of the tests: the
// program's command line is "--child <name> <arguments...>".
#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

// The routine's exit code is the child's; what it writes to its standard output the test reads.
using ChildRoutine = std::function<int(const QStringList& arguments)>;

// Registers a routine, at static initialisation of the file that holds it; returns true.
bool registerChildRoutine(const QString& name, ChildRoutine routine);

// Called by the test program's main: runs the routine the command line asks for and gives its
// exit code; nothing when the program was started to run its tests.
std::optional<int> runChildRoutine(const QStringList& commandLine);

// Starts this program again running the named routine with the arguments, and waits until it
// has started. The caller waits for it to finish and reads its output.
std::unique_ptr<QProcess> startChild(const QString& name, const QStringList& arguments);

}  // namespace testsupport
