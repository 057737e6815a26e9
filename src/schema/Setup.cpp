/*
 * Creates or upgrades the program's database from the command line. run() parses the arguments and
 * either hands the connection string to upgradeDatabase() or checks the inputs, asks for the
 * administrator's password, calls createDatabase() and, when a configuration folder was given,
 * writeConfig(). Both database paths go through onSetupConnection(), which holds the named Qt
 * connection for one piece of work. Failures travel as exceptions up to run(), which turns them
 * into a message on standard error and an exit code. config.txt comes last, so it is not written
 * when creating the database fails.
 */
#include "schema/Setup.h"

#include "schema/Schema.h"
#include "db/Database.h"
#include "session/Password.h"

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

namespace schema {

namespace {

const QString kConnectionName = QStringLiteral("ordermgmt-setup");

// One item of config.txt, written so that the program reads back exactly this text. A quoted
// item may hold commas and line breaks but no double quote; an unquoted one may hold double
// quotes (a connection string quotes a value that holds a semicolon) but ends at a comma or a
// line break and loses blank space at its ends. An item that fits neither form is refused;
// the message names the item, never its text, which may hold a password.
QString configItem(const QString& item, const char* what)
{
    // Inside quotes commas and line breaks do not end the item, and an empty item becomes "",
    // which the reader still counts as one.
    if (!item.contains(u'"'))
        return u'"' + item + u'"';
    // The reader looks for an opening quote at an item's first character alone, so Password="a;b"
    // passes unquoted and keeps its quotes, while "a;b" would lose them and is refused.
    const bool fitsUnquoted = !item.contains(u',') && !item.contains(u'\n') && !item.contains(u'\r') &&
                              !item.startsWith(u'"') && item == item.trimmed();
    if (!fitsUnquoted)
        throw std::runtime_error(std::string("The ") + what +
                                 " cannot be written into config.txt: it holds a double quote together with a "
                                 "comma, a line break or blank space at its ends.");
    return item;
}

// Reads one line from standard input; without echo when it is a terminal.
std::string readSecretLine(bool terminal)
{
    termios old {};
    if (terminal) {
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // TCSAFLUSH also discards input typed but not yet read, so keys struck before echo went
        // off do not end up in the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        // The saved settings go back before returning; otherwise the terminal would stay without
        // echo after the command ends.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        std::cerr << std::endl;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Asks twice when standard input is a terminal; piped input supplies one line, without prompt or
// confirmation. Prompts go to standard error, which leaves standard output free.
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
    // Blank space at the ends is no part of the password: "  abc " becomes "abc". createDatabase()
    // trims before hashing as well, so both agree.
    const QString pw = QString::fromStdString(first).trimmed();
    std::fill(first.begin(), first.end(), '\0');
    return pw;
}

// Refuses a folder that cannot be made or written: the nearest part of its path that exists
// must be a writable folder (and config.txt in it, when it is there, a writable file).
void checkFolderWritable(const QString& folder)
{
    // An absolute path gives the climb below an end: at the root, absolutePath() returns the path
    // itself. For /srv/a/b with just /srv present, probe goes from /srv/a/b to /srv/a to /srv, and
    // /srv is what gets tested.
    QString probe = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(probe) && QFileInfo(probe).absolutePath() != probe)
        probe = QFileInfo(probe).absolutePath();
    const QFileInfo at(probe);
    if (!at.isDir() || !at.isWritable())
        throw std::runtime_error(
            QStringLiteral("The folder %1 cannot be written; nothing was created.").arg(folder).toStdString());
}

void usage()
{
    std::cerr << "usage: ordermgmt-setup --database \"<connection string>\" --admin <user name>\n"
                 "                       [--config <folder>] [--data-folder <folder>]\n"
                 "       ordermgmt-setup --upgrade --database \"<connection string>\"\n"
                 "The administrator's password is read from the terminal, or from standard input.\n";
}

// Runs the work on the set-up's own connection, which is closed and removed afterwards,
// whether the work ends or throws.
template <class Work>
void onSetupConnection(const db::ConnectionSettings& settings, db::OpenMode mode, Work work)
{
    {
        // QSqlDatabase is a counted handle, and Qt wants the handles to a connection gone before
        // removeDatabase(). The inner block destroys this one on the normal path; work gets it by
        // reference and must not keep a copy.
        QSqlDatabase database = db::openConnection(settings, kConnectionName, mode);
        try {
            work(database);
        } catch (...) {
            // This is still inside the block, so the handle is emptied by assignment before the
            // name is removed; then the exception goes on to the caller.
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnectionName);
            throw;
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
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
    // An in-memory database and a file: URI are not plain paths, so the folder and file steps
    // below are skipped for them.
    const bool sqliteFile = settings.engine == db::Engine::SQLite && settings.database != u":memory:" &&
                            !settings.database.startsWith(u"file:");
    if (sqliteFile) {
        // The file holds password hashes and all business data: its folder, when made here,
        // and the file itself are for their owner only.
        const QFileInfo file(settings.database);
        checkFolderWritable(file.absolutePath());
        if (!QFileInfo::exists(file.absolutePath())) {
            QDir().mkpath(file.absolutePath());
            QFile::setPermissions(file.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner);
        }
        // The file is made empty and its rights narrowed before SQLite puts data in it; SQLite
        // takes an empty file for a new database. The exists() test matters because opening with
        // WriteOnly truncates, which would wipe an existing database.
        if (!file.exists()) {
            QFile created(file.absoluteFilePath());
            if (!created.open(QIODevice::WriteOnly))
                throw std::runtime_error(QStringLiteral("The database file %1 could not be created: %2")
                                             .arg(file.absoluteFilePath(), created.errorString())
                                             .toStdString());
            created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    onSetupConnection(settings, db::OpenMode::CreateIfMissing, [&](QSqlDatabase& database) {
        // Tested before the schema is written, so an existing one is left as it is. The stored
        // version picks the message: below kVersion the user is pointed to --upgrade.
        if (schema::hasSchema(database))
            throw std::runtime_error(schema::storedVersion(database) < schema::kVersion
                                         ? "The database already holds an older schema; nothing was changed. "
                                           "Bring it up to date with ordermgmt-setup --upgrade --database ..."
                                         : "The database already holds the schema; nothing was changed.");
        // SQLite cannot switch to WAL inside a transaction, so this comes before tx begins. The
        // mode is kept in the database file.
        if (settings.engine == db::Engine::SQLite)
            db::exec(database, QStringLiteral("PRAGMA journal_mode = WAL"));
        db::Transaction tx(database, db::Transaction::Lock::Immediate);
        schema::createSchema(database);
        // User is a reserved word in PostgreSQL, hence the quotes. The type must be spelled
        // exactly "Admin", because MainMod::HasPermission() compares it case-sensitively.
        db::exec(database,
                 QStringLiteral("INSERT INTO \"User\" (Name, Type, Username, Password, SalesRep, Inactive, "
                                "EnteredDate, EnteredBy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {admin, QStringLiteral("Admin"), admin, session::hash(adminPassword.trimmed()), 0, 0,
                  QDateTime::currentDateTime(), admin});
        tx.commit();
        if (settings.engine == db::Engine::SQLite)
            db::exec(database, QStringLiteral("PRAGMA optimize"));
    });
}

int upgradeDatabase(const QString& connectionString)
{
    int found = 0;
    onSetupConnection(db::parseConnectionString(connectionString), db::OpenMode::ExistingOnly,
                      [&found](QSqlDatabase& database) { found = schema::upgradeSchema(database); });
    return found;
}

QString configText(const QString& connectionString, const QString& dataFolder)
{
    // One arg() call with five values replaces the markers in a single pass, so a %1 or %2 inside
    // the connection string or folder name stays as it is; chained calls could replace it.
    return QStringLiteral("%1\n%2,%3\n%4,%5\n")
        .arg(configItem(QStringLiteral("Order Management configuration"), "heading"),
             configItem(QStringLiteral("Connection String"), "label"),
             configItem(connectionString, "connection string"), configItem(QStringLiteral("Data Folder"), "label"),
             configItem(dataFolder, "data folder"));
}

void writeConfig(const QString& folder, const QString& connectionString, const QString& dataFolder)
{
    const QString text = configText(connectionString, dataFolder);  // refused before the file is touched
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("config.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("config.txt could not be written in %1.").arg(folder).toStdString());
    // The rights are narrowed while the file is still empty, ahead of the text that holds the
    // password.
    if (db::parseConnectionString(connectionString).password.size() > 0)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Declared after file, so it is destroyed first and flushes its buffer while the file is still
    // open.
    QTextStream out(&file);
    out << text;
}

int run(const QStringList& arguments)
{
    QString connection, admin, configFolder, dataFolder;
    bool upgrade = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Takes the argument after the option and moves i past it: for --admin eva at positions 1
        // and 2, i becomes 2 here and the loop goes on at 3. Returns false when the option is the
        // last argument.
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
        else if (a == u"--upgrade")
            upgrade = true;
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
    if (upgrade && !connection.isEmpty() && admin.isEmpty() && configFolder.isEmpty() && dataFolder.isEmpty()) {
        try {
            const int found = upgradeDatabase(connection);
            if (found == schema::kVersion)
                std::cerr << "The database is already of schema version " << found << "; nothing was changed." << std::endl;
            else
                std::cerr << "The database was brought from schema version " << found << " to " << schema::kVersion
                          << "." << std::endl;
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "ordermgmt-setup: " << e.what() << std::endl;
            return 1;
        }
    }
    if (upgrade || connection.isEmpty() || admin.isEmpty()) {
        usage();
        return 2;
    }
    try {
        // Everything that can fail is checked before any question and before anything is made:
        // the string, whether config.txt can hold it, and the folders to be written.
        const db::ConnectionSettings settings = db::parseConnectionString(connection);
        if (!settings.password.isEmpty())
            std::cerr << "Warning: the connection string on this command line holds a password, which other users "
                         "of this machine can read while the command runs. Leave it out and use the server's "
                         "password file (~/.pgpass) or the PGPASSWORD variable instead."
                      << std::endl;
        if (!configFolder.isEmpty()) {
            // Without --data-folder the data goes beneath the configuration folder: /srv/om gives
            // /srv/om/data/, with a closing slash.
            if (dataFolder.isEmpty())
                dataFolder = QDir(configFolder).absoluteFilePath(QStringLiteral("data")) + u'/';
            // Called for its exception alone; writeConfig() builds the text again.
            configText(connection, dataFolder);
            checkFolderWritable(configFolder);
            const QFileInfo config(QDir(configFolder).filePath(QStringLiteral("config.txt")));
            if (config.exists() && !config.isWritable())
                throw std::runtime_error(QStringLiteral("%1 cannot be written; nothing was created.")
                                             .arg(config.filePath())
                                             .toStdString());
        }
        // createDatabase() repeats this test; here it spares the user typing a password for a
        // folder that will be refused.
        if (settings.engine == db::Engine::SQLite && settings.database != u":memory:" &&
            !settings.database.startsWith(u"file:"))
            checkFolderWritable(QFileInfo(settings.database).absolutePath());
        const QString pw = askPassword(admin);
        createDatabase(connection, admin, pw);
        if (!configFolder.isEmpty())
            writeConfig(configFolder, connection, dataFolder);
        std::cerr << "The database is ready; sign in as " << admin.toStdString() << "." << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "ordermgmt-setup: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace schema
