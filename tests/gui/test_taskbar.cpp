#include "tests/gui/failonwarning.h"

// The taskbar-button wish stays with its window. Under offscreen there is no
// X connection: the wish is only remembered (the X11 side is checked on a real
// desktop by the end-to-end tests).
#include "platform/taskbar.h"

#include <QTest>
#include <QWidget>

class TestTaskbar : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void wishIsPerWindowAndLastOneWins();
    void wishSurvivesHideShowAndNewNativeWindow();
    void nullWindowIsHarmless();
};

void TestTaskbar::wishIsPerWindowAndLastOneWins()
{
    QWidget first;
    QWidget second;
    QVERIFY(!Platform::skipsTaskbar(&first));

    Platform::setSkipTaskbar(&first, true);
    QVERIFY(Platform::skipsTaskbar(&first));
    QVERIFY(!Platform::skipsTaskbar(&second));

    Platform::setSkipTaskbar(&first, false);
    QVERIFY(!Platform::skipsTaskbar(&first));
}

class RecreatableWidget : public QWidget
{
public:
    void destroyNativeWindow() { destroy(); }
};

void TestTaskbar::wishSurvivesHideShowAndNewNativeWindow()
{
    RecreatableWidget window;
    Platform::setSkipTaskbar(&window, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.hide();
    window.destroyNativeWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(Platform::skipsTaskbar(&window));

    // Set while shown, then kept on through the next hide and show.
    Platform::setSkipTaskbar(&window, false);
    window.hide();
    window.show();
    QVERIFY(!Platform::skipsTaskbar(&window));
}

void TestTaskbar::nullWindowIsHarmless()
{
    Platform::setSkipTaskbar(nullptr, true);
    QVERIFY(!Platform::skipsTaskbar(nullptr));
}

QTEST_MAIN(TestTaskbar)
#include "test_taskbar.moc"
