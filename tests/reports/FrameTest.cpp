// The report frame and the viewer window: permission gate, one viewer for every preview,
// printing through the printer hook, the company header, failures reported once.
#include "ReportDbTest.h"

#include "reports/ReportFrame.h"
#include "reportengine/ReportPainter.h"
#include "reports/Reports.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;
using reportengine::Header;

namespace {

// Runs listings and print jobs through the report functions and checks what the user would see:
// the viewer window, its pages, the messages and the jobs handed to the printer. A preview ends in
// one shared viewer, read back through viewer() and shownReport(); a print job ends in the print
// handler, read back through a PrintRecorder. The tests lean on shared state: the company globals,
// the message list, the signed-in user and the replaceable print and save-file hooks. So messages
// are cleared before they are counted afresh, and a hook is set before the action it has to catch.
class FrameTest : public ReportDbTest {
protected:
    // The number is padded to three digits so that name order equals insertion order up to 1000
    // rows: 0 gives "Loc 000", and after addLocations(120) the last name in the listing is "Loc
    // 119".
    void addLocations(int n)
    {
        for (int i = 0; i < n; ++i)
            db::exec(conn(), QStringLiteral("INSERT INTO Location (Name) VALUES (?)"),
                     {QStringLiteral("Loc %1").arg(i, 3, 10, QLatin1Char('0'))});
    }

    // The copies go into the job unchanged, so a test can hand runReport zero or a negative
    // number.
    static reports::ReportJob printJob(int copies)
    {
        reports::ReportJob job;
        job.definition = QStringLiteral("crptCategoryListing");
        job.sql = QStringLiteral("SELECT ID, Name FROM ItemCategory");
        job.output = reports::Output::Print;
        job.copies = copies;
        return job;
    }

    // Each value is different, so a text that lands in the wrong header object shows up in a
    // comparison. The values are globals: a test that needs the empty header has to look at it
    // before calling this.
    void setCompany()
    {
        MainMod::g_CompanyName = QStringLiteral("Oak Furniture");
        MainMod::g_CompanyAddress1 = QStringLiteral("12 Main St");
        MainMod::g_CompanyAddress2 = QStringLiteral("Suite 9");
        MainMod::g_CompanyCity = QStringLiteral("Springfield");
        MainMod::g_CompanyState = QStringLiteral("IL");
        MainMod::g_CompanyZip = QStringLiteral("62701");
        MainMod::g_CompanyPhone = QStringLiteral("555-1234");
        MainMod::g_CompanyFax = QStringLiteral("555-9876");
        MainMod::g_CompanyEmail = QStringLiteral("sales@oak.example");
        MainMod::g_CompanyWebsite = QStringLiteral("www.oak.example");
    }

    static QStringList headerTexts(const reportengine::Page& page)
    {
        // Gives one entry per object name, in this fixed order. Joining makes a missing object and
        // an object with an empty text both come out as "", and two texts under one name as "a|b".
        QStringList out;
        for (const QString& name : {reportengine::headerObject::CompanyName, reportengine::headerObject::CompanyAddress1,
                                    reportengine::headerObject::CompanyCityLine, reportengine::headerObject::CompanyPhoneWeb})
            out << page.textsOf(name).join(QLatin1Char('|'));
        return out;
    }
};

}  // namespace

