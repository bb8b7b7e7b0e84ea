// The platform timer's Interval and Enabled rules.
#include "platform/controls/Timer.h"

#include <QtTest>

class TestTimer : public QObject {
    Q_OBJECT

private slots:
    // Setting the value a property has keeps the count running; a new value starts it
    // again; an interval of 0 gives no ticks while the timer stays enabled.
    void intervalAndEnabledRules()
    {
        plat::TTimer t(nullptr, "t");
        int ticks = 0;
        t.OnTimer = [&] { ++ticks; };
        t.setInterval(2000);
        QVERIFY(t.Enabled() && t.isTicking());
        QTest::qWait(400);
        t.setInterval(2000);
        t.setEnabled(true);
        QVERIFY2(t.remainingTime() <= 1700, qPrintable(QString::number(t.remainingTime())));
        t.setInterval(3000);
        QVERIFY(t.remainingTime() > 2700);

        t.setInterval(0);
        QVERIFY(t.Enabled());
        QVERIFY(!t.isTicking());
        t.setInterval(20);
        QTRY_VERIFY(ticks >= 2);

        t.setEnabled(false);
        QVERIFY(!t.isTicking());
        const int stopped = ticks;
        t.setInterval(10);
        QTest::qWait(60);
        QCOMPARE(ticks, stopped);
        QCOMPARE(t.Interval(), 10);
        t.setEnabled(true);
        QTRY_VERIFY(ticks > stopped);
    }
};

QTEST_MAIN(TestTimer)
#include "test_timer.moc"
