#pragma once
// The set-up command: makes an empty database ready for the program (schema, set-up rows,
// the first administrator) and writes config.txt.
#include <QString>
#include <QStringList>

namespace schema {

// Creates the schema and set-up rows and the first user of type "Admin" whose password is
// stored only as its hash. Refuses a database that already holds the schema.
// Throws std::runtime_error (db::DbError) with a message for the user.
void createDatabase(const QString& connectionString, const QString& adminUserName, const QString& adminPassword);

// Brings an existing database up to the current schema version (schema::upgradeSchema);
// returns the version it found. Throws std::runtime_error (db::DbError).
int upgradeDatabase(const QString& connectionString);

// The text of config.txt: a heading, then the connection string and the data folder, each
// behind its label. Every item is quoted, except one holding a double quote, which is written
// as it is. Throws std::runtime_error for an item that neither form holds (a double quote
// together with a comma, a line break or blank space at its ends).
QString configText(const QString& connectionString, const QString& dataFolder);

// Writes config.txt into the folder (readable by its owner only when it holds a password).
// A text that config.txt cannot hold is refused before the file is touched.
void writeConfig(const QString& folder, const QString& connectionString, const QString& dataFolder);

// The command line: ordermgmt-setup --database "<connection string>" --admin <user name>
// [--config <folder>] [--data-folder <folder>], or ordermgmt-setup --upgrade --database "...".
// Returns the exit code.
int run(const QStringList& arguments);

}  // namespace schema
