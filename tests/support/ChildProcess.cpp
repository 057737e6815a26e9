/*
 * Keeps a table of named routines and handles both ends of the command line that picks one:
 * startChild writes it, runChildRoutine takes it apart.
 */
#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QHash>

namespace testsupport {

namespace {

const QString kChildOption = QStringLiteral("--child");

QHash<QString, ChildRoutine>& routines()
{
    // Being local to the function, the table is built on first use, so registrations made during
    // static initialisation find it ready whichever file goes first.
    static QHash<QString, ChildRoutine> registered;
    return registered;
}

}  // namespace

bool registerChildRoutine(const QString& name, ChildRoutine routine)
{
    routines().insert(name, std::move(routine));
    return true;
}

std::optional<int> runChildRoutine(const QStringList& commandLine)
{
    const qsizetype at = commandLine.indexOf(kChildOption);
    if (at < 0 || at + 1 >= commandLine.size())
        return std::nullopt;
    const auto routine = routines().constFind(commandLine.at(at + 1));
    // An unknown name yields 2, not nothing, since nothing means a normal test run.
    if (routine == routines().cend())
        return 2;
    return (*routine)(commandLine.mid(at + 2));
}

std::unique_ptr<QProcess> startChild(const QString& name, const QStringList& arguments)
{
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::SeparateChannels);
    child->start(QCoreApplication::applicationFilePath(), QStringList {kChildOption, name} + arguments);
    child->waitForStarted();
    return child;
}

}  // namespace testsupport
