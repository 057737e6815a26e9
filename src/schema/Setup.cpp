#include "schema/Setup.h"

#include "schema/Schema.h"
#include "shell/Database.h"
#include "shell/Password.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace setup {

namespace {

const QString kConnectionName = QStringLiteral("ordermgmt-setup");

QString quoted(const QString& item)
{
    QString s = item;
    s.replace(u'"', QString());  // an item cannot hold a double quote
    return u'"' + s + u'"';
}

// Reads one line from standard input; without echo when it is a terminal.
std::string readSecretLine(bool terminal)
{
    termios old {};
    if (terminal) {
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        std::cerr << std::endl;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

QString askPassword(const QString& user)
{
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (terminal)
        std::cerr << "Password for the administrator " << user.toStdString() << ": " << std::flush;
    std::string first = readSecretLine(terminal);
    if (terminal) {
        std::cerr << "Type it again: " << std::flush;
        const std::string second = readSecretLine(terminal);
        if (first != second)
            throw std::runtime_error("The two passwords differ; nothing was created.");
    }
    const QString pw = QString::fromStdString(first).trimmed();
    std::fill(first.begin(), first.end(), '\0');
    return pw;
}

void usage()
{
    std::cerr << "usage: ordermgmt-setup --database \"<connection string>\" --admin <user name>\n"
                 "                       [--config <folder>] [--data-folder <folder>]\n"
                 "The administrator's password is read from the terminal, or from standard input.\n";
}

}  // namespace

void createDatabase(const QString& connectionString, const QString& adminUserName, const QString& adminPassword)
{
    const QString admin = adminUserName.trimmed();
    if (admin.isEmpty())
        throw std::runtime_error("The administrator's user name is empty.");
    if (admin.size() > 50)
        throw std::runtime_error("The administrator's user name is longer than 50 characters.");
    if (adminPassword.trimmed().isEmpty())
        throw std::runtime_error("The administrator's password is empty.");

    const db::ConnectionSettings settings = db::parseConnectionString(connectionString);
    if (settings.engine == db::Engine::SQLite && settings.database != u":memory:") {
        const QFileInfo file(settings.database);
        QDir().mkpath(file.absolutePath());
    }
    {
        QSqlDatabase database = db::openConnection(settings, kConnectionName, db::OpenMode::CreateIfMissing);
        try {
            if (schema::hasSchema(database))
                throw std::runtime_error("The database already holds the schema; nothing was changed.");
            if (settings.engine == db::Engine::SQLite)
                db::exec(database, QStringLiteral("PRAGMA journal_mode = WAL"));
            db::Transaction tx(database, db::Transaction::Lock::Immediate);
            schema::createSchema(database);
            db::exec(database,
                     QStringLiteral("INSERT INTO \"User\" (Name, Type, Username, Password, SalesRep, Inactive, "
                                    "EnteredDate, EnteredBy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {admin, QStringLiteral("Admin"), admin, password::hash(adminPassword.trimmed()), 0, 0,
                      QDateTime::currentDateTime(), admin});
            tx.commit();
        } catch (...) {
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnectionName);
            throw;
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
}

QString configText(const QString& connectionString, const QString& dataFolder)
{
    return QStringLiteral("%1\n%2,%3\n%4,%5\n")
        .arg(quoted(QStringLiteral("Order Management configuration")), quoted(QStringLiteral("Connection String")),
             quoted(connectionString), quoted(QStringLiteral("Data Folder")), quoted(dataFolder));
}

void writeConfig(const QString& folder, const QString& connectionString, const QString& dataFolder)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("config.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("config.txt could not be written in %1.").arg(folder).toStdString());
    if (db::parseConnectionString(connectionString).password.size() > 0)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream out(&file);
    out << configText(connectionString, dataFolder);
}

int run(const QStringList& arguments)
{
    QString connection, admin, configFolder, dataFolder;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        auto next = [&](QString* target) {
            if (i + 1 >= arguments.size())
                return false;
            *target = arguments.at(++i);
            return true;
        };
        bool ok = true;
        if (a == u"--database")
            ok = next(&connection);
        else if (a == u"--admin")
            ok = next(&admin);
        else if (a == u"--config")
            ok = next(&configFolder);
        else if (a == u"--data-folder")
            ok = next(&dataFolder);
        else if (a == u"--help" || a == u"-h") {
            usage();
            return 0;
        } else
            ok = false;
        if (!ok) {
            usage();
            return 2;
        }
    }
    if (connection.isEmpty() || admin.isEmpty()) {
        usage();
        return 2;
    }
    try {
        db::parseConnectionString(connection);  // a bad string is reported before any question
        const QString pw = askPassword(admin);
        createDatabase(connection, admin, pw);
        if (!configFolder.isEmpty()) {
            if (dataFolder.isEmpty())
                dataFolder = QDir(configFolder).absoluteFilePath(QStringLiteral("data")) + u'/';
            writeConfig(configFolder, connection, dataFolder);
        }
        std::cerr << "The database is ready; sign in as " << admin.toStdString() << "." << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "ordermgmt-setup: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace setup
