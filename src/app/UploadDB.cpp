/*
 * Uploads the SQLite database as a zip archive over FTP and names the step that failed when it
 * cannot. UploadDatabase is the interactive entry: it turns away a database that is not SQLite,
 * reads the settings and passes both to Upload, which reads the login, copies the database file,
 * packs the copy and sends the archive. Each stage hands its result to the next and reports
 * failure by throwing UploadError through fail(), so a later stage runs only when the earlier ones
 * succeeded. UploadDatabase catches that error and shows it in a message box.
 */
#include "app/UploadDB.h"

#include "app/DBMaintenance.h"
#include "session/Installation.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <curl/curl.h>

#include <sys/stat.h>

#include <optional>

namespace UploadDB {

QString stepName(Step step)
{
    // The switch has no default, so a compiler can warn when a Step is added without a name here.
    // A value outside the enum falls through to the empty string.
    switch (step) {
    case Step::Settings: return QStringLiteral("settings");
    case Step::Credentials: return QStringLiteral("credentials");
    case Step::Copy: return QStringLiteral("copy");
    case Step::Pack: return QStringLiteral("pack");
    case Step::Connect: return QStringLiteral("connect");
    case Step::SecureConnection: return QStringLiteral("secure connection");
    case Step::SignIn: return QStringLiteral("sign-in");
    case Step::Send: return QStringLiteral("send");
    }
    return {};
}

// The reason is kept twice: as UTF-8 in the base class for what(), and as a QString from which
// message() builds the text for the user.
UploadError::UploadError(Step step, const QString& reason)
    : std::runtime_error(reason.toStdString()), m_step(step), m_reason(reason)
{
}

QString UploadError::message() const
{
    return QStringLiteral("The database was not uploaded: the %1 step failed.\n\n%2").arg(stepName(m_step), m_reason);
}

namespace {

const QString kTitle = QStringLiteral("Upload Database");

// Being noreturn, it lets callers carry on after a failed check without an else: code below the
// check may rely on the condition, as ReadCredentials does when it dereferences the login.
[[noreturn]] void fail(Step step, const QString& reason)
{
    throw UploadError(step, reason);
}

// For paths shown in messages only; file operations keep Qt's forward slashes.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// ---- netrc ----

// The words of a netrc file, a quoted word ("...", with backslash escapes) being one word;
// a macro definition ("macdef NAME" up to the next empty line) is left out.
QStringList netrcWords(const QString& text)
{
    QStringList words;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (text.at(i) == u'"') {
            for (++i; i < n && text.at(i) != u'"'; ++i) {
                // A backslash is dropped and the character after it taken as it stands, so \" puts
                // a quote into the word instead of ending it.
                if (text.at(i) == u'\\' && i + 1 < n)
                    ++i;
                word += text.at(i);
            }
            // Steps over the closing quote. If that quote is missing, i becomes n + 1, which still
            // ends the outer loop.
            ++i;
        } else {
            while (i < n && !text.at(i).isSpace())
                word += text.at(i++);
        }
        if (word == QLatin1String("macdef")) {
            // At this point i is just past the word macdef, so the macro's name is skipped along
            // with its body. Without an empty line after it, the rest of the text belongs to the
            // macro.
            const int end = text.indexOf(QLatin1String("\n\n"), i);
            i = end < 0 ? n : end + 2;
            continue;
        }
        words << word;
    }
    return words;
}

}  // namespace

