// The About box: its texts and buttons, the one instance, and the system information program
// started from the installation settings as that one program and nothing else.
#include "app/MDI.h"
#include "session/MainMod.h"
#include "app/frmAbout.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::MessageRecorder;
using testsupport::s;

namespace {

// Each test gets its own temporary program folder for settings.ini and its own shown main window,
// whose area is handed to the toolkit. The toolkit calls in the tests then work on that area, so
// the area, like the program folder, is shared state that has to be undone after every test.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and the test body is then not run; TearDown still
        // is, which is why m_main starts as nullptr and can be deleted in either case.
        ASSERT_TRUE(m_programFolder.isValid());
        MainMod::SetProgramFolder(m_programFolder.path());
        m_main = new app::MDI;
        toolkit::setMdiArea(m_main->mdiArea());
        m_main->show();
        QApplication::setActiveWindow(m_main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main));
    }
    void TearDown() override
    {
        // The order matters: the windows close first, then the deletions this has queued are
        // delivered to all receivers while the main window still exists. Only then is the main
        // window deleted and the toolkit's pointer to its area cleared.
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_main;
        toolkit::setMdiArea(nullptr);
        MainMod::SetProgramFolder({});
    }
    // Truncate makes each call replace the whole file, so no key of an earlier call survives. The
    // file is closed when ini goes out of scope, so the text is on disk once the helper returns.
    void writeSettings(const QByteArray& text) const
    {
        QFile ini(QDir(m_programFolder.path()).filePath(s("settings.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    }
    // findWindow gives back one window and could not show a second one; this counts each visible
    // About window in the area.
    static int aboutWindows()
    {
        int count = 0;
        for (QMdiSubWindow* sub : toolkit::mdiArea()->subWindowList())
            if (sub->widget() && qobject_cast<app::frmAbout*>(sub->widget()) && sub->isVisible())
                ++count;
        return count;
    }

    QTemporaryDir m_programFolder;
    app::MDI* m_main = nullptr;
};

TEST_F(AboutTest, ShowsItsTextsAndOpensOnceFromTheHelpMenu)
{
    writeSettings("[About]\nLine1=Maker Ltd.\nLine2=1 Main Street\nLine3=Springfield\nLine4=Tel 555 0100\n"
                  "Line5=Fax 555 0101\n");
    m_main->entry(s("About"))->trigger();
    app::frmAbout* about = toolkit::findWindow<app::frmAbout>();
    // Everything below goes through this pointer, so the test stops here if no window came up.
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), s("About Screen"));
    EXPECT_EQ(about->lblTitle->text(), s("Order Management Software"));
    EXPECT_EQ(about->lblVersion->text(), s("Version 1.0 5/24/11"));
    EXPECT_EQ(about->lblDescription->text(), s("Designed and Written By:"));
    const QStringList expected = {s("Maker Ltd."), s("1 Main Street"), s("Springfield"), s("Tel 555 0100"),
                                  s("Fax 555 0101")};
    // The labels are looked up by object name: i = 0 gives "Label1", which must show expected[0],
    // the value of Line1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(about->findChild<QLabel*>(s("Label%1").arg(i + 1))->text(), expected[i]);
    EXPECT_FALSE(about->Image1->pixmap().isNull());
    // Nothing is cut: the window is as large as its title, lines and picture need.
    for (QLabel* label : {about->lblTitle, about->Label4, about->Image1})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    EXPECT_EQ(about->cmdSysInfo->text(), s("&System Info..."));
    EXPECT_EQ(about->subWindow()->pos(), QPoint(0, 0));
    EXPECT_FALSE(about->subWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Chosen again while open: the same window stays where the user put it.
    about->subWindow()->move(40, 30);
    // The window now lies at (40, 30) and not at its opening place (0, 0), so being placed anew
    // would show in the position checked below.
    m_main->entry(s("About"))->trigger();
    EXPECT_EQ(toolkit::findWindow<app::frmAbout>(), about);
    EXPECT_EQ(aboutWindows(), 1);
    EXPECT_EQ(about->subWindow()->pos(), QPoint(40, 30));
}

TEST_F(AboutTest, WithoutContactSettingsTheLinesAreEmpty)
{
    app::frmAbout* about = toolkit::openWindow<app::frmAbout>();
    for (QLabel* line : {about->Label1, about->Label2, about->Label3, about->Label4, about->Label5})
        EXPECT_TRUE(line->text().isEmpty());
    // The variable starts with a text so that a failed lookup has something to clear: the result
    // must be false and the old text gone.
    QString value = s("left over");
    EXPECT_FALSE(app::frmAbout::GetKeyValue(s("About"), s("Line1"), value));
    EXPECT_EQ(value, QString());
}

TEST_F(AboutTest, EnterAndEscapeEachCloseIt)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        app::frmAbout* about = toolkit::openWindow<app::frmAbout>();
        QTest::keyClick(about, key);
        // Closing only queues the deletion, and no event loop runs between the passes; it is
        // delivered here so that the search below and the next pass do not meet the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(toolkit::findWindow<app::frmAbout>(), nullptr);
    }
}