TEST_P(FrameTest, ARefusedListingLeavesTheViewerShowingWhatItShowed)
{
    reports::ShowCategoryListing();
    // Kept from before the change of user, so that the later comparison can tell the same report
    // from a fresh run of the same listing.
    const auto before = shownReport();
    ASSERT_TRUE(before);
    // The new user may see the listing already on view but not the location listing, so the next
    // call is refused for its own permission.
    signInUserWith({QStringLiteral("Category Listing Report")});
    messages.clear();

    reports::ShowLocationListing();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this report."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
    EXPECT_EQ(shownReport(), before);
    // Qt returns null here when no override cursor is set, so a refused report must not leave a
    // wait pointer behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(FrameTest, TwoPreviewsLeaveOneViewerShowingTheSecondAtFullSize)
{
    reports::ShowCategoryListing();
    reports::Viewer* first = viewer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Report Viewer"));
    first->CRViewer()->Zoom(50);

    reports::ShowLocationListing();
    // The same window object has to serve both previews; the count below also catches a second
    // viewer left open beside it.
    EXPECT_EQ(viewer(), first);
    EXPECT_EQ(viewerWindowCount(), 1);
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptLocationListing"));
    EXPECT_EQ(first->CRViewer()->currentPage(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back";
}

namespace {
// Needs no content: its own type is enough for openWindow to tell it from the viewer, and it
// serves to cover the viewer.
class WindowOnTop : public toolkit::ChildWindow {};
}  // namespace

// A report asked for while the viewer lies behind another window brings the viewer forward.
TEST_P(FrameTest, APreviewBringsTheOpenViewerForward)
{
    reports::ShowCategoryListing();
    reports::Viewer* shown = viewer();
    ASSERT_TRUE(shown);
    WindowOnTop* other = toolkit::openWindow<WindowOnTop>();
    // Without this precondition the later checks could pass although the viewer had never been
    // behind anything.
    ASSERT_EQ(toolkit::mdiArea()->activeSubWindow(), other->subWindow());

    reports::ShowLocationListing();
    EXPECT_EQ(viewer(), shown);
    EXPECT_EQ(toolkit::mdiArea()->activeSubWindow(), shown->subWindow());
    // Qt lists the stacking order from bottom to top, so the last entry is the window in front.
    EXPECT_EQ(toolkit::mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), shown->subWindow());

    // Printing leaves the windows as they are.
    toolkit::openWindow<WindowOnTop>();
    // The other window is in front again at this point. Opening its type a second time gave back
    // the same window, which is why the check below can still compare with the first pointer.
    PrintRecorder printer;
    EXPECT_TRUE(reports::runReport(printJob(1)));
    EXPECT_EQ(toolkit::mdiArea()->activeSubWindow(), other->subWindow());
}

TEST_P(FrameTest, PrintingSendsTheCopiesAskedForAndNothingForZero)
{
    PrintRecorder printer;
    // Zero or fewer copies count as success: runReport returns true, gives no message and hands
    // over no job. False is kept for failures.
    EXPECT_TRUE(reports::runReport(printJob(0)));
    EXPECT_TRUE(printer.jobs().isEmpty()) << "zero copies print nothing";
    EXPECT_TRUE(reports::runReport(printJob(-1)));
    EXPECT_TRUE(printer.jobs().isEmpty());

    EXPECT_TRUE(reports::runReport(printJob(3)));
    // Three copies make one job that carries the number 3, not three jobs.
    ASSERT_EQ(printer.jobs().size(), 1);
    EXPECT_EQ(printer.jobs()[0].definition, QStringLiteral("crptCategoryListing"));
    EXPECT_EQ(printer.jobs()[0].copies, 3);
    EXPECT_FALSE(printer.jobs()[0].askUser) << "straight to the default printer";
    // No category has been added, yet the job has a page: a report without rows still prints its
    // header and headings.
    EXPECT_EQ(printer.jobs()[0].pageCount, 1);
    EXPECT_EQ(viewer(), nullptr) << "printing opens no viewer";
    EXPECT_TRUE(messages.empty());
}

TEST_P(FrameTest, PrintingLeavesTheReportOnView)
{
    PrintRecorder printer;
    // The report on view is a different listing from the one printed, so a print run that replaced
    // it would be noticed.
    reports::ShowLocationListing();
    const auto shown = shownReport();
    EXPECT_TRUE(reports::runReport(printJob(1)));
    ASSERT_EQ(printer.jobs().size(), 1);
    EXPECT_EQ(shownReport(), shown);
    EXPECT_EQ(viewerWindowCount(), 1);
}

TEST_P(FrameTest, EmptyCompanySettingsGiveTheBareHeaderSeparators)
{
    reports::ShowCategoryListing();
    ASSERT_TRUE(shownReport());
    // With empty settings just the fixed parts remain. The city line is city, ", ", state, two
    // spaces and zip, which leaves a comma and three spaces; the phone line keeps its "  *  ".
    EXPECT_EQ(headerTexts(shownReport()->pages()[0]), (QStringList {"", "", ",   ", "  *  "}));

    setCompany();
    reports::ShowCategoryListing();
    EXPECT_EQ(headerTexts(shownReport()->pages()[0]),
              (QStringList {"Oak Furniture", "12 Main St", "Springfield, IL  62701", "555-1234  *  www.oak.example"}));
}

TEST_P(FrameTest, HeaderVariantsFillTheirTextsInOrder)
{
    setCompany();
    // Flattens each header text to "object=text", so that one list comparison checks the object
    // names, the texts and their order together. The period matters to the Statement header below.
    auto texts = [](Header h, const QString& period = QString()) {
        QStringList out;
        for (const reportengine::HeaderText& t : reportengine::companyHeader(h, period))
            out << t.object + QLatin1Char('=') + t.text;
        return out;
    };
    EXPECT_EQ(texts(Header::Short),
              (QStringList {"CompanyName=Oak Furniture", "CompanyAddress1=12 Main St",
                            "CompanyCityLine=Springfield, IL  62701"}));
    // Leaves out the company name and puts phone and fax in one text with "P:" and "F:". The
    // Statement header below has the same objects after its period but words that line
    // differently.
    EXPECT_EQ(texts(Header::Document),
              (QStringList {"CompanyAddress1=12 Main St", "CompanyCityLine=Springfield, IL  62701",
                            "CompanyPhoneFax=P: 555-1234 * F: 555-9876", "CompanyWebsite=www.oak.example",
                            "CompanyEmail=sales@oak.example"}));
    EXPECT_EQ(texts(Header::Statement, QStringLiteral("01/01/2024 - 01/31/2024")),
              (QStringList {"Period=01/01/2024 - 01/31/2024", "CompanyAddress1=12 Main St",
                            "CompanyCityLine=Springfield, IL  62701", "CompanyPhoneFax=555-1234  *  Fax 555-9876",
                            "CompanyWebsite=www.oak.example", "CompanyEmail=sales@oak.example"}));
    // A report without a company header must get an empty list, not objects with empty texts.
    EXPECT_TRUE(texts(Header::None).isEmpty());
}

TEST_P(FrameTest, AReportWithoutRowsIsShownWithItsHeader)
{
    setCompany();
    reports::ShowCategoryListing();
    const auto report = shownReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->rows().isEmpty());
    // An empty result still makes one page, so the viewer has something to show and page() can be
    // read below.
    ASSERT_EQ(viewer()->CRViewer()->pageCount(), 1);
    const reportengine::Page* page = viewer()->CRViewer()->page();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->textsOf(QStringLiteral("Title")), QStringList {"Category Listing"});
    EXPECT_EQ(page->textsOf(reportengine::headerObject::CompanyName), QStringList {"Oak Furniture"});
    EXPECT_EQ(page->textsOf(QStringLiteral("hdrName")), QStringList {"Category"});
    // The column heading is there but no field text: fields are drawn per row, and there are no
    // rows.
    EXPECT_TRUE(page->textsOf(QStringLiteral("fldName")).isEmpty());
}