// Picks the login for the host: the first machine entry with that name, in any letter case, or
// else the first default entry. Every failure is thrown as a Credentials step error.
Credentials ReadCredentials(const QString& file, const QString& host)
{
    const QString shown = native(file);
    struct stat status {};
    // stat follows symbolic links, so the type and permissions tested are those of the file
    // finally reached. A folder is refused like a missing file.
    if (::stat(QFile::encodeName(file).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        fail(Step::Credentials, QStringLiteral("The credentials file %1 does not exist.").arg(shown));
    // Either read bit is enough to refuse: mode 0640 fails on the group bit, 0604 on the others
    // bit, while 0600 passes.
    if (status.st_mode & (S_IRGRP | S_IROTH))
        fail(Step::Credentials,
             QStringLiteral("The credentials file %1 can be read by other users; allow its owner only (chmod 600).")
                 .arg(shown));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail(Step::Credentials, QStringLiteral("The credentials file %1 cannot be read.").arg(shown));
    const QStringList words = netrcWords(QString::fromUtf8(f.readAll()));

    std::optional<Credentials> found;
    std::optional<Credentials> fallback;
    // Points at the entry that login and password words now fill. It is null inside an entry that
    // is not wanted, so that entry's values are read past and dropped.
    std::optional<Credentials>* current = nullptr;
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // A keyword at the very end of the file gets an empty value instead of an index out of
        // range.
        const QString next = i + 1 < words.size() ? words.at(i + 1) : QString();
        if (word == QLatin1String("machine")) {
            ++i;
            current = nullptr;
            // Once found is set, a second entry for the same host leaves current null and cannot
            // overwrite the first.
            if (!found && next.compare(host, Qt::CaseInsensitive) == 0) {
                found = Credentials {};
                current = &found;
            }
        } else if (word == QLatin1String("default")) {
            current = nullptr;
            if (!fallback) {
                fallback = Credentials {};
                current = &fallback;
            }
        } else if (word == QLatin1String("login") || word == QLatin1String("password") ||
                   word == QLatin1String("account")) {
            // The value is stepped over even when it is not stored, as for account; otherwise a
            // password spelled "machine" or "default" would be taken as a keyword.
            ++i;
            if (current && word == QLatin1String("login"))
                (*current)->user = next;
            else if (current && word == QLatin1String("password"))
                (*current)->password = next;
        }
    }
    // A matching machine entry wins wherever it stands in the file, even after default. If it has
    // no login the call fails; the default entry does not fill the gap. An empty password is
    // accepted.
    const std::optional<Credentials>& login = found ? found : fallback;
    if (!login || login->user.isEmpty())
        fail(Step::Credentials, QStringLiteral("The credentials file %1 holds no login for %2.").arg(shown, host));
    return *login;
}

// ---- Settings ----

Settings ReadSettings()
{
    const auto value = [](const char* key) {
        return session::installationSetting(QStringLiteral("Upload/") + QLatin1String(key)).toString().trimmed();
    };
    // A relative path counts from the program folder, not from the current directory. An empty one
    // stays empty, because the code below tests for that to see whether the setting was given.
    const auto path = [](const QString& file) {
        return file.isEmpty() ? file : QDir(MainMod::ProgramFolder()).absoluteFilePath(QDir::fromNativeSeparators(file));
    };
    Settings settings;
    settings.host = value("Host");
    // remoteUrl puts the host into the URL without encoding it, so characters with a meaning there
    // must not get through. "files-1" and the bracketed IPv6 form "[::1]" match; "a/b",
    // "user@host" and "host:21" do not.
    static const QRegularExpression hostName(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])$"));
    if (settings.host.isEmpty())
        fail(Step::Settings, QStringLiteral("No FTP server is set. Name one as Host in the [Upload] section of settings.ini."));
    if (!hostName.match(settings.host).hasMatch())
        fail(Step::Settings, QStringLiteral("The Host of the [Upload] section of settings.ini is not a host name."));

    const QString port = value("Port");
    // An empty Port leaves settings.port as Settings initialises it. "21x" fails through ok, 0 and
    // 70000 through the range test.
    if (!port.isEmpty()) {
        bool ok = false;
        settings.port = port.toInt(&ok);
        if (!ok || settings.port < 1 || settings.port > 65535)
            fail(Step::Settings, QStringLiteral("The Port of the [Upload] section of settings.ini is not a port number."));
    }

    settings.remotePath = QDir::fromNativeSeparators(value("RemotePath"));
    // The path must end in a file name: "backup/orders.zip" is accepted, "backup/" is refused.
    if (settings.remotePath.isEmpty() || settings.remotePath.endsWith(u'/'))
        fail(Step::Settings, QStringLiteral("No remote file is set. Name the folder and file the archive is stored under "
                                            "as RemotePath in the [Upload] section of settings.ini."));

    settings.credentialsFile = path(value("Credentials"));
    if (settings.credentialsFile.isEmpty())
        settings.credentialsFile = QDir::home().filePath(QStringLiteral(".netrc"));
    const QString plain = value("AllowPlainFTP").toLower();
    // Any other value, an empty one included, leaves plain FTP off, so a misspelt setting makes
    // TLS compulsory.
    settings.allowPlainFtp = plain == QLatin1String("true") || plain == QLatin1String("yes") || plain == QLatin1String("1");
    settings.caFile = path(value("CAFile"));
    return settings;
}

