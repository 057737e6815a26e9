#pragma once
// An FTP server on a free loopback port, serving a temporary folder, for the tests of the
// upload: plain FTP, or explicit TLS with a self-signed certificate for 127.0.0.1 that a test
// may trust as its CA file (or, for the host check, one that names another host only). It runs from the test's start to the object's end, and also ends
// when the test program ends however it ends. Needs python3-pyftpdlib (and python3-openssl for
// TLS), from the system's Python.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifndef ORDERMGMT_SOURCE_DIR
#error "the FTP test server needs ORDERMGMT_SOURCE_DIR"
#endif

namespace testsupport {

class FtpTestServer {
public:
    enum class Mode { Plain, Tls, TlsForAnotherHost };

    FtpTestServer(Mode mode, const QString& user, const QString& password)
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("root"));
        // The system's Python holds the Debian packages; another one on the PATH may not.
        QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo(python).isExecutable())
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QStringList arguments {QStringLiteral(ORDERMGMT_SOURCE_DIR "/tests/support/ftp_test_server.py"),
                               root(),
                               path(QStringLiteral("port")),
                               path(QStringLiteral("connections.log")),
                               mode == Mode::Tls                 ? QStringLiteral("tls")
                               : mode == Mode::TlsForAnotherHost ? QStringLiteral("tls-elsewhere")
                                                                 : QStringLiteral("plain"),
                               user,
                               password};
        if (mode != Mode::Plain)
            arguments << certificate();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(python, arguments);
        if (!m_process.waitForStarted(10000)) {
            m_error = QStringLiteral("the FTP test server did not start: ") + m_process.errorString();
            return;
        }
        QElapsedTimer waited;
        waited.start();
        QFile portFile(path(QStringLiteral("port")));
        while (!portFile.exists() && waited.elapsed() < 20000 && !m_process.waitForFinished(50)) {
        }
        if (!portFile.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("the FTP test server did not start listening (python3-pyftpdlib and "
                                     "python3-openssl installed?)");
            return;
        }
        m_port = portFile.readAll().trimmed().toInt();
    }
    ~FtpTestServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Empty when the server runs; otherwise why it does not.
    QString error() const { return m_error; }
    int port() const { return m_port; }
    // The folder the server serves as the user's home.
    QString root() const { return path(QStringLiteral("root")); }
    // The server's certificate (TLS): trust it as a CA file.
    QString certificate() const { return path(QStringLiteral("server.pem")); }
    // How many connections the server has accepted.
    int connections() const
    {
        QFile log(path(QStringLiteral("connections.log")));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return int(log.readAll().count('\n'));
    }
    // The files that arrived, by name.
    QStringList received() const { return QDir(root()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }

private:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
};

}  // namespace testsupport