TEST_P(FrameTest, FailuresAreReportedOnceAndChangeNothingShown)
{
    reports::ShowCategoryListing();
    const auto shown = shownReport();
    messages.clear();

    // One job is reused for three failures, each reached by changing it a little. The order
    // counts: the options callback is set last, so it plays no part in the first two.
    reports::ReportJob broken;
    broken.definition = QStringLiteral("crptLocationListing");
    // The table does not exist, so this failure comes from the database and not from the report
    // definition.
    broken.sql = QStringLiteral("SELECT ID, Name FROM NoSuchTable");
    EXPECT_FALSE(reports::runReport(broken));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Report Error"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Critical);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("database"))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("\"Location Listing\"")))
        << "the user is told which report failed, by its title: " << messages.last().text.toStdString();

    messages.clear();
    broken.sql = QStringLiteral("SELECT ID, Name FROM Location");  // two columns for seven fields
    EXPECT_FALSE(reports::runReport(broken));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Location Listing"))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("takes 7 columns"))) << messages.last().text.toStdString();

    messages.clear();
    // These seven columns match the seven fields, so the column check passes and what fails is the
    // callback that sets formula 1.
    broken.sql = QStringLiteral("SELECT ID, Name, Address1, Address2, City, State, Zip FROM Location");
    broken.options = [](reportengine::ReportInstance& r) { r.setFormulaText(1, QStringLiteral("true")); };
    EXPECT_FALSE(reports::runReport(broken)) << "a listing has no formula field 1";
    EXPECT_EQ(messages.count(), 1);

    messages.clear();
    {
        // This handler fails in place of a printer. The error's own text has to reach the user
        // inside the "could not be printed" message.
        const auto old = reportengine::setPrintHandler(
            [](const reportengine::PrintJob&) { throw reportengine::ReportError(QStringLiteral("The printer is out of paper.")); });
        EXPECT_FALSE(reports::runReport(printJob(1)));
        // Put back before the next ASSERT, which would leave the test at once and keep the failing
        // handler in place for later tests.
        reportengine::setPrintHandler(old);
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("could not be printed")));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("out of paper")));

    // After four failures, one of them while printing, the viewer still holds the very report it
    // had at the start.
    EXPECT_EQ(shownReport(), shown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    reports::ShowLocationListing();
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptLocationListing")) << "the program goes on";
}