// ---- Copy and pack ----

QString CopyFileName(const QString& databaseFile)
{
    // Only the last suffix is split off: "orders.main.db" becomes "orders.main_copy.db", and
    // "orders" without a suffix becomes "orders_copy". The copy lies in the database's own folder.
    const QFileInfo info(databaseFile);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_copy") + suffix);
}

QString ArchiveFileName(const QString& databaseFile)
{
    const QFileInfo info(databaseFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_copy.zip"));
}

namespace {

// Replaces an earlier file by a new, empty one that only its owner can read: the copy and the
// archive hold password hashes and customer data.
void createPrivateFile(Step step, const QString& file)
{
    // The answer is empty on success and otherwise the reason, which is reported under the
    // caller's step.
    const QString refused = app::CreateOwnerOnlyFile(file);
    if (!refused.isEmpty())
        fail(step, refused);
}

QString copyDatabase(const QSqlDatabase& database)
{
    // The file must exist on disk under the connection's database name, so a database held in
    // memory ends at the check below.
    const QString source = QFileInfo(database.databaseName()).absoluteFilePath();
    if (!QFileInfo(source).isFile())
        fail(Step::Copy, QStringLiteral("The database file %1 does not exist.").arg(native(source)));
    const QString copy = CopyFileName(source);
    // The private file has to exist before the copy is written into it, so that the data never
    // lies in a file with wider permissions.
    createPrivateFile(Step::Copy, copy);
    try {
        app::CopySQLiteDatabase(database, copy);
    } catch (const db::DbError& e) {
        // A partly written copy is removed before the DbError is passed on as a Copy step error.
        QFile::remove(copy);
        fail(Step::Copy, QStringLiteral("The copy %1 could not be made.\n%2").arg(native(copy), e.message()));
    }
    return copy;
}

QString packCopy(const QString& copy, const QString& archive)
{
    createPrivateFile(Step::Pack, archive);
    // Removes the unfinished archive and throws, so no call to it returns and the lines after each
    // check need no else. The database copy is left in place.
    const auto failed = [&archive](const QString& why) {
        QFile::remove(archive);
        fail(Step::Pack, QStringLiteral("The archive %1 could not be written: %2").arg(native(archive), why));
    };
    QFile in(copy);
    if (!in.open(QIODevice::ReadOnly))
        failed(in.errorString());
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdCreate))
        failed(QStringLiteral("error %1").arg(zip.getZipError()));
    {
        // The inner block destroys the entry's QuaZipFile before the archive that it points to is
        // closed.
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(QFileInfo(copy).fileName(), copy)))
            failed(QStringLiteral("error %1").arg(out.getZipError()));
        while (!in.atEnd()) {
            // Reads 1 MiB at a time, so memory use does not grow with the database: a 2.5 MiB copy
            // goes through as 1, 1 and 0.5 MiB. An empty block before the end of the file means a
            // read error; without that check the loop would never finish.
            const QByteArray block = in.read(1 << 20);
            if (block.isEmpty() && !in.atEnd())
                failed(in.errorString());
            if (out.write(block) != block.size())
                failed(QStringLiteral("error %1").arg(out.getZipError()));
        }
        out.close();
        // Closing the entry flushes the last compressed data, and closing the archive below writes
        // its directory. Both can still fail, on a full disk for instance, so each is checked
        // afterwards.
        if (out.getZipError() != UNZ_OK)
            failed(QStringLiteral("error %1").arg(out.getZipError()));
    }
    zip.close();
    if (zip.getZipError() != UNZ_OK)
        failed(QStringLiteral("error %1").arg(zip.getZipError()));
    return archive;
}

// ---- Send ----

// The URL of the remote file: each folder and the file name percent-encoded; a leading slash
// kept as an absolute path.
QByteArray remoteUrl(const Settings& settings)
{
    QString path = settings.remotePath;
    QByteArray encoded;
    if (path.startsWith(u'/')) {
        // In an FTP URL the slash after the host only separates, so an absolute path needs its own
        // slash encoded: "/backup/a b.zip" ends the URL as "/%2Fbackup/a%20b.zip". Without it the
        // path would start at the login's folder.
        encoded = "%2F";
        path = path.mid(1);
    }
    const QStringList parts = path.split(u'/');
    QList<QByteArray> segments;
    // Encoding each part separately keeps the slashes between folders, while characters such as #
    // or ? in a name cannot cut the URL short.
    for (const QString& part : parts)
        segments << QUrl::toPercentEncoding(part);
    encoded += segments.join('/');
    return "ftp://" + settings.host.toUtf8() + ':' + QByteArray::number(settings.port) + '/' + encoded;
}

