// The preview window and the report commands of a page: dialogs, printing and
// the failures they show.

#include "reportfixture.h"

#include "database/generalform.h"
#include "database/headlessdatabase.h"
#include "engine/headlesshost.h"
#include "model/appstate.h"
#include "model/runsession.h"
#include "platform/messagebox.h"
#include "reports/reportbinding.h"
#include "reports/reportframeform.h"
#include "reports/reportpreview.h"
#include "reports/reportrunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pw;
using namespace pw::reporttest;

// Qt Test class. init and cleanup run around each slot: they build a headless host with the shop
// page, a prepared database and bound report objects. They also swap the message, save and
// printer-setup dialogs for recorders that count and log what was asked.
class TestReportPreview : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init can make a new folder for each test; m_dirp is a plain alias to it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QTemporaryDir *m_dirp = nullptr;
    std::unique_ptr<TGeneralForm> m_form;
    // Built once for the whole test object; each test's host is built from it.
    RunSession m_session{App()};
    std::unique_ptr<HeadlessHost> m_host;
    std::unique_ptr<HeadlessDatabase> m_db;
    // Points into m_host->root, so it is stale once the host is reset.
    TAuObject *m_report = nullptr;
    QStringList m_messages;
    QStringList m_filters;
    QString m_answer;
    // Counts both save and printer-setup dialogs.
    int m_dialogs = 0;

    ReportSources sources() { return HeadlessReportSources(*m_db); }

    // Runs pdfinfo, waits up to 60 s and parses "Pages: N". It returns -1 when the tool is missing
    // or prints no such line, so the page-count comparison fails instead of crashing.
    int pdfPages(const QString &file)
    {
        QProcess p;
        p.start("pdfinfo", {file});
        p.waitForFinished(60000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_dirp = m_tmp.get();
        QVERIFY(m_dirp->isValid());
        QVERIFY(makeShopDatabase(m_dirp->filePath("shop.db")));
        AppState &s = App();
        s.Project = TAutoRunProject();
        s.IsDesigner = false;
        s.ProgramFolder = m_dirp->path();
        s.Project.Forms.append().FormName = "Page1";
        s.DBConnections.clear();
        s.DBConnections.append(shopConnection(".\\shop.db"));
        m_form = std::make_unique<TGeneralForm>();
        m_host = std::make_unique<HeadlessHost>(m_session, 0);
        m_report = &buildShopPage(m_host->root);
        // The database takes the host, so it is made after the page is built. It is prepared
        // before the report objects are bound to it.
        m_db = std::make_unique<HeadlessDatabase>(*m_host);
        m_db->prepare();
        BindReportObjects(m_host->root, m_host->scriptType());
        m_messages.clear();
        m_filters.clear();
        m_dialogs = 0;
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            m_messages << r.caption + ": " + r.text;
            return platform::MessageResult::Ok;
        });
        // Counts, records the filters and reports the first one as selected when asked. It returns
        // m_answer as the chosen file.
        ReportDialogs::current().saveFile = [this](QWidget *, const QStringList &filters,
                                                   QString *selected) {
            ++m_dialogs;
            m_filters = filters;
            if (selected)
                *selected = filters.value(0);
            return m_answer;
        };
        // Printer setup is always accepted without showing anything.
        ReportDialogs::current().printerSetup = [this](QWidget *, QPrinter &) {
            ++m_dialogs;
            return true;
        };
        // Unset so printing goes to real printers unless a test sets it; cleanup unsets it again
        // so a failed test cannot pass it on.
        qunsetenv("PAGEWRIGHT_PRINT_TO");
    }
    void cleanup()
    {
        // The database was built from the host, so it goes first.
        m_db.reset();
        m_host.reset();
        m_form.reset();
        platform::SetMessageHandler({});
        App().DBConnections.clear();
        App().Project = TAutoRunProject();
        qunsetenv("PAGEWRIGHT_PRINT_TO");
    }

    void previewShowsPagesAndProgress()
    {
        QWidget window;
        ReportRunner runner(&window);
        // The report is fully laid out when preview returns, as the checks right after show page 1
        // of 3 and Loaded (100%).
        QPointer<TRepPreviewForm> form = runner.preview(*m_report, sources());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Report Preview"));
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        const QStringList hints = {"Zoom to fit",   "100%",      "Zoom to width", "First page",
                                   "Previous page", "Next page", "Last page",     "Printer setup",
                                   "Print",         "Close"};
        QList<QToolButton *> buttons = form->findChildren<QToolButton *>();
        QStringList order;
        // Only buttons sharing Close's parent count, in child order, so the comparison checks the
        // toolbar's order.
        for (QToolButton *b : buttons)
            if (b->parent() == form->button("Close")->parent())
                order << b->toolTip();
        QCOMPARE(order, hints);
        QVERIFY(form->button("Zoom to fit")->isChecked());
        // This preview hides Printer setup and Print.
        QVERIFY(form->button("Printer setup")->isHidden());
        QVERIFY(form->button("Print")->isHidden());
        QCOMPARE(form->pageLabel()->text(), QString("Page 1 of 3"));
        QCOMPARE(form->progressLabel()->text(), QString("Loaded (100%)"));
        QCOMPARE(form->progressBar()->value(), 100);

        QTest::mouseClick(form->button("Next page"), Qt::LeftButton);
        QCOMPARE(form->pageLabel()->text(), QString("Page 2 of 3"));
        QTest::mouseClick(form->button("Last page"), Qt::LeftButton);
        // Next on the last page stays there: 3 of 3, with no wrap.
        QTest::mouseClick(form->button("Next page"), Qt::LeftButton);
        QCOMPARE(form->pageLabel()->text(), QString("Page 3 of 3"));
        QTest::mouseClick(form->button("First page"), Qt::LeftButton);
        QCOMPARE(form->pageNumber(), 1);
        // PageDown moves one page, End goes to the last page and Home to the first.
        QTest::keyClick(form, Qt::Key_PageDown);
        QCOMPARE(form->pageNumber(), 2);
        QTest::keyClick(form, Qt::Key_End);
        QCOMPARE(form->pageNumber(), 3);
        QTest::keyClick(form, Qt::Key_Home);
        QCOMPARE(form->pageNumber(), 1);

        QTest::mouseClick(form->button("100%"), Qt::LeftButton);
        QCOMPARE(form->zoom(), 1.0);
        // From 100%, Plus steps the zoom by 0.25 and unchecks the 100% button.
        QTest::keyClick(form, Qt::Key_Plus);
        QCOMPARE(form->zoom(), 1.25);
        QVERIFY(!form->button("100%")->isChecked());

        // Find: the last customer is on the last page; backwards wraps.
        QVERIFY(form->find("customer 120"));
        QCOMPARE(form->pageNumber(), 3);
        // True searches backwards, and from page 3 it finds the heading on page 1.
        QVERIFY(form->find("Orders of the year", true));
        QCOMPARE(form->pageNumber(), 1);
        QVERIFY(!form->find("nowhere to be found"));

        QTest::mouseClick(form->button("Close"), Qt::LeftButton);
        // Close deletes the form later, so QTRY waits for the guard to clear.
        QTRY_VERIFY(!form);
    }

    void lastPageWhilePagesArrive()
    {
        // The document is fed by hand: 5 page slots exist, but pageCount stays 0 until
        // pageAvailable reports pages.
        auto *form = new TRepPreviewForm;
        QPointer<TRepPreviewForm> guard(form);
        auto doc = std::make_shared<ReportDocument>();
        doc->pages.resize(5);
        form->setDocument(doc);
        QCOMPARE(form->pageCount(), 0);
        // Reports 2 pages ready at 40%, which the label and bar both show.
        form->pageAvailable(2, 40);
        QCOMPARE(form->progressLabel()->text(), QString("Loading... (40%)"));
        QCOMPARE(form->progressBar()->value(), 40);
        // Last page goes to the last page that has arrived, 2. When 4 pages arrive, only the total
        // grows while the current page stays at 2.
        QTest::mouseClick(form->button("Last page"), Qt::LeftButton);
        QCOMPARE(form->pageLabel()->text(), QString("Page 2 of 2"));
        form->pageAvailable(4, 80);
        QCOMPARE(form->pageLabel()->text(), QString("Page 2 of 4"));
        form->close();
        QTRY_VERIFY(!guard);
    }

    void closingWhileLayingOutCancels()
    {
        QWidget window;
        ReportRunner runner(&window);
        ReportSources s = sources();
        // Close the window as soon as the first page is shown.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TRepPreviewForm *>(w))
                    f->close();
        });
        QPointer<TRepPreviewForm> form = runner.preview(*m_report, s);
        // The form may already be gone, or it remains marked cancelled.
        QVERIFY(!form || form->cancelled());
        QTRY_VERIFY(!form);
        // The data set is back where it was and usable.
        QCOMPARE(m_db->dataSetObject("Orders")->dataSet().recNo(), 0);
    }

    void exportCommandsOfferTheirFilters()
    {
        QWidget window;
        ReportRunner runner(&window);
        // Each export option is listed with the first filter it should offer and the file the
        // dialog returns.
        struct Case
        {
            int option;
            QString filter, file;
        } cases[] = {
            {0, "PDF Files (*.pdf)", "r.pdf"},   {2, "RichText Files (*.rtf)", "r.rtf"},
            {3, "Excel Files (*.xls)", "r.xls"}, {4, "Text Files (*.txt)", "r.txt"},
            {5, "WMF Files (*.wmf)", "r.wmf"},   {6, "CSV Files (*.csv)", "r.csv"},
        };
        for (const Case &c : cases) {
            m_answer = m_dirp->filePath(c.file);
            runner.command(ctPrintReport, *m_report, c.option, sources());
            QCOMPARE(m_filters.value(0), c.filter);
            // Over 100 bytes shows real content was written for each format.
            QVERIFY2(QFile(m_answer).size() > 100, qPrintable(c.file));
            // Option 3 offers xlsx as its second filter.
            if (c.option == 3) // the newer workbook beside the older one
                QCOMPARE(m_filters.value(1), QString("Excel Workbooks (*.xlsx)"));
        }
        // Cancelling exports nothing.
        m_answer.clear();
        // The file is removed first, so its absence afterwards shows the run with a cleared answer
        // wrote nothing.
        QFile::remove(m_dirp->filePath("r.csv"));
        runner.command(ctPrintReport, *m_report, 6, sources());
        QVERIFY(!QFile::exists(m_dirp->filePath("r.csv")));
        // Other options do nothing, without a dialog.
        const int dialogs = m_dialogs;
        // Option 9 must show neither a dialog nor a message.
        runner.command(ctPrintReport, *m_report, 9, sources());
        QCOMPARE(m_dialogs, dialogs);
        QVERIFY(m_messages.isEmpty());
    }

    void failedExportSaysWhichFileAndWhy()
    {
        QWidget window;
        ReportRunner runner(&window);
        // The folders do not exist, so the one message must name the file and give the reason.
        m_answer = m_dirp->filePath("no/such/folder/r.pdf");
        runner.command(ctPrintReport, *m_report, 0, sources());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith("Error: Cannot write \""));
        QVERIFY(m_messages[0].contains("r.pdf"));
        QVERIFY(m_messages[0].contains("the folder does not exist"));
        // Export by file name (the methods): unknown ids and empty names do nothing.
        QVERIFY(!runner.exportToFile(*m_report, 1, m_dirp->filePath("x.pdf"), sources()));
        QVERIFY(!runner.exportToFile(*m_report, 0, QString(), sources()));
        // Option 6 by name succeeds and adds no message, so the count stays 1.
        QVERIFY(runner.exportToFile(*m_report, 6, m_dirp->filePath("x.csv"), sources()));
        QCOMPARE(m_messages.size(), 1);
    }

    void printingGoesToTheFileOrSaysWhyNot()
    {
        QWidget window;
        ReportRunner runner(&window);
        // Option 1 prints at once, without any dialog.
        const QString file = m_dirp->filePath("printed.pdf");
        // The variable sends printing to a PDF file. Option 1 then prints with no dialog, and
        // pdfinfo must count the 3 pages seen in the preview.
        qputenv("PAGEWRIGHT_PRINT_TO", file.toLocal8Bit());
        runner.command(ctPrintReport, *m_report, 1, sources());
        QCOMPARE(m_dialogs, 0);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        QCOMPARE(pdfPages(file), 3);
        // A print target that cannot be written says so.
        qputenv("PAGEWRIGHT_PRINT_TO", m_dirp->filePath("none/x.pdf").toLocal8Bit());
        // An unwritable print target makes print return false with one message naming the reason.
        QVERIFY(!runner.print(*m_report, sources()));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains("the folder does not exist"));
        qunsetenv("PAGEWRIGHT_PRINT_TO");
        m_messages.clear();
        // The no-printer message is checked only where no printer is installed.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            QVERIFY(!runner.print(*m_report, sources()));
            QCOMPARE(m_messages, QStringList{"Error: There is no printer to print on."});
        }
        // Printer set-up keeps its dialog to the command.
        runner.command(ctPrinterSetup, *m_report, 0, sources());
        // Printing showed no dialog, so this one from printer setup is the first.
        QCOMPARE(m_dialogs, 1);
    }

    void progressWindowCancelsALongExport()
    {
        QWidget window;
        ReportRunner runner(&window);
        // Progress must be on for a progress dialog to appear.
        QCOMPARE(dynamic_cast<TAuReportProps &>(*m_report->Properties).ShowProgress, true);
        // Cancel as soon as the window exists (after the first page).
        QString label;
        // Runs when the event loop turns inside the export; the label is read before cancelling.
        QTimer::singleShot(0, this, [&] {
            if (auto *dialog = window.findChild<QProgressDialog *>()) {
                label = dialog->labelText();
                dialog->cancel();
            }
        });
        const QString file = m_dirp->filePath("cancelled.csv");
        QVERIFY(!runner.exportToFile(*m_report, 6, file, sources()));
        QCOMPARE(label, QString("Preparing the report..."));
        // A cancelled export leaves no file, shows no message and puts the Orders data set back at
        // record 0.
        QVERIFY(!QFile::exists(file));
        QVERIFY(m_messages.isEmpty()); // a cancel is no failure
        QCOMPARE(m_db->dataSetObject("Orders")->dataSet().recNo(), 0);
        // Not cancelled: the file is written and the window is gone.
        QVERIFY(runner.exportToFile(*m_report, 6, file, sources()));
        QVERIFY(QFile(file).size() > 100);
        // After a finished export the progress dialog no longer exists.
        QVERIFY(!window.findChild<QProgressDialog *>());
    }

    void frameEditorReturnsTheEditedFrame()
    {
        TQRFrame frame;
        frame.Color = 0x123456; // a custom colour
        frame.Style = 3;
        frame.Width = 2;
        frame.DrawTop = true;
        // Runs once accepted and once rejected; a rejected dialog must leave the copy taken before
        // exec unchanged.
        for (bool ok : {true, false}) {
            TReportFrameForm form;
            form.setFrame(frame);
            QCOMPARE(form.windowTitle(), QString("Frame"));
            QCOMPARE(form.frame(), frame); // unchanged values come back as they were
            form.colorList()->setCurrentIndex(form.colorList()->findText("clRed"));
            // 12000 is past the limit; the check below expects it clamped to 9999 on accept.
            form.widthEdit()->setValue(12000); // past the largest width
            form.side("Draw Left")->setChecked(true);
            form.side("Draw Top")->setChecked(false);
            TQRFrame edited = frame;
            // Queued so exec has its loop running when accept or reject fires.
            QTimer::singleShot(0, &form, ok ? &QDialog::accept : &QDialog::reject);
            const bool accepted = form.exec() == QDialog::Accepted;
            QCOMPARE(accepted, ok);
            if (accepted)
                edited = form.frame();
            QCOMPARE(edited.Color, ok ? 0x0000FF : 0x123456);
            QCOMPARE(edited.Width, ok ? 9999 : 2);
            QCOMPARE(edited.DrawLeft, ok);
            QCOMPARE(edited.DrawTop, !ok);
            QCOMPARE(edited.Style, quint8(3)); // the hidden style list keeps it
        }
    }

    void printsToACupsPdfQueueWhereThereIsOne()
    {
        QProcess lp;
        // Lists the print queues and skips the test unless one mentions PDF.
        lp.start("lpstat", {"-p"});
        if (!lp.waitForFinished(10000) || !lp.readAllStandardOutput().contains("PDF"))
            QSKIP("no CUPS-PDF queue (Debian printer-driver-cups-pdf)");
        QWidget window;
        ReportRunner runner(&window);
        QVERIFY(runner.print(*m_report, sources()));
        QVERIFY(m_messages.isEmpty());
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