TEST_P(FrameTest, TheViewerFillsItsWindowAtFullSizeOnEveryResize)
{
    addLocations(5);
    // The area must be larger than the 700 by 500 window and be visible, because Qt holds back
    // resize events for hidden widgets until they are shown.
    toolkit::mdiArea()->resize(1200, 900);
    toolkit::mdiArea()->show();
    reports::ShowLocationListing();
    reports::Viewer* v = viewer();
    ASSERT_TRUE(v);
    // Moves the zoom away from 100 first; otherwise the check after the resize would hold even if
    // nothing reset it.
    v->CRViewer()->Zoom(150);
    v->subWindow()->resize(700, 500);
    // A lower bound instead of 700, since the subwindow's frame takes part of the width.
    EXPECT_GT(v->width(), 600);
    EXPECT_EQ(v->CRViewer()->zoom(), 100);
    EXPECT_EQ(v->CRViewer()->geometry(), QRect(0, 0, v->width(), v->height()));

    v->CRViewer()->Zoom(200);
    // Minimizing and restoring changes the size by another path than resize(), and the zoom set
    // just above must be undone there too.
    v->subWindow()->showMinimized();
    v->subWindow()->showNormal();
    EXPECT_EQ(v->CRViewer()->zoom(), 100);
    EXPECT_EQ(v->CRViewer()->geometry(), QRect(0, 0, v->width(), v->height()));
    EXPECT_EQ(shownReport()->name(), QStringLiteral("crptLocationListing")) << "the report stays in place";
    toolkit::mdiArea()->hide();
}