// The script lies in a folder whose name a shell would read as commands; started as the one
// program it is, it runs with no arguments and leaves only its own marker.
TEST_F(AboutTest, TheSystemInformationProgramIsStartedAloneAndDetached)
{
    QTemporaryDir root;
    // Every character here is legal in a Unix file name. Read by a shell, the path would break at
    // the first blank and the touch commands would run.
    const QString folderName = s("sys info; touch injected & $(touch injected2) `touch injected3` 'q'");
    ASSERT_TRUE(QDir(root.path()).mkdir(folderName));
    const QString folder = QDir(root.path()).filePath(folderName);
    const QString script = QDir(folder).filePath(s("sysinfo"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "$#" is the number of arguments the script was given, written to a file beside the
        // script itself, so the expected content is "0".
        f.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/marker\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The path stands in double quotes because it holds blanks, a semicolon and other special
    // characters.
    writeSettings("[About]\nSystemInfo=\"" + script.toUtf8() + "\"\n");

    app::frmAbout* about = toolkit::openWindow<app::frmAbout>();
    MessageRecorder messages;
    QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    const QString marker = QDir(folder).filePath(s("marker"));
    // The program runs detached, so the test has to poll for its result. The size is asked for as
    // well because the shell creates the file empty before echo writes into it.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, 10000);
    QFile m(marker);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.readAll().trimmed(), QByteArray("0"));
    // The list comes sorted by name, hence marker before sysinfo; a third file in the folder would
    // fail the comparison.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), (QStringList{s("marker"), s("sysinfo")}));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{folderName});
    // The touch commands name no folder, so their files would land in the current directory of
    // whoever ran them.
    for (const QString& stray : {s("injected"), s("injected2"), s("injected3")})
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(stray))) << stray.toStdString();
    EXPECT_NE(toolkit::findWindow<app::frmAbout>(), nullptr);
}

TEST_F(AboutTest, AProgramThatCannotBeStartedGivesTheMessageAndTheWindowStays)
{
    QTemporaryDir folder;
    // A readable script without the execute permission: the path exists and is a file, yet it
    // cannot be started.
    const QString plain = QDir(folder.path()).filePath(s("not-executable"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Each case fails for a different reason but must end in the same message. The folder case is
    // there because a folder exists and normally carries execute permission, so neither of these
    // alone makes a path a program.
    const struct {
        const char* label;
        QByteArray settings;
    } cases[] = {
        {"no settings", QByteArray()},
        {"empty path", "[About]\nSystemInfo=\n"},
        {"missing file", "[About]\nSystemInfo=\"" + QDir(folder.path()).filePath(s("absent")).toUtf8() + "\"\n"},
        {"a folder", "[About]\nSystemInfo=\"" + folder.path().toUtf8() + "\"\n"},
        {"not executable", "[About]\nSystemInfo=\"" + plain.toUtf8() + "\"\n"},
    };
    app::frmAbout* about = toolkit::openWindow<app::frmAbout>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The window stays open through all the cases; only the settings file changes before each
        // click.
        writeSettings(c.settings);
        MessageRecorder messages;
        QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, s("System Information Is Unavailable At This Time"));
        EXPECT_EQ(messages.last().title, s("Order Management Software"));
        EXPECT_EQ(messages.last().icon, toolkit::Icon::None);
        EXPECT_EQ(messages.last().buttons, toolkit::Buttons::Ok);
        EXPECT_EQ(toolkit::findWindow<app::frmAbout>(), about);
    }
    // A program started by mistake would run detached; the wait gives it time to leave its file
    // before the absence of that file is checked.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(s("ran"))));
}

}  // namespace
