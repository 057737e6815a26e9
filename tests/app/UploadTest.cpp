// The database upload against a real FTP server on loopback: what arrives, the secure
// connection it insists on, the step each failure names, and the consistent copy it sends.
#include "app/MDI.h"
#include "session/MainMod.h"
#include "app/UploadDB.h"
#include "support/FtpTestServer.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <optional>

using testsupport::FtpTestServer;
using testsupport::MessageRecorder;
using testsupport::s;

namespace {

// Runs the database upload against loopback FTP servers and checks the recorded messages, the
// server's folder, and the copy and archive left beside the database. A test starts its server
// first, because settings.ini carries the port, then writes settings.ini and netrc into a
// temporary program folder, and creates the message recorder before the upload runs. Content is
// judged by unpacking the received archive and reading the Location names from the database inside
// it. On PostgreSQL the first test checks the refusal message, and the other upload tests are
// skipped. The last test needs neither server nor database: it feeds netrc texts straight to the
// credentials reader.
const QString kUser = s("uploader");
// The blank is deliberate: in a netrc file it would end an unquoted word, so the sign-in succeeds
// only if the quotes are read properly.
const QString kPassword = s("S3cret-Pass word");
const char* const kFilesOnly = "the upload sends a database file; on PostgreSQL it only says so, as "
                               "TheArchiveArrivesWithTheSameRowsAndASecondRunSendsAgain shows";

// Gives a test its own program folder, a signed-in clerk without grants, and a main window whose
// upload command can be called. The write helpers prepare the folder; the read helpers inspect
// what an upload left behind.
class UploadTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked for
        // here before anything is built on the database.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_programFolder.isValid());
        // From here on the upload finds this test's settings.ini in the temporary folder, and the
        // relative name netrc given in it too.
        MainMod::SetProgramFolder(m_programFolder.path());
        const qint64 clerk = addUser(s("clerk"));
        signIn(clerk, s("clerk"));
        m_main = new app::MDI;
        toolkit::setMdiArea(m_main->mdiArea());
    }
    void TearDown() override
    {
        // Windows go first, while the main window whose area they were opened in still exists.
        // This also runs after a skipped SetUp, when m_main is still null and the delete does
        // nothing.
        toolkit::closeAllWindows();
        delete m_main;
        // Without this the toolkit would keep a pointer to the area of the deleted main window for
        // the next test.
        toolkit::setMdiArea(nullptr);
        MainMod::SetProgramFolder({});
        WindowTest::TearDown();
    }

    bool fileDatabase() const { return engine() == db::Engine::SQLite; }

    QString programFile(const char* name) const { return QDir(m_programFolder.path()).filePath(s(name)); }

    // settings.ini for a server on loopback, with any further lines of the [Upload] group.
    void writeSettings(int port, const QString& more = {}) const
    {
        // The further lines come last, so they still belong to [Upload], and a key repeated there
        // overrides the one above it; the case with Host=localhost relies on that. They are also
        // filled in last, so a percent sign in them is not taken for a place marker.
        writeIni(s("[Upload]\nHost=127.0.0.1\nPort=%1\nRemotePath=incoming/OrderData.zip\nCredentials=netrc\n%2")
                     .arg(port)
                     .arg(more));
    }
    void writeIni(const QString& text) const
    {
        // The file is closed, and so written out, when this object goes out of scope, before the
        // caller starts an upload.
        QFile ini(programFile("settings.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
    }
    void writeNetrc(const QString& password, QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                                                   QFileDevice::WriteOwner,
                    const QString& machine = s("127.0.0.1")) const
    {
        // The first entry is for another machine, so a reader that simply took the first login
        // would fail to sign in. The three values are filled in by a single arg call, which does
        // not look for place markers inside the values themselves.
        QFile netrc(programFile("netrc"));
        ASSERT_TRUE(netrc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        netrc.write(s("machine other.example.com login someone password other\n"
                      "machine %1\n  login %2\n  password \"%3\"\n")
                        .arg(machine, kUser, password)
                        .toUtf8());
        netrc.close();
        // Set on each write, because truncating an existing file keeps its old permissions: a file
        // made readable by others in one failure case would otherwise spoil the next.
        ASSERT_TRUE(netrc.setPermissions(permissions));
    }
    // The folder in RemotePath has to exist beforehand; the upload does not create it, and a
    // missing one fails at the send step.
    static void makeIncoming(const FtpTestServer& server) { QDir(server.root()).mkdir(s("incoming")); }

    // This is a file path on SQLite only, so the helpers built on it are used behind the engine
    // check.
    QString databaseFile() const { return conn().databaseName(); }
    QString localCopy() const { return UploadDB::CopyFileName(databaseFile()); }
    QString localArchive() const { return UploadDB::ArchiveFileName(databaseFile()); }

    // The location names are the tests' markers: which of them turn up in a file tells which state
    // of the database it holds.
    void addLocation(const QString& name) const
    {
        db::exec(conn(), s("INSERT INTO Location (Name) VALUES (?)"), {name});
    }
    // The location names of a database file, in order.
    static QStringList locationsIn(const QString& file)
    {
        QStringList names;
        {
            // The inner block destroys the query and the connection object before removeDatabase
            // runs; Qt warns that the connection is still in use if either is alive then.
            QSqlDatabase copy =
                db::openConnection(db::parseConnectionString(s("Driver=SQLite;Database=\"%1\"").arg(file)), s("uploadcheck"));
            QSqlQuery q = db::exec(copy, s("SELECT Name FROM Location ORDER BY ID"));
            while (q.next())
                names << q.value(0).toString();
            copy.close();
        }
        QSqlDatabase::removeDatabase(s("uploadcheck"));
        return names;
    }
    // Unpacks an archive that must hold exactly one file; returns where that file now lies.
    std::optional<QString> unpackOnly(const QString& archive, const QString& expectedName)
    {
        QuaZip zip(archive);
        if (!zip.open(QuaZip::mdUnzip))
            return std::nullopt;
        // A wrong name is reported but does not stop the unpacking, so the rows can still be
        // compared; a wrong number of entries gives the caller an empty result.
        const QStringList names = zip.getFileNameList();
        EXPECT_EQ(names, QStringList {expectedName});
        if (names.size() != 1 || !zip.goToFirstFile())
            return std::nullopt;
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The counter keeps a second unpacking in the same test from overwriting the first:
        // unpacked1.db, then unpacked2.db.
        const QString target = QDir(m_unpacked.path()).filePath(s("unpacked%1.db").arg(++m_unpackCount));
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return std::nullopt;
        // The output file is closed on return, so the caller can open the path it gets as a
        // complete database.
        out.write(entry.readAll());
        return target;
    }
    static void expectOwnerOnly(const QString& file)
    {
        // Qt reports the current user's access in flags of its own beside the owner's, so those
        // are masked out first. Mode 0600 then leaves exactly the two owner flags, while 0640
        // leaves the group's read flag as well and fails.
        EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << file.toStdString();
    }

    QTemporaryDir m_programFolder;
    QTemporaryDir m_unpacked;
    int m_unpackCount = 0;
    // Owned by the fixture: created in SetUp, deleted in TearDown.
    app::MDI* m_main = nullptr;
};

// The command of the main window, for a user without any grant: no question, no message,
// and the server holds the archive of a copy with the same rows; a second run sends again.
TEST_P(UploadTest, TheArchiveArrivesWithTheSameRowsAndASecondRunSendsAgain)
{
    FtpTestServer server(FtpTestServer::Mode::Plain, kUser, kPassword);
    // A server that failed to start reports a text here; comparing with an empty string prints
    // that text in the failure.
    ASSERT_EQ(server.error(), QString());
    makeIncoming(server);
    // The server speaks no TLS, and without this switch the upload stops at the secure connection
    // step, as the failure cases show.
    writeSettings(server.port(), s("AllowPlainFTP=true\n"));
    writeNetrc(kPassword);
    const QString received = QDir(server.root()).filePath(s("incoming/OrderData.zip"));

    if (engine() == db::Engine::PostgreSQL) {
        MessageRecorder messages;
        m_main->UploadDatabase_Click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, s("Upload Database"));
        EXPECT_TRUE(messages.last().text.contains(s("file"))) << messages.last().text.toStdString();
        // The refusal must come before any network traffic, and the folder listing below shows
        // that no copy or archive was written there either. The listing is sorted by name, hence
        // netrc before settings.ini.
        EXPECT_EQ(server.connections(), 0);
        EXPECT_FALSE(QFile::exists(received));
        EXPECT_EQ(QDir(m_programFolder.path()).entryList(QDir::Files), (QStringList {s("netrc"), s("settings.ini")}));
        // Returns instead of skipping, since the PostgreSQL run has made its own checks by now.
        return;
    }

    addLocation(s("First Location"));
    // Read after the insert and before the upload, so it is the state the first archive must
    // match.
    const QStringList before = locationsIn(databaseFile());
    const QString copyName = QFileInfo(localCopy()).fileName();
    EXPECT_EQ(QFileInfo(localCopy()).dir(), QFileInfo(databaseFile()).dir());
    // For a database file orders.2.db this expects orders.2_copy.db: completeBaseName cuts at the
    // last dot only.
    EXPECT_EQ(copyName, QFileInfo(databaseFile()).completeBaseName() + s("_copy.") + QFileInfo(databaseFile()).suffix());

    MessageRecorder messages;
    m_main->UploadDatabase_Click();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    ASSERT_TRUE(QFile::exists(received));
    // The entry inside the archive carries the name of the local copy, not that of the remote
    // file.
    std::optional<QString> unpacked = unpackOnly(received, copyName);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(locationsIn(*unpacked), before);
    // The copy and the archive stay beside the database, for their owner only.
    for (const QString& file : {localCopy(), localArchive()}) {
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        expectOwnerOnly(file);
    }

    // A second run makes the copy again and replaces what the server holds.
    addLocation(s("Second Location"));
    // The first run called the handler directly; this one goes through the command table, so the
    // entry there and runCommand are exercised as well.
    m_main->runCommand(*std::find_if(app::MDI::commands().cbegin(), app::MDI::commands().cend(), [](const app::MDI::Command& c) {
        return c.slot == &app::MDI::UploadDatabase_Click;
    }));
    // The recorder is the one from the first run, so it must have stayed empty through both.
    EXPECT_TRUE(messages.empty());
    // Compared with the database as it is now; the list taken earlier lacks the second location.
    EXPECT_EQ(locationsIn(localCopy()), locationsIn(databaseFile()));
    unpacked = unpackOnly(received, copyName);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(locationsIn(*unpacked), locationsIn(databaseFile()));
    EXPECT_TRUE(locationsIn(*unpacked).contains(s("Second Location")));
    EXPECT_EQ(server.received(), QStringList());  // only the one file, in its folder
}

TEST_P(UploadTest, ATlsServerWhoseCertificateIsTrustedReceivesIt)
{
    if (!fileDatabase())
        GTEST_SKIP() << kFilesOnly;
    FtpTestServer server(FtpTestServer::Mode::Tls, kUser, kPassword);
    ASSERT_EQ(server.error(), QString());
    makeIncoming(server);
    // Names the server's own certificate as the trusted one. Plain FTP is not allowed here, so the
    // archive can arrive only over TLS.
    writeSettings(server.port(), s("CAFile=\"%1\"\n").arg(server.certificate()));
    writeNetrc(kPassword);
    addLocation(s("Sent Securely"));

    MessageRecorder messages;
    UploadDB::UploadDatabase();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    const std::optional<QString> unpacked =
        unpackOnly(QDir(server.root()).filePath(s("incoming/OrderData.zip")), QFileInfo(localCopy()).fileName());
    ASSERT_TRUE(unpacked);
    EXPECT_TRUE(locationsIn(*unpacked).contains(s("Sent Securely")));
}

// Each failure stops at its step with one message that names it; nothing arrives, and no
// message holds a password. Credentials that others can read are refused before any connection.
TEST_P(UploadTest, EachFailureNamesItsStepAndSendsNothing)
{
    if (!fileDatabase())
        GTEST_SKIP() << kFilesOnly;
    // All three servers run through the whole loop, so a case can also show that nothing reached a
    // server it was not meant for.
    FtpTestServer plain(FtpTestServer::Mode::Plain, kUser, kPassword);
    FtpTestServer tls(FtpTestServer::Mode::Tls, kUser, kPassword);
    FtpTestServer elsewhere(FtpTestServer::Mode::TlsForAnotherHost, kUser, kPassword);
    ASSERT_EQ(plain.error(), QString());
    ASSERT_EQ(tls.error(), QString());
    ASSERT_EQ(elsewhere.error(), QString());
    makeIncoming(plain);
    makeIncoming(tls);
    makeIncoming(elsewhere);
    // Starting point for the cases that must get past the secure connection and fail at a later
    // step.
    const QString trusted = s("CAFile=\"%1\"\n").arg(tls.certificate());
    const QString wrongPassword = s("Wrong-Pass word");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    enum class Server { Plain, Tls, Elsewhere, None };
    struct Case {
        const char* label;
        // Decides whose port goes into the settings; None stands for a port without a server.
        Server server;
        QString settings;  // further [Upload] lines; a text starting with '[' replaces the file
        QString password;
        QFileDevice::Permissions netrc;
        UploadDB::Step step;
    };
    const Case cases[] = {
        {"plain-only server without the switch", Server::Plain, {}, kPassword, owner,
         UploadDB::Step::SecureConnection},
        {"untrusted certificate", Server::Tls, {}, kPassword, owner, UploadDB::Step::SecureConnection},
        {"untrusted certificate with plain allowed", Server::Tls, s("AllowPlainFTP=true\n"), kPassword, owner,
         UploadDB::Step::SecureConnection},
        // A trusted certificate issued to another host name is no proof of this server.
        {"trusted certificate for another host", Server::Elsewhere,
         s("CAFile=\"%1\"\n").arg(elsewhere.certificate()), kPassword, owner, UploadDB::Step::SecureConnection},
        {"wrong password", Server::Tls, trusted, wrongPassword, owner, UploadDB::Step::SignIn},
        {"credentials readable by others", Server::Tls, trusted, kPassword, owner | QFileDevice::ReadOther,
         UploadDB::Step::Credentials},
        {"credentials readable by the group", Server::Tls, trusted, kPassword, owner | QFileDevice::ReadGroup,
         UploadDB::Step::Credentials},
        {"no login for the host", Server::Tls, trusted + s("Host=localhost\n"), kPassword, owner,
         UploadDB::Step::Credentials},
        {"missing remote folder", Server::Tls, trusted + s("RemotePath=absent/OrderData.zip\n"), kPassword, owner,
         UploadDB::Step::Send},
        {"nothing listening", Server::None, s("AllowPlainFTP=true\n"), kPassword, owner, UploadDB::Step::Connect},
        {"no host", Server::None, s("[Upload]\nRemotePath=x.zip\nCredentials=netrc\n"), kPassword, owner,
         UploadDB::Step::Settings},
        {"a host that is a URL", Server::None, s("[Upload]\nHost=127.0.0.1/x@y\nRemotePath=x.zip\n"), kPassword, owner,
         UploadDB::Step::Settings},
        {"no remote path", Server::None, s("[Upload]\nHost=127.0.0.1\nCredentials=netrc\n"), kPassword, owner,
         UploadDB::Step::Settings},
        {"no port number", Server::None, s("[Upload]\nHost=127.0.0.1\nPort=ftp\nRemotePath=x.zip\n"), kPassword, owner,
         UploadDB::Step::Settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Stays null for Server::None; the settings then get port 1, where the test starts no
        // server.
        const FtpTestServer* server = c.server == Server::Plain       ? &plain
                                      : c.server == Server::Tls       ? &tls
                                      : c.server == Server::Elsewhere ? &elsewhere
                                                                      : nullptr;
        // The servers' counts run on from case to case, so a case compares with its own starting
        // values and not with zero.
        const int plainBefore = plain.connections();
        const int tlsBefore = tls.connections();
        if (c.settings.startsWith(u'['))
            writeIni(c.settings);
        else
            writeSettings(server ? server->port() : 1, c.settings);
        writeNetrc(c.password, c.netrc);

        // A fresh recorder for each case, so the one message counted below belongs to this upload.
        MessageRecorder messages;
        UploadDB::UploadDatabase();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, s("Upload Database"));
        EXPECT_TRUE(messages.last().text.contains(s("the %1 step failed").arg(UploadDB::stepName(c.step))))
            << messages.last().text.toStdString();
        // Both passwords are looked for in every case, whichever of them netrc held.
        EXPECT_FALSE(messages.last().text.contains(kPassword));
        EXPECT_FALSE(messages.last().text.contains(wrongPassword));
        EXPECT_EQ(plain.received(), QStringList());
        // The incoming folder is not counted, because the filter takes files alone; its content is
        // checked for all three servers below.
        EXPECT_EQ(QDir(plain.root()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name).size(), 0);
        EXPECT_TRUE(QDir(plain.root()).entryList({s("*.zip")}, QDir::Files).isEmpty());
        // The loop variable hides the string helper s inside this loop, which is why the folder
        // name is spelled with QStringLiteral.
        for (const FtpTestServer* s : {&plain, &tls, &elsewhere})
            EXPECT_TRUE(QDir(QDir(s->root()).filePath(QStringLiteral("incoming"))).isEmpty(QDir::Files));
        // Failures at other steps may have connected already, so the counts are compared for these
        // two alone. The third server needs no count, as no case with these steps uses it.
        if (c.step == UploadDB::Step::Credentials || c.step == UploadDB::Step::Settings) {
            EXPECT_EQ(plain.connections(), plainBefore);
            EXPECT_EQ(tls.connections(), tlsBefore);
        }
    }
}

// The copy is the database as committed: a write transaction held open at another connection
// while the copy is made stays out of it.
TEST_P(UploadTest, AnOpenWriteTransactionElsewhereStaysOutOfTheCopy)
{
    if (!fileDatabase())
        GTEST_SKIP() << kFilesOnly;
    FtpTestServer server(FtpTestServer::Mode::Plain, kUser, kPassword);
    ASSERT_EQ(server.error(), QString());
    makeIncoming(server);
    writeSettings(server.port(), s("AllowPlainFTP=true\n"));
    writeNetrc(kPassword);
    addLocation(s("Committed"));

    QSqlDatabase writer = database().openSecond(s("writer"));
    // IMMEDIATE takes SQLite's write lock at once instead of at the first write, so the upload has
    // to make its copy while another connection holds that lock.
    db::exec(writer, s("BEGIN IMMEDIATE"));
    db::exec(writer, s("INSERT INTO Location (Name) VALUES (?)"), {s("Not Yet Committed")});
    MessageRecorder messages;
    UploadDB::UploadDatabase();
    // Must follow the upload: rolled back earlier, the row would be gone before the copy was made
    // and the test would prove nothing.
    db::exec(writer, s("ROLLBACK"));

    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    const QStringList copied = locationsIn(localCopy());
    EXPECT_TRUE(copied.contains(s("Committed")));
    EXPECT_FALSE(copied.contains(s("Not Yet Committed")));
    const std::optional<QString> unpacked =
        unpackOnly(QDir(server.root()).filePath(s("incoming/OrderData.zip")), QFileInfo(localCopy()).fileName());
    ASSERT_TRUE(unpacked);
    // Ties the archive to the copy, so what was shown for the copy holds for what the server
    // received.
    EXPECT_EQ(locationsIn(*unpacked), copied);
}

// Covers the parameterised tests above; the credentials test below is a plain TEST and runs once,
// without a database.
INSTANTIATE_DB_TEST(UploadTest);

// The netrc reading on its own: quoted words, the default entry, and the first matching machine.
TEST(UploadCredentials, TheHostsLoginIsFoundInTheNetrcFile)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(s("netrc"));
    // The file is closed before its permissions are narrowed to the owner, which is what the
    // upload demands of a credentials file. ASSERT_TRUE works in here because the lambda returns
    // nothing.
    const auto write = [&file](const char* text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    struct Case {
        const char* text;
        const char* host;
        const char* user;
        const char* password;
    };
    // In order: a later machine is found; host names match without regard to case, and \" inside
    // quotes gives a plain quote, so the password is p b"q; a default entry standing first does
    // not win over a matching machine; it does serve a host without an entry; and the body of a
    // macdef runs to the blank line, so the login inside it is passed over.
    const Case cases[] = {
        {"machine a login ua password pa\nmachine b login ub password pb\n", "b", "ub", "pb"},
        {"machine B.example.com login ub password \"p b\\\"q\"\n", "b.example.com", "ub", "p b\"q"},
        {"default login anon password guest\nmachine a login ua password pa\n", "a", "ua", "pa"},
        {"machine a login ua password pa\ndefault login anon password guest\n", "z", "anon", "guest"},
        {"macdef init\nmachine z login wrong password wrong\n\nmachine z login uz password pz\n", "z", "uz", "pz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write(c.text);
        const UploadDB::Credentials login = UploadDB::ReadCredentials(file, s(c.host));
        EXPECT_EQ(login.user, s(c.user));
        EXPECT_EQ(login.password, s(c.password));
    }
    write("machine a login ua password pa\n");
    // Caught by hand rather than with EXPECT_THROW, because the step and the text of the exception
    // are checked too.
    try {
        UploadDB::ReadCredentials(file, s("b"));
        ADD_FAILURE() << "a host without a login was accepted";
    } catch (const UploadDB::UploadError& e) {
        EXPECT_EQ(e.step(), UploadDB::Step::Credentials);
        // The password here is just the two letters pa, so a message using a word such as password
        // or path would fail this check as well.
        EXPECT_FALSE(e.message().contains(s("pa")));
    }
}

}  // namespace
