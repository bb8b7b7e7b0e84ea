// Printing where the print scheduler has no printer at all.
#include "PrintFixture.h"

#include <QDir>

class TestNoPrinter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void noDefaultPrinterPrintsNothing()
    {
        writeBytes(m_dir.path() + "/pic.bmp", plat::encodeBmp(testPicture(8, 6)));
        ViewerRun run;
        openCollection(run, m_dir.path() + "/one.glr", {m_dir.path() + "/pic.bmp"});
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        const QStringList cwdBefore = QDir().entryList(QDir::Files);
        ViewerRun::click(frmMain->mnuPrint);
        QCOMPARE(run.dialogs->errors, QStringList{"There is no default printer currently selected"});
        // Nothing printed into a file instead.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        QCOMPARE(QDir().entryList(QDir::Files), cwdBefore);
        // The next print meets the same refusal, not a job left begun.
        run.dialogs->errors.clear();
        ViewerRun::click(frmMain->mnuPrint);
        QCOMPARE(run.dialogs->errors, QStringList{"There is no default printer currently selected"});
    }
};

int main(int argc, char** argv)
{
    // The suite's scheduler without printers; elsewhere one that cannot be reached.
    QTemporaryDir nowhere;
    const QByteArray server = qEnvironmentVariableIsSet("LUMERAMA_NO_PRINTER_SERVER")
        ? qgetenv("LUMERAMA_NO_PRINTER_SERVER")
        : (nowhere.path() + "/no-scheduler.sock").toUtf8();
    qputenv("CUPS_SERVER", server);
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    QApplication app(argc, argv);
    TestNoPrinter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_no_printer.moc"
