#include "tests/gui/failonwarning.h"

// SIGTERM and SIGINT end the event loop as a normal exit does: the windows get
// their close, the loop returns 0, and the process is not killed outright.
#include "platform/quitsignals.h"

#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>

namespace {

class Window : public QWidget
{
public:
    explicit Window(bool refuseClose) : m_refuseClose(refuseClose) {}
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        if (m_refuseClose)
            event->ignore();
    }

private:
    bool m_refuseClose;
};

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void initTestCase();
    void signalEndsTheLoop_data();
    void signalEndsTheLoop();
};

void TestQuitSignals::initTestCase()
{
    Platform::quitOnTerminationSignals();
    Platform::quitOnTerminationSignals(); // a second call changes nothing
}

void TestQuitSignals::signalEndsTheLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("refuseClose");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGTERM, a window refuses to close") << SIGTERM << true;
}

void TestQuitSignals::signalEndsTheLoop()
{
    QFETCH(int, signal);
    QFETCH(bool, refuseClose);

    Window window(refuseClose);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTimer::singleShot(0, [signal] { std::raise(signal); });
    // Only there so that a lost signal fails the test instead of hanging it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(20000);

    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(window.closes, 1);
    QCOMPARE(window.isVisible(), refuseClose);
}

QTEST_MAIN(TestQuitSignals)
#include "test_quitsignals.moc"