TEST_P(FrameTest, TheViewerPagesPrintsWithTheDialogAndExportsToPdf)
{
    // Enough rows for three pages or more, so that page 2 is neither the first nor the last.
    addLocations(120);
    reports::ShowLocationListing();
    reports::ReportView* view = viewer()->CRViewer();
    const int pages = view->pageCount();
    ASSERT_GE(pages, 3);
    // Finds the viewer's buttons by object name, so renaming one in the view means changing it
    // here as well.
    auto button = [&](const char* name) { return view->findChild<QPushButton*>(QLatin1String(name)); };
    auto label = view->findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_FALSE(button("btnPreviousPage")->isEnabled());

    button("btnNextPage")->click();
    EXPECT_EQ(view->currentPage(), 2);
    // The page drawn has to agree with the page number the view reports, not just the label.
    EXPECT_EQ(view->page()->textsOf(QStringLiteral("PageNumber")), QStringList {QStringLiteral("Page 2 of %1").arg(pages)});
    button("btnLastPage")->click();
    EXPECT_EQ(view->currentPage(), pages);
    EXPECT_FALSE(button("btnNextPage")->isEnabled());
    EXPECT_EQ(view->page()->textsOf(QStringLiteral("fldName")).last(), QStringLiteral("Loc 119"));
    button("btnFirstPage")->click();
    EXPECT_EQ(view->currentPage(), 1);

    auto zoom = view->findChild<QComboBox*>(QStringLiteral("cmbZoom"));
    ASSERT_TRUE(zoom);
    // The combo box keeps the percentage as item data, so the check does not depend on how the
    // entry is worded.
    EXPECT_EQ(zoom->currentData().toInt(), 100);

    // A text set after the view still shows.
    shownReport()->setText(reportengine::headerObject::CompanyName, QStringLiteral("Set Late"));
    EXPECT_EQ(view->page()->textsOf(reportengine::headerObject::CompanyName), QStringList {"Set Late"});

    {
        PrintRecorder printer;
        button("btnPrint")->click();
        ASSERT_EQ(printer.jobs().size(), 1);
        EXPECT_TRUE(printer.jobs()[0].askUser) << "the viewer's Print asks through the printer dialog";
        // The view is back on page 1, yet the job holds the whole report and not just the page on
        // screen.
        EXPECT_EQ(printer.jobs()[0].pageCount, pages);
    }

    // QTemporaryDir deletes its folder when it goes out of scope, and the exported file with it.
    QTemporaryDir dir;
    QString asked;
    const auto old = reportengine::setSaveFileChooser([&](QWidget*, const QString&, const QString& suggested, const QString&) {
        asked = suggested;
        // Chosen without a suffix on purpose: the file is looked for as "locations.pdf" below, so
        // the export has to add ".pdf" itself.
        return dir.filePath(QStringLiteral("locations"));
    });
    button("btnExport")->click();
    EXPECT_TRUE(asked.endsWith(QStringLiteral("Location Listing.pdf"))) << asked.toStdString();
    QFile pdf(dir.filePath(QStringLiteral("locations.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Counts the page objects in the file. The lookahead rejects a letter after "/Page", so the
    // "/Pages" tree node is not counted; Latin-1 turns each byte into one character, so binary
    // parts do no harm to the search.
    EXPECT_EQ(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))),
              pages);

    reportengine::setSaveFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    button("btnExport")->click();  // cancelled: nothing happens
    reportengine::setSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("missing/folder/x.pdf"));
    });
    button("btnExport")->click();
    // Nothing cleared the messages in this test, so a count of one also shows that the finished
    // export and the cancelled one said nothing.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("could not be exported")));
    reportengine::setSaveFileChooser(old);
}

TEST_P(FrameTest, ExportSuggestsAFileInTheHomeFolderNamedAfterTheWholeTitle)
{
    QString asked;
    const auto old = reportengine::setSaveFileChooser([&](QWidget*, const QString&, const QString& suggested, const QString&) {
        asked = suggested;
        // An empty name cancels the export: the test needs just the suggested path and writes no
        // file.
        return QString();
    });
    reports::ShowUserPrivilegeListing();
    ASSERT_TRUE(shownReport());
    viewer()->CRViewer()->findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
    reportengine::setSaveFileChooser(old);

    // The title "User/Privilege Listing" holds a folder separator: it must not name a folder.
    const QFileInfo suggested(asked);
    // With the slash kept, the path would end in the folder "User" and the file would be
    // "Privilege Listing.pdf". Checking folder and name apart catches both.
    EXPECT_EQ(suggested.absolutePath(), QDir::homePath()) << asked.toStdString();
    EXPECT_EQ(suggested.fileName(), QStringLiteral("User-Privilege Listing.pdf"));
    EXPECT_TRUE(messages.empty());
}

// TEST_P bodies are patterns, and googletest runs them for the instances made here.
INSTANTIATE_DB_TEST(FrameTest);
