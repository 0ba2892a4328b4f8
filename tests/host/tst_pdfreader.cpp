// The PDF reader object over the PDF module, on documents the tests write.
#include "host/objectfactory.h"
#include "objects/props/containerprops.h"
#include "objects/widgets/pdfreader.h"
#include "objects/widgets/viewermodules.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pw;

// The PDF library keeps some of each document's load state, and the view's
// kinetic scroller its gesture recogniser, past their owners.
extern "C" const char *__lsan_default_suppressions()
{
    // LeakSanitizer reads this newline-separated list and ignores leaks whose stacks match the
    // library name or the function name.
    return "leak:libQt6Pdf.so\nleak:QScroller::grabGesture\n";
}

namespace {

// Page 1 red, page 2 blue.
void writePdf(const QString &fileName)
{
    // At a resolution of 72 the painter works in points, and the viewport covers the whole page,
    // so each fill colours a full page.
    QPdfWriter writer(fileName);
    writer.setResolution(72);
    QPainter painter(&writer);
    const QRect page = painter.viewport();
    painter.fillRect(page, Qt::red);
    // newPage ends page 1 and the same rectangle is then filled on page 2; the document is
    // finished when the painter and writer go out of scope.
    writer.newPage();
    painter.fillRect(page, Qt::blue);
}

// Creates a PDF reader object through the object factory on a plain panel widget; the design flag
// goes to the factory, and reader stays null if the control made is not a TAuPDFReader.
struct Reader
{
    QWidget panel;
    ObjectFactory factory;
    TAuObject object;
    TAuPDFReader *reader = nullptr;

    explicit Reader(const QString &file, bool design = false) : factory(nullptr, design)
    {
        object.ObjectType = otPDFReader;
        object.ObjectName = "Pdf";
        object.Width = 300;
        object.Height = 400;
        auto p = std::make_unique<TAuPDFReaderProps>();
        p->FileName = file;
        object.Properties = std::move(p);
        // createControl fills object.ObjectControl, from which reader is cast.
        EXPECT_TRUE(factory.createControl(object, &panel));
        reader = qobject_cast<TAuPDFReader *>(object.ObjectControl.data());
    }
};

// Each test gets a fresh two-page PDF in its own temporary folder; TearDown clears the static
// password prompt, whose lambdas capture test locals by reference and must not outlive the test.
class PdfReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("two.pdf");
        writePdf(pdf);
    }
    void TearDown() override { TAuPDFReader::setPasswordPrompt(nullptr); }
    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PdfReaderTest, ShowsThePagesContinuouslyWithAnIndicator)
{
    Reader r(pdf);
    // backend() is null when the PDF module cannot be loaded, hence the message.
    PdfBackend *view = r.reader->backend();
    ASSERT_TRUE(view) << "PDF module not found";
    ASSERT_EQ(view->pageCount(), 2);
    EXPECT_EQ(r.reader->content(), view->widget());
    EXPECT_TRUE(r.reader->noticeText().isEmpty());
    // Pages render at any requested size; the centre pixel of a 60x80 image shows the page's fill
    // colour.
    const QImage first = view->render(0, QSize(60, 80));
    EXPECT_EQ(QColor(first.pixel(30, 40)), QColor(Qt::red));
    EXPECT_EQ(QColor(view->render(1, QSize(60, 80)).pixel(30, 40)), QColor(Qt::blue));
    EXPECT_EQ(view->indicator(), "Page 1 of 2");
    // Fit to width at first; page keys move between pages.
    EXPECT_EQ(view->zoom(), 0);
    r.panel.show();
    QTest::keyClick(view->widget(), Qt::Key_PageDown);
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(view->indicator(), "Page 2 of 2");
    // Ctrl+Plus leaves the fit mode (zoom 0) for an explicit factor above 1.
    QTest::keyClick(view->widget(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(view->zoom(), 1.0);
}

TEST_F(PdfReaderTest, MissingDamagedAndProtectedFiles)
{
    {
        // A file that is not there opens nothing: no view, no notice.
        Reader r(dir.filePath("none.pdf"));
        // A missing file gets no backend, and neither text is set.
        EXPECT_EQ(r.reader->backend(), nullptr);
        EXPECT_TRUE(r.reader->noticeText().isEmpty());
        EXPECT_TRUE(r.reader->messageText().isEmpty());
    }
    QFile bad(dir.filePath("bad.pdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The header looks like a PDF, but the body is not one.
    bad.write("%PDF-1.4\n this is not a document");
    bad.close();
    {
        Reader r(bad.fileName());
        // A damaged file still gets a backend, with zero pages and a notice containing "damaged".
        EXPECT_EQ(r.reader->backend()->pageCount(), 0);
        EXPECT_TRUE(r.reader->noticeText().contains("damaged"))
            << r.reader->noticeText().toStdString();
    }

    // The protected copy needs qpdf; without it GTEST_SKIP ends the test here, after the missing
    // and damaged cases have already run.
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf makes the protected copy";
    const QString locked = dir.filePath("locked.pdf");
    // The copy gets the user password "secret", the owner password "owner" and a 256-bit key.
    ASSERT_EQ(QProcess::execute(qpdf, {"--encrypt", "secret", "owner", "256", "--", pdf, locked}),
              0);
    QStringList asked;
    // The prompt is first called with again false; answering "wrong" makes the reader ask again
    // with again true, and "secret" then opens it, giving exactly two calls.
    TAuPDFReader::setPasswordPrompt([&](const QString &, bool again) {
        asked << (again ? "again" : "first");
        return asked.size() == 1 ? QString("wrong") : QString("secret");
    });
    {
        Reader r(locked);
        EXPECT_EQ(asked, QStringList({"first", "again"}));
        EXPECT_EQ(r.reader->backend()->pageCount(), 2);
    }
    // Cancelled: a notice, no pages.
    TAuPDFReader::setPasswordPrompt([](const QString &, bool) { return QString(); });
    Reader r(locked);
    EXPECT_EQ(r.reader->backend()->pageCount(), 0);
    EXPECT_TRUE(r.reader->noticeText().contains("password"))
        << r.reader->noticeText().toStdString();
}

TEST(PdfReaderModule, AMissingModuleShowsTheMessageAndTheDesignerNoViewer)
{
    QTemporaryDir empty;
    // A viewer folder with nothing in it means the module is not found.
    SetViewerFolder(empty.path());
    {
        Reader r("x.pdf");
        EXPECT_EQ(r.reader->backend(), nullptr);
        EXPECT_EQ(r.reader->messageText(),
                  "Adobe Reader is not installed.\nPlease click here to get it.");
    }
    // An empty path restores the default folder; in design mode there is still no backend, and no
    // message is shown either.
    SetViewerFolder(QString());
    Reader design("x.pdf", true);
    EXPECT_EQ(design.reader->backend(), nullptr);
    EXPECT_TRUE(design.reader->messageText().isEmpty());
}

} // namespace
