#include "tests/gui/failonwarning.h"
#include "widgets/firstframe.h"

#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Counts the window's paint events, and notes how many there were when each
// piece of work ran.
struct Window : QWidget
{
    int paints = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QWidget::event(e);
    }
};

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // Work waits for the first paint, runs after it in the order given, only
    // while its context lives; once the frame is out, work runs at once.
    void workWaitsForTheFirstFrame()
    {
        Window window;
        window.resize(100, 50);
        QStringList ran;
        QObject context;
        auto gone = std::make_unique<QObject>();
        afterFirstFrame(&window, &context,
                        [&] { ran << QStringLiteral("first %1").arg(window.paints); });
        afterFirstFrame(&window, gone.get(), [&] { ran << QStringLiteral("gone"); });
        afterFirstFrame(&window, &context, [&] {
            ran << QStringLiteral("second");
            // Given while the waiting work runs: the frame is out, so at once.
            afterFirstFrame(&window, &context, [&] { ran << QStringLiteral("nested"); });
        });
        gone.reset();
        QVERIFY(!firstFrameShown(&window));
        QCoreApplication::processEvents();
        QVERIFY(ran.isEmpty()); // not shown, not painted

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(firstFrameShown(&window));
        QCOMPARE(ran, (QStringList{QStringLiteral("first 1"), QStringLiteral("second"),
                                   QStringLiteral("nested")}));

        afterFirstFrame(&window, &context, [&] { ran << QStringLiteral("later"); });
        QCOMPARE(ran.last(), QStringLiteral("later"));
    }

    // A window nobody waited on counts as shown once it is on the screen.
    void unwatchedWindowOnTheScreen()
    {
        Window window;
        window.resize(100, 50);
        QVERIFY(!firstFrameShown(&window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);
        QVERIFY(firstFrameShown(&window));
        bool ran = false;
        afterFirstFrame(&window, &window, [&] { ran = true; });
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "test_firstframe.moc"
