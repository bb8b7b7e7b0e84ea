// The stand-in controls the main window is built from, on their own.
#include "platform/controls/Image.h"
#include "platform/controls/Menus.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/Timer.h"
#include "platform/controls/ValueListEditor.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QKeyEvent>
#include <QMenu>
#include <QtTest>
#include <cstring>

// Exercises the controls one by one, without the program's forms: settings or simulated input go
// in, and geometry, painted pixels, handler calls or state are compared. Tests with a _data
// partner run once per row of its table. Handlers are lambdas that write to local lists or
// counters, so the order of events can be compared as a list. The dialogs object is global: the
// two tests whose handlers throw install a scripted one to collect the error messages and reset it
// to null at their end.
class TestControls : public QObject {
    Q_OBJECT

    static void setPicture(plat::TImage& image, int w, int h)
    {
        // bmp is gone when this returns, so the tests rely on the picture not needing it after
        // assign.
        plat::Bitmap bmp(w, h);
        image.picture().assign(&bmp);
    }

private slots:
    void imageDrawsWhereItsSettingsSay_data()
    {
        // The column names and types must match the QFETCH lines of the test below, which look
        // them up by variable name.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QRect>("dest");
        const QSize small(50, 20), big(400, 100);
        // The control is 200 x 100.
        QTest::newRow("own size") << small << false << false << false << QRect(0, 0, 50, 20);
        // Centring halves the room left over: (200 - 50) / 2 = 75 and (100 - 20) / 2 = 40.
        QTest::newRow("own size centred") << small << false << false << true << QRect(75, 40, 50, 20);
        // Without proportional the two sides are scaled separately, by 4 and by 5, and the shape
        // is lost.
        QTest::newRow("stretch") << small << true << false << false << QRect(0, 0, 200, 100);
        // The smaller factor wins: 200 / 50 = 4 against 100 / 20 = 5, so the picture becomes 200 x
        // 80.
        QTest::newRow("stretch proportional up") << small << true << true << false << QRect(0, 0, 200, 80);
        // The same 200 x 80, with the 20 rows left over split into 10 above and 10 below.
        QTest::newRow("stretch proportional centred") << small << true << true << true << QRect(0, 10, 200, 80);
        // Proportional without stretch may shrink a picture but does not enlarge it.
        QTest::newRow("proportional alone keeps a small one") << small << false << true << false << QRect(0, 0, 50, 20);
        // 400 x 100 needs the factor 0.5 to fit the width, giving 200 x 50 and a top of (100 - 50)
        // / 2 = 25.
        QTest::newRow("proportional alone shrinks a large one") << big << false << true << true << QRect(0, 25, 200, 50);
        // The height decides: 3 * 100 / 7 is 42.86, and the width is cut to 42, not rounded to 43.
        QTest::newRow("truncated") << QSize(3, 7) << true << true << false << QRect(0, 0, 42, 100);
    }
    void imageDrawsWhereItsSettingsSay()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, stretch);
        QFETCH(bool, proportional);
        QFETCH(bool, center);
        QFETCH(QRect, dest);
        plat::TImage image;
        // The rectangles in the table hold for this size alone.
        image.resize(200, 100);
        setPicture(image, picture.width(), picture.height());
        image.setStretch(stretch);
        image.setProportional(proportional);
        image.setCenter(center);
        QCOMPARE(image.destRect(), dest);
    }

    void imageAutoSize()
    {
        plat::TImage image;
        image.resize(90, 90);
        // Emptiness counts differently by moment: switching auto size on with no picture collapses
        // 90 x 90 to 0 x 0, while clearing a picture later keeps its last size.
        image.setAutoSize(true);
        QCOMPARE(image.size(), QSize(0, 0));   // empty picture
        setPicture(image, 30, 20);
        QCOMPARE(image.size(), QSize(30, 20));
        image.setWidth(500);                    // no effect while on
        QCOMPARE(image.size(), QSize(30, 20));
        image.picture().clear();                // an empty picture keeps the size
        QCOMPARE(image.size(), QSize(30, 20));
        // Switching off brings back no earlier size; from here setSize works again and a new
        // picture leaves the control at 70 x 60.
        image.setAutoSize(false);
        image.setSize(70, 60);
        QCOMPARE(image.size(), QSize(70, 60));
        setPicture(image, 10, 10);
        QCOMPARE(image.size(), QSize(70, 60));
    }

    void imageMouseEvents()
    {
        plat::TImage image(nullptr, QStringLiteral("img"));
        image.resize(40, 30);
        QStringList got;
        image.OnClick = [&] { got << "click"; };
        image.OnMouseDown = [&](Qt::MouseButton b, int x, int y) {
            got << QStringLiteral("down %1 %2,%3").arg(b == Qt::LeftButton ? "L" : "R").arg(x).arg(y);
        };
        image.OnMouseMove = [&](int x, int y) { got << QStringLiteral("move %1,%2").arg(x).arg(y); };
        image.OnMouseUp = [&](Qt::MouseButton, int x, int y) { got << QStringLiteral("up %1,%2").arg(x).arg(y); };
        // A left click inside: the click comes before the mouse-up.
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(5, 6));
        QCOMPARE(got, QStringList({"down L 5,6", "click", "up 5,6"}));
        // Released outside the control, or with the right button: no click.
        got.clear();
        QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(5, 6));
        // x = 50 lies beyond the width of 40. The mouse-up still arrives, with the outside
        // coordinate, but the click is dropped.
        QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(50, 6));
        QTest::mouseClick(&image, Qt::RightButton, {}, QPoint(1, 1));
        QCOMPARE(got, QStringList({"down L 5,6", "up 50,6", "down R 1,1", "up 1,1"}));
        // A failing handler is shown and the other events still run.
        auto dialogs = std::make_unique<plat::ScriptedDialogs>();
        // Ownership moves into setDialogs on the next line, so the plain pointer is taken first.
        // It must not be used after the reset at the end.
        plat::ScriptedDialogs* shown = dialogs.get();
        plat::setDialogs(std::move(dialogs));
        got.clear();
        // The exception has to be caught within the control's event handling: its text goes to the
        // dialogs, and "up 2,3" must still follow.
        image.OnClick = [] { throw std::runtime_error("click failed"); };
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(2, 3));
        QCOMPARE(shown->errors, QStringList({"click failed"}));
        QCOMPARE(got, QStringList({"down L 2,3", "up 2,3"}));
        plat::setDialogs(nullptr);
    }

    void transparentImageLeavesOutTheBottomLeftColour()
    {
        QWidget back;
        back.resize(20, 20);
        QPalette pal;
        // A green background makes each left-out pixel visible as green in the grab.
        pal.setColor(QPalette::Window, QColor(0, 255, 0));
        back.setPalette(pal);
        back.setAutoFillBackground(true);
        auto* image = new plat::TImage(&back, "layer");
        image->setGeometry(0, 0, 20, 20);
        // Stretching 2 x 2 to 20 x 20 turns a pixel into a 10 x 10 block, so the point (5, 15)
        // falls in the bottom-left pixel and (15, 5) in the top-right one.
        image->setStretch(true);
        image->setTransparent(true);
        plat::Bitmap bmp(2, 2);
        // Bytes are stored blue, green, red, so {0, 0, 255} is red.
        const uint8_t red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
        // Lays out a chequer: blue, red in the top row and red, blue in the bottom row. Red thus
        // appears at the bottom left, where the transparent colour is taken from, and once more
        // elsewhere.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                memcpy(bmp.scanLine(y) + 3 * x, (y == 1 && x != 1) || (y == 0 && x == 1) ? red : blue, 3);
        image->picture().assign(&bmp);
        QImage shot = back.grab().toImage();
        QCOMPARE(QColor(shot.pixel(5, 15)), QColor(0, 255, 0));    // bottom-left: red, left out
        QCOMPARE(QColor(shot.pixel(15, 5)), QColor(0, 255, 0));    // the same red elsewhere
        QCOMPARE(QColor(shot.pixel(5, 5)), QColor(0, 0, 255));     // blue stays
        // Edited pixels are seen at the next paint.
        memcpy(image->picture().bitmap().scanLine(0), red, 3);
        // Announces the edit made through scanLine. The top-left pixel is now red like the
        // bottom-left one, so green shows through at (5, 5).
        image->picture().changed();
        shot = back.grab().toImage();
        QCOMPARE(QColor(shot.pixel(5, 5)), QColor(0, 255, 0));
    }

    void scrollBoxKeepsPositionsInRange()
    {
        plat::TScrollBox box;
        box.resize(200, 150);
        // The parent is box.contents(), the widget that scrolls, not the box itself.
        auto* content = new QWidget(box.contents());
        content->setGeometry(0, 0, 500, 400);
        content->show();
        box.show();
        plat::TControlScrollBar& h = box.HorzScrollBar();
        plat::TControlScrollBar& v = box.VertScrollBar();
        QVERIFY(h.isShown() && v.isShown());
        h.setPosition(10000);
        // The end of the range is the content width less the visible width. The vertical bar takes
        // room, so the visible width is asked for and not assumed to be 200.
        QCOMPARE(h.Position(), 500 - box.clientSize().width());
        // Scrolling right by some pixels moves the content left by the same number.
        QCOMPARE(content->mapTo(&box, QPoint(0, 0)).x(), -h.Position());
        h.setPosition(-5);
        QCOMPARE(h.Position(), 0);
        v.setPosition(30);
        QCOMPARE(v.Position(), 30);
        // Hidden: no range, position 0, content from its top-left corner.
        v.setVisible(false);
        // Hiding the bar drops the position of 30 set before, and the next call shows that a
        // hidden bar accepts no new one.
        QCOMPARE(v.Position(), 0);
        v.setPosition(30);
        QCOMPARE(v.Position(), 0);
        QVERIFY(!v.isShown());
        QCOMPARE(box.clientSize().width(), 200);   // no vertical bar takes room
        // A content that fits needs no bar.
        content->resize(100, 100);
        // 100 pixels fit into 200, so the range is empty and 40 ends up as 0.
        h.setPosition(40);
        QVERIFY(!h.isShown());
        QCOMPARE(h.Position(), 0);
        QCOMPARE(box.clientSize(), QSize(200, 150));
    }

    void speedButtonDown()
    {
        // No group index is set, so the button does not latch: Down changes through setDown, not
        // through clicks.
        plat::TSpeedButton plain(nullptr, "plain");
        plain.setDown(true);
        QVERIFY(plain.Down());
        plain.click();                 // a click leaves Down as set
        QVERIFY(plain.Down());
        plat::TSpeedButton grouped(nullptr, "grouped");
        // With a group index a click latches the button down.
        grouped.setGroupIndex(1);
        grouped.click();
        QVERIFY(grouped.Down());
        grouped.click();               // stays down without AllowAllUp
        QVERIFY(grouped.Down());
        // Now a click on the button that is down may release it, leaving the group with none down.
        grouped.setAllowAllUp(true);
        grouped.click();
        QVERIFY(!grouped.Down());
        // Without focus of its own, a clicked button leaves the keyboard with the widget that had
        // it.
        QCOMPARE(grouped.focusPolicy(), Qt::NoFocus);
    }

    void virtualKeyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        // The expected codes are Windows virtual-key codes. The keypad modifier matters: minus
        // gives 109 on the keypad and 189 on the main keys.
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 107;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 109;
        QTest::newRow("main -") << int(Qt::Key_Minus) << 0 << 189;
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 40;
        // Shift does not alter the code; the F5 and letter rows check the same for Shift and Ctrl.
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 32;
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << 38;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << 8;
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << 116;
        QTest::newRow("esc") << int(Qt::Key_Escape) << 0 << 27;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << 13;
        // Qt has two keys for Return and Enter, and both must give 13.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13;
        QTest::newRow("letter") << int(Qt::Key_M) << int(Qt::ControlModifier) << 77;
    }
    void virtualKeyCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QKeyEvent e(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(plat::virtualKeyCode(&e), code);
    }

    void shortcutRouter()
    {
        auto owned = std::make_unique<plat::ScriptedDialogs>();
        plat::ScriptedDialogs* dialogs = owned.get();
        plat::setDialogs(std::move(owned));
        QWidget form;
        auto* control = new QWidget(&form);
        plat::TMainMenu main(&form, "main");
        auto* menu = new plat::TMenuItem(main.Items(), plat::TMenuItem::Submenu, "menu", "&Menu");
        QStringList ran;
        auto* zoom = new plat::TMenuItem(menu, plat::TMenuItem::Command, "zoom", "Zoom",
                                         QKeyCombination(Qt::Key_F11));
        zoom->OnClick = [&] { ran << "zoom"; };
        auto* shifted = new plat::TMenuItem(menu, plat::TMenuItem::Command, "shifted", "Shifted",
                                            QKeyCombination(Qt::ShiftModifier, Qt::Key_F11));
        shifted->OnClick = [&] { ran << "shifted"; };
        plat::TPopupMenu popup(&form, "popup");
        // Has the same F11 as zoom, so the focused control alone decides which of the two runs.
        auto* own = new plat::TMenuItem(popup.Items(), plat::TMenuItem::Command, "own", "Own",
                                        QKeyCombination(Qt::Key_F11));
        own->OnClick = [&] { ran << "own"; };
        plat::setPopupMenu(control, &popup);

        // The result tells whether the key was taken, not whether a handler ran; the list ran
        // shows the latter.
        auto press = [&](Qt::Key k, Qt::KeyboardModifiers m, const QWidget* focus) {
            QKeyEvent e(QEvent::KeyPress, k, m);
            return plat::routeShortCut(&e, &main, focus);
        };
        QVERIFY(press(Qt::Key_F11, Qt::NoModifier, nullptr));
        QVERIFY(press(Qt::Key_F11, Qt::ShiftModifier, nullptr));
        QVERIFY(!press(Qt::Key_F11, Qt::ControlModifier, nullptr));   // not a shortcut: goes on
        QVERIFY(press(Qt::Key_F11, Qt::NoModifier, control));          // the focused control's menu first
        QCOMPARE(ran, QStringList({"zoom", "shifted", "own"}));
        // Taken while disabled, itself or a menu above it; nothing runs.
        own->setEnabled(false);
        // zoom is still enabled here, yet it does not run: a disabled match in the pop-up menu
        // uses up the key and the main menu is not tried.
        QVERIFY(press(Qt::Key_F11, Qt::NoModifier, control));
        zoom->setEnabled(false);
        QVERIFY(press(Qt::Key_F11, Qt::NoModifier, nullptr));
        // shifted itself stays enabled; its disabled parent is what stops the shortcut.
        menu->setEnabled(false);
        QVERIFY(press(Qt::Key_F11, Qt::ShiftModifier, nullptr));
        QCOMPARE(ran.size(), 3);
        // Click runs only while the item is enabled; a menu click goes through the guard.
        shifted->Click();
        // menu is still disabled at this point, so Click looks at the item's own state and not at
        // its parents.
        QCOMPARE(ran.size(), 4);
        shifted->OnClick = [] { throw std::runtime_error("shortcut failed"); };
        // Needed for the shortcut to reach the throwing handler. The error then lands in the
        // dialogs, and the key still counts as taken.
        menu->setEnabled(true);
        QVERIFY(press(Qt::Key_F11, Qt::ShiftModifier, nullptr));
        QCOMPARE(dialogs->errors, QStringList({"shortcut failed"}));
        plat::setDialogs(nullptr);
    }

    void menuShowsCaptionAndShortcut()
    {
        QWidget form;
        plat::TPopupMenu popup(&form, "p");
        auto* item = new plat::TMenuItem(popup.Items(), plat::TMenuItem::Command, "i", "&Effects...   ",
                                         QKeyCombination(Qt::ControlModifier, Qt::Key_E), "hint");
        // The trailing spaces of the caption are kept, and a tab separates it from the shortcut
        // text.
        QCOMPARE(item->action()->text(), QStringLiteral("&Effects...   \tCtrl+E"));
        QCOMPARE(item->action()->statusTip(), QStringLiteral("hint"));
        item->setChecked(true);
        // Triggering a checkable QAction toggles it. With no handler set, the mark must be back to
        // checked afterwards.
        item->action()->trigger();   // the handler, not the menu, sets the check mark
        QVERIFY(item->Checked() && item->action()->isChecked());
    }

    void valueList()
    {
        plat::TValueListEditor list;
        QCOMPARE(list.Count(), 0);
        // An empty list still reports two rows, and reading row 1 gives an empty key, not an
        // error.
        QCOMPARE(list.RowCount(), 2);
        QCOMPARE(list.Keys(1), QString());
        // Rows are added at the end and counted from 1, so "b" is row 2.
        list.InsertRow("a", "1", true);
        list.InsertRow("b", "2", true);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.Keys(2), QStringLiteral("b"));
        QCOMPARE(list.Values(1), QStringLiteral("1"));
        list.Clear();
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.Keys(1), QString());
    }

    void timer()
    {
        plat::TTimer t(nullptr, "t");
        int ticks = 0;
        t.OnTimer = [&] { ++ticks; };
        t.setInterval(10);
        // Two ticks prove that the timer repeats and is no single shot. The macro runs the event
        // loop while it waits.
        QTRY_VERIFY(ticks >= 2);
        t.setEnabled(false);
        const int stopped = ticks;
        // About five intervals of 10 ms, enough for a timer still running to raise the count.
        QTest::qWait(50);
        QCOMPARE(ticks, stopped);
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
