// Printing on a default printer whose queue refuses every job.
#include "PrintFixture.h"
#include "PrintedPage.h"

#include "platform/system/Printer.h"

#include <QDir>

#include <cups/cups.h>

namespace {

QString rejectingQueue() { return qEnvironmentVariable("LUMERAMA_REJECTING_PRINTER"); }

// Every job the scheduler holds or held for the queue.
int jobsOf(const QString& queue)
{
    cups_job_t* list = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, list);
    return count;
}

} // namespace

class TestRefusedPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        if (rejectingQueue().isEmpty())
            QSKIP("no rejecting print queue here (scripts/test sets one up)");
    }

    // The user is told which printer refused and that the page was not printed; no job
    // is left anywhere, and the next print meets the same answer.
    void refusedJobIsReported()
    {
        const QString queue = rejectingQueue();
        const QString pic = m_dir.path() + "/pic.bmp";
        writeBytes(pic, plat::encodeBmp(testPicture(8, 6)));
        ViewerRun run;
        openCollection(run, m_dir.path() + "/one.glr", {pic});
        QCOMPARE(jobsOf(queue), 0);
        for (int attempt = 0; attempt < 2; ++attempt) {
            run.dialogs->errors.clear();
            ViewerRun::click(frmMain->mnuPrint);
            QCOMPARE(run.dialogs->errors.size(), 1);
            const QString shown = run.dialogs->errors.first();
            QVERIFY2(shown.startsWith("The page was not printed: the printer " + queue + " did not accept the print job"),
                     qPrintable(shown));
            QVERIFY(!plat::Printer().Printing());
        }
        QCOMPARE(jobsOf(queue), 0);
        // The page drawn for the queue is not left behind.
        QCOMPARE(QDir(QDir::tempPath()).entryList({"lumerama-print-*"}, QDir::Files), QStringList());
    }
};

int main(int argc, char** argv)
{
    // The rejecting queue is the default printer of this test alone.
    qputenv("PRINTER", qgetenv("LUMERAMA_REJECTING_PRINTER"));
    qunsetenv("LPDEST");
    QTemporaryDir temp;
    qputenv("TMPDIR", temp.path().toUtf8());
    QApplication app(argc, argv);
    TestRefusedPrint test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_refused_print.moc"
