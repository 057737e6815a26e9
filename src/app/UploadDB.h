#pragma once
// The database upload: a consistent copy of the SQLite database file, packed into a zip
// archive and sent to the installation's FTP server over TLS.
//
// settings.ini:
//   [Upload]
//   Host=ftp.example.com            ; the FTP server
//   Port=21                         ; 21 when absent
//   RemotePath=backups/data.zip     ; folder and file name on the server (relative to the
//                                   ; account's home folder; a leading / makes it absolute)
//   Credentials=/path/to/netrc      ; user name and password in netrc form; ~/.netrc when absent
//   AllowPlainFTP=false             ; true: a server without TLS is used unencrypted
//   CAFile=/path/to/ca.pem          ; the certificate authority of a server with a private one
//
// The copy and the archive lie beside the database file, named after it with "_copy"
// ("OrderData.db" gives "OrderData_copy.db" and "OrderData_copy.zip"), readable by their owner
// only; each run replaces them and they stay afterwards.
#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

namespace UploadDB {

// The steps of an upload, in order; a failure names the one that failed.
enum class Step { Settings, Credentials, Copy, Pack, Connect, SecureConnection, SignIn, Send };
QString stepName(Step step);  // "settings", "credentials", ... "sign-in", "send"

class UploadError : public std::runtime_error {
public:
    UploadError(Step step, const QString& reason);
    Step step() const { return m_step; }
    QString reason() const { return m_reason; }
    // The text shown to the user: the step and the reason.
    QString message() const;

private:
    Step m_step;
    QString m_reason;
};

struct Settings {
    QString host;
    int port = 21;
    QString remotePath;
    QString credentialsFile;
    bool allowPlainFtp = false;
    QString caFile;
};

// The [Upload] group of settings.ini. Throws UploadError (settings) when the host or the
// remote path is missing, the host is no host name, or the port is no port number.
Settings ReadSettings();

struct Credentials {
    QString user;
    QString password;
};

// The login of the host from a netrc-form file ("machine HOST login USER password SECRET",
// or a "default" entry). Throws UploadError (credentials) when the file is missing, can be
// read by its group or by others, or holds no login for the host.
Credentials ReadCredentials(const QString& file, const QString& host);

// The names of the copy and the archive beside the database file.
QString CopyFileName(const QString& databaseFile);
QString ArchiveFileName(const QString& databaseFile);

// Every step after the settings: credentials, copy, pack, send. Throws UploadError.
void Upload(const QSqlDatabase& database, const Settings& settings);

// The main window's command: the hourglass, then the upload of the shared connection's
// database. Nothing is said on success; a failure shows one message naming its step. With a
// PostgreSQL connection it says the upload serves file databases and does nothing.
void UploadDatabase();

}  // namespace UploadDB
