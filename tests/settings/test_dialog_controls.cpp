// The change events of the dialog controls: who runs them, and when.
#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TrackBar.h"
#include "platform/system/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

// Pins down which actions run the OnChange and OnClick handlers of the dialog controls. A track
// bar and a check box also notify when code changes them, whereas the combo box and the tab
// control stay silent for code and notify for the user's keys and clicks. The settings dialog's
// handlers depend on this difference. The colour box is tested with scripted dialogs, whose queued
// answers stand for the user's choices.
class TestDialogControls : public QObject {
    Q_OBJECT

private slots:
    void trackBarChange()
    {
        plat::TTrackBar bar(nullptr, "bar");
        bar.setRange(0, 255);
        // Range and position are set before the handler is attached, so the list starts empty.
        bar.setPosition(255);
        QStringList seen;
        bar.OnChange = [&] { seen << QString::number(bar.Position()); };
        bar.setPosition(255); // same position from code: nothing
        bar.setPosition(300); // brought into range: still the same
        QVERIFY(seen.isEmpty());
        // -4 is brought up to 0, which is a real move from 255 and therefore notifies once.
        bar.setPosition(-4);
        QCOMPARE(seen, QStringList{"0"});
        seen.clear();
        // The user's actions notify even when the bar cannot move.
        QTest::keyClick(&bar, Qt::Key_Left);
        QTest::keyClick(&bar, Qt::Key_Right);
        QTest::keyClick(&bar, Qt::Key_End);
        QTest::keyClick(&bar, Qt::Key_End);
        // Left at 0 reports 0, Right reports 1, the first End reports 255, and the second End
        // reports 255 again without a move.
        QCOMPARE(seen, QStringList({"0", "1", "255", "255"}));
    }

    void checkBoxClickOnEveryChange()
    {
        plat::TCheckBox box(nullptr, "box");
        int clicks = 0;
        box.OnClick = [&] { ++clicks; };
        box.setChecked(true);
        box.setChecked(true); // no change
        QCOMPARE(clicks, 1);
        box.click();
        QCOMPARE(clicks, 2);
        QCOMPARE(box.Checked(), false);
    }

    void wordWrappedCheckBox()
    {
        plat::TCheckBox box(nullptr, "box");
        box.setText("Automatically switch to the Full Screen mode when slide show starts");
        box.setWordWrap(true);
        box.setGeometry(0, 0, 200, 40);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The click lands in the lower half of the 40-pixel box, so the wrapped text must react as
        // well as the tick square.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(150, 30)); // on the second line
        QCOMPARE(box.Checked(), true);
    }

    void comboBoxChangeOnlyByTheUser()
    {
        plat::TComboBox combo(nullptr, "combo");
        combo.addItems({"English", "Select Other..."});
        int changes = 0;
        combo.OnChange = [&] { ++changes; };
        combo.setItemIndex(1);
        QCOMPARE(changes, 0);
        QTest::keyClick(&combo, Qt::Key_Up);
        QCOMPARE(changes, 1);
        QCOMPARE(combo.ItemIndex(), 0);
    }

    void tabChangeOnlyByTheUser()
    {
        plat::TTabControl tabs(nullptr, "tabs");
        tabs.addTab("Main");
        tabs.addTab("Print");
        int changes = 0;
        tabs.OnChange = [&] { ++changes; };
        tabs.setTabIndex(1);
        QCOMPARE(changes, 0);
        tabs.show();
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
        QCOMPARE(changes, 1);
        QCOMPARE(tabs.TabIndex(), 0);
    }

    void colourBoxListsAndCustomEntry()
    {
        auto scripted = std::make_unique<plat::ScriptedDialogs>();
        // The raw pointer is taken before ownership moves into setDialogs, so that answers can
        // still be queued later.
        auto* dialogs = scripted.get();
        plat::setDialogs(std::move(scripted));
        plat::TColorBox box(nullptr, "box");
        QCOMPARE(box.Selected(), plat::clWhite);
        QCOMPARE(box.currentText(), QString("White"));
        box.setSelected(plat::clWindowText);
        QCOMPARE(box.currentText(), QString("Window Text"));
        box.setSelected(plat::rgbColor(1, 2, 3));
        // Index 0 is the custom entry; a colour outside the list selects it and is stored there.
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.Selected(), plat::rgbColor(1, 2, 3));
        box.setSelected(plat::clRed);
        QCOMPARE(box.CustomColor(), plat::rgbColor(1, 2, 3)); // the custom entry keeps its colour
        // Picking the custom entry opens the colour dialog; a cancelled one keeps the colour.
        dialogs->colorAnswers = {std::nullopt, QColor(9, 8, 7)};
        box.setCurrentIndex(0);
        // In Qt, setCurrentIndex does not emit activated, which is kept for the user's choice, so
        // the test emits it. The first answer is a cancel, the second a colour.
        emit box.activated(0);
        QCOMPARE(box.Selected(), plat::rgbColor(1, 2, 3));
        emit box.activated(0);
        QCOMPARE(box.Selected(), plat::rgbColor(9, 8, 7));
        // Puts the real dialogs back for whatever runs next.
        plat::setDialogs(nullptr);
    }
};

QTEST_MAIN(TestDialogControls)
#include "test_dialog_controls.moc"
