// A main window made smaller than its minimum from outside keeps working slots.
#include "viewer/ViewerFixture.h"

class TestSmallWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void windowBelowItsMinimumKeepsTwoSlots()
    {
        ViewerRun run;
        openCollection(run, m_dir.filePath("small.glr"), writeNumberedPictures(m_dir.path(), "p", 4, ".bmp", 20, 10));

        // No window manager keeps the size hints: the window gets what it is given.
        frmMain->setMinimumSize(0, 0);
        for (int height : {150, 60, 200}) {
            ViewerRun::setOuterHeight(height);
            QCOMPARE(SlotCount, 2);
            QVERIFY(frmMain->Img[1] && frmMain->Img[2]);
        }
        frmMain->BtnDownClick(); // to slot 2
        frmMain->BtnDownClick(); // the strip scrolls
        QCOMPARE(TopIndex, 1);
        QCOMPARE(frmMain->Img[1]->picture().width(), 22);
        QCOMPARE(frmMain->Img[2]->picture().width(), 23);
        ViewerRun::setOuterHeight(100);
        QCOMPARE(frmMain->Image1->picture().width(), 22);
        QVERIFY(run.dialogs->errors.isEmpty());
    }
};

QTEST_MAIN(TestSmallWindow)
#include "test_small_window.moc"
