// When track bars, check boxes and radio buttons run their handlers: the user's actions
// through real mouse and key events, and changes made by code.
#include "platform/controls/CheckBox.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TrackBar.h"
#include "SliderHelpers.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Error.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>
#include <memory>
#include <stdexcept>

class TestChangeNotifications : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    plat::ScriptedDialogs* m_dialogs = nullptr;

private slots:
    void init()
    {
        auto scripted = std::make_unique<plat::ScriptedDialogs>();
        m_dialogs = scripted.get();
        plat::setDialogs(std::move(scripted));
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 200);
    }
    void cleanup()
    {
        m_window.reset();
        plat::setDialogs(nullptr);
    }

    // Each user action notifies once, also when it leaves the position where it was.
    void trackBarUserActions()
    {
        auto* bar = new plat::TTrackBar(m_window.get(), QStringLiteral("bar"));
        bar->setGeometry(10, 10, 273, 33);
        bar->setRange(0, 50);
        QList<int> seen;
        bar->OnChange = [&] { seen << bar->Position(); };
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(seen, QList<int>{1});
        QTest::keyClick(bar, Qt::Key_Home);
        QTest::keyClick(bar, Qt::Key_Home); // already at 0
        QTest::keyClick(bar, Qt::Key_Left); // cannot move
        QCOMPARE(seen, (QList<int>{1, 0, 0, 0}));

        // A drag notifies at each new position and once more at its end.
        seen.clear();
        const QPoint start = handleCentre(bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, start + QPoint(60, 0));
        const int dragged = bar->Position();
        QVERIFY(dragged > 0);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(60, 0));
        QCOMPARE(seen, (QList<int>{dragged, dragged}));

        // A press and release without a move still ends a drag.
        seen.clear();
        const QPoint at = handleCentre(bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        QCOMPARE(seen, QList<int>{dragged});
    }

    // Code: a different position notifies, the same one does not; out of range is clamped.
    void trackBarSetByCode()
    {
        plat::TTrackBar bar(nullptr, QStringLiteral("bar"));
        bar.setRange(-255, 255);
        int calls = 0;
        int positionSeen = 99;
        bar.OnChange = [&] { ++calls; positionSeen = bar.Position(); };
        bar.setPosition(0);
        QCOMPARE(calls, 0);
        bar.setPosition(-100);
        QCOMPARE(calls, 1);
        QCOMPARE(positionSeen, -100);
        bar.setPosition(-100);
        QCOMPARE(calls, 1);
        bar.setPosition(1000);
        QCOMPARE(positionSeen, 255);
        QCOMPARE(calls, 2);
    }

    // A handler that resets another bar runs that bar's handler before it goes on, and a
    // bar reset from inside its own notification stays reset.
    void handlersNest()
    {
        plat::TTrackBar a(nullptr, QStringLiteral("a")), b(nullptr, QStringLiteral("b"));
        a.setRange(0, 10);
        b.setRange(0, 10);
        QStringList order;
        a.OnChange = [&] {
            order << QStringLiteral("a in %1").arg(a.Position());
            b.setPosition(0);
            order << QStringLiteral("a out %1").arg(a.Position());
        };
        b.OnChange = [&] {
            order << QStringLiteral("b in %1").arg(b.Position());
            a.setPosition(0);
            order << QStringLiteral("b out");
        };
        b.setPosition(5);
        order.clear();
        a.setPosition(3);
        QCOMPARE(order, (QStringList{"a in 3", "b in 0", "a in 0", "a out 0", "b out", "a out 0"}));
        QCOMPARE(a.Position(), 0);
        QCOMPARE(b.Position(), 0);
    }

    // An error of a handler run by code reaches the code; one run by the user is shown.
    void errorsOfHandlers()
    {
        auto* bar = new plat::TTrackBar(m_window.get(), QStringLiteral("bar"));
        bar->setGeometry(10, 10, 273, 33);
        bar->setRange(0, 10);
        bar->OnChange = [] { throw plat::Error(QStringLiteral("Scan line index out of range")); };
        bool reached = false;
        try {
            bar->setPosition(4);
        } catch (const plat::Error& e) {
            reached = e.message() == QStringLiteral("Scan line index out of range");
        }
        QVERIFY(reached);
        QCOMPARE(bar->Position(), 4); // the new position stays
        QVERIFY(m_dialogs->errors.isEmpty());
        m_window->show();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(m_dialogs->errors, QStringList{"Scan line index out of range"});
        QCOMPARE(bar->Position(), 5);
    }

    void checkBoxAndRadioButtons()
    {
        auto* box = new plat::TCheckBox(m_window.get(), QStringLiteral("box"));
        box->setGeometry(10, 10, 100, 17);
        auto* first = new plat::TRadioButton(m_window.get(), QStringLiteral("first"));
        first->setGeometry(10, 40, 100, 17);
        auto* second = new plat::TRadioButton(m_window.get(), QStringLiteral("second"));
        second->setGeometry(10, 70, 100, 17);
        QStringList seen;
        box->OnClick = [&] { seen << QStringLiteral("box %1").arg(box->Checked()); };
        first->OnClick = [&] { seen << QStringLiteral("first"); };
        second->OnClick = [&] { seen << QStringLiteral("second"); };
        first->setChecked(true);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        // The user: every change of the box, a radio button when it becomes checked.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 8)); // already checked
        QCOMPARE(seen, (QStringList{"first", "box 1", "box 0", "second"}));
        QVERIFY(!first->Checked());

        // Code: the same, once per change.
        seen.clear();
        box->setChecked(true);
        box->setChecked(true);
        first->setChecked(true);
        QCOMPARE(seen, (QStringList{"box 1", "first"}));
        QVERIFY(!second->Checked());
    }
};

QTEST_MAIN(TestChangeNotifications)
#include "test_change_notifications.moc"