// Maps curl's result to the step named in the message. Codes not listed, a refused remote file or
// an aborted read among them, count as Send.
Step stepOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Step::Connect;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return Step::SecureConnection;
    case CURLE_LOGIN_DENIED:
        return Step::SignIn;
    default:
        return Step::Send;
    }
}

size_t readArchive(char* buffer, size_t size, size_t count, void* file)
{
    // Returning 0 at the end of the file tells curl that the data is complete. A read error must
    // therefore return the abort code, or a cut-off archive could pass as a finished one.
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

void sendArchive(const QString& archive, const Settings& settings, const Credentials& login)
{
    // Runs once per process, on the first upload. The result is remembered, so a failure here also
    // fails every later upload until the program is restarted.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        fail(Step::Connect, QStringLiteral("The transfer library could not be started."));
    QFile in(archive);
    if (!in.open(QIODevice::ReadOnly))
        fail(Step::Send, QStringLiteral("The archive %1 cannot be read: %2").arg(native(archive), in.errorString()));

    CURL* curl = curl_easy_init();
    if (!curl)
        fail(Step::Connect, QStringLiteral("The transfer library could not be started."));
    const QByteArray url = remoteUrl(settings);
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(settings.caFile);
    // Starts as an empty string, so it reads as no detail when curl writes nothing. It must
    // outlive the handle, which holds a pointer to it.
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // The login was already chosen by ReadCredentials, so curl must not look one up in a netrc
    // file of its own.
    curl_easy_setopt(curl, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    // TLS on the control and the data connection, the server's certificate and name
    // verified; plain FTP only where the settings allow it for a server without TLS.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(settings.allowPlainFtp ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readArchive);
    curl_easy_setopt(curl, CURLOPT_READDATA, &in);
    // The option functions take variadic arguments, so the type must be exactly what curl reads:
    // curl_off_t here, long for the numeric options around it.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(in.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Allows 30 seconds to connect and 60 for the server to answer a command. Neither limits the
    // whole transfer, so a large archive may take longer.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK)
        return;

    QString why = QString::fromUtf8(curl_easy_strerror(code));
    const QString more = QString::fromUtf8(detail).trimmed();
    if (!more.isEmpty() && more != why)
        why += QStringLiteral(" (") + more + QStringLiteral(")");
    // The text may quote the server's replies, so it goes through db::scrub with the password
    // before it can reach a message box.
    why = db::scrub(why, login.password);
    // The reason is filled in last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    fail(stepOf(code), QStringLiteral("%1:%2: %3").arg(settings.host).arg(settings.port).arg(why));
}

}  // namespace

void Upload(const QSqlDatabase& database, const Settings& settings)
{
    // The login is read first, so a missing or refused credentials file ends the upload before
    // anything is written to disk. The copy and the archive stay beside the database afterwards,
    // and the next run replaces them.
    const Credentials login = ReadCredentials(settings.credentialsFile, settings.host);
    const QString copy = copyDatabase(database);
    const QString archive = packCopy(copy, ArchiveFileName(QFileInfo(database.databaseName()).absoluteFilePath()));
    sendArchive(archive, settings, login);
}

void UploadDatabase()
{
    // The copy and pack steps work on a database file, which a server database does not have, so
    // this is tested before any setting is read.
    if (db::engineOf(MainMod::g_Connection) != db::Engine::SQLite) {
        toolkit::MsgBox(QStringLiteral("The database upload serves databases kept in a file. This installation's database "
                                     "is on a PostgreSQL server, so nothing was uploaded."),
                      kTitle, toolkit::Buttons::Ok, toolkit::Icon::Information);
        return;
    }
    try {
        // Lives inside the try block, so it is destroyed before the handler shows its message box.
        // ReadSettings is called in here too, so that its errors are reported the same way;
        // exceptions other than UploadError pass on to the caller.
        toolkit::Hourglass hourglass;
        Upload(MainMod::g_Connection, ReadSettings());
    } catch (const UploadError& e) {
        toolkit::MsgBox(e.message(), kTitle, toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
    }
}

}  // namespace UploadDB
