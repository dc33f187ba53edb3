// The tray minimiser on an offscreen window, with a fake notification-area
// icon (offscreen has no tray). Runs on the program's own application object,
// so "the application's main window" is the real thing.
#include "config-mysletka.h"
#include "platform/taskbar.h"
#include "runtime/application.h"
#include "tests/gui/failonwarning.h"
#include "tray/dcMinTray.h"
#include "widgets/confirmbox.h"
#include "widgets/syscommand.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// What the minimiser did to its icon, kept apart from the icon so that tests
// can still look after the minimiser (and the icon with it) is gone.
struct IconLog
{
    bool available = true;
    bool reportsDoubleClick = true;
    bool shown = false;
    QString tip;
    QIcon icon;
    int tipUpdates = 0;
    std::function<void(TTrayIcon::Reason)> handler;
    QPointer<QMenu> menu;
    int menuSets = 0;
    int menuPopUps = 0;

    void activate(TTrayIcon::Reason reason)
    {
        if (handler)
            handler(reason);
    }
};

class FakeTrayIcon : public TTrayIcon
{
public:
    explicit FakeTrayIcon(std::shared_ptr<IconLog> log) : m_log(std::move(log)) {}
    bool isAvailable() const override { return m_log->available; }
    bool reportsDoubleClick() const override { return m_log->reportsDoubleClick; }
    void setIcon(const QIcon &icon) override { m_log->icon = icon; }
    void setToolTip(const QString &tip) override
    {
        m_log->tip = tip;
        ++m_log->tipUpdates;
    }
    void show() override { m_log->shown = true; }
    void hide() override { m_log->shown = false; }
    void setActivationHandler(std::function<void(Reason)> handler) override
    {
        m_log->handler = std::move(handler);
    }
    void setMenu(QMenu *menu) override
    {
        m_log->menu = menu;
        ++m_log->menuSets;
    }
    // Opened for real, as the XEmbed icon opens it at the pointer.
    void popUpMenu(QMenu *menu) override
    {
        ++m_log->menuPopUps;
        menu->popup(QPoint(900, 700));
    }

private:
    std::shared_ptr<IconLog> m_log;
};

// Like the main window: an unfiltered minimise request minimises it.
class Form : public QWidget
{
public:
    Form()
    {
        setWindowTitle(QStringLiteral("Caption"));
        QPixmap picture(32, 32);
        picture.fill(Qt::red);
        setWindowIcon(QIcon(picture));
        resize(417, 346);
        move(237, 138);
    }

    int commandsSeen = 0;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == Platform::SysCommandEvent::eventType()) {
            ++commandsSeen;
            if (static_cast<Platform::SysCommandEvent *>(event)->command() ==
                Platform::SysCommandEvent::ScMinimize)
                showMinimized();
            return true;
        }
        return QWidget::event(event);
    }
};

// A window of nobody's that counts the presses the pointer makes on it.
class PressCounter : public QWidget
{
public:
    // A press sent to its window, as the window system would: true when it got
    // through (no modal window blocks this one).
    bool takesPress()
    {
        const int before = m_presses;
        QTest::mouseClick(windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        return m_presses > before;
    }

protected:
    void mousePressEvent(QMouseEvent *) override { ++m_presses; }

private:
    int m_presses = 0;
};

// Records, whenever the window shows, what the environment holds as the
// activation token then.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(QWidget *window) { window->installEventFilter(this); }

    int shows = 0;
    QByteArray tokenAtShow;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            tokenAtShow = qgetenv("XDG_ACTIVATION_TOKEN");
        }
        return false;
    }
};

// The access keys of the menu's entries: Qt's key codes for Cyrillic letters
// are the capitals' code points.
constexpr int KeyPe = 0x041F;
constexpr int KeyVe = 0x0412;

// A key press as the keyboard makes it: a letter carries its text.
void typeKey(QWidget *widget, int key)
{
    const QString text = key >= 0x0400 ? QString(QChar(key).toLower()) : QString();
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), text, Qt::NoModifier);
}

// Sends the window its minimise request, as its caption button does; true when
// the window went to the tray.
bool requestMinimize(QWidget *window)
{
    Platform::SysCommandEvent command(Platform::SysCommandEvent::ScMinimize);
    QCoreApplication::sendEvent(window, &command);
    return !window->isVisible();
}

} // namespace

class TestDCMinTray : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void attaches_data();
    void attaches();

    void minimizeRequestHidesWindowAndShowsIcon_data();
    void minimizeRequestHidesWindowAndShowsIcon();
    void otherSystemCommandsPassOn();
    void iconFallsBackToApplicationIcon();

    void activation_data();
    void activation();
    void hostTokenLeavesTheEnvironment_data();
    void hostTokenLeavesTheEnvironment();
    void windowManagerMinimizeHidesToo();
    void withoutNotificationAreaTheWindowMinimizes();
    void ownWindowsGoAndComeBackWithTheWindow_data();
    void ownWindowsGoAndComeBackWithTheWindow();
    void questionClosedInTheTrayStaysClosed();

    void menu();
    void clicksAndTheMenu_data();
    void clicksAndTheMenu();
    void menuActions_data();
    void menuActions();
    void exitFromTheMenuWithAQuestionOpen();

    void hint_data();
    void hint();

    void destroyingTheWindowRemovesTheIcon_data();
    void destroyingTheWindowRemovesTheIcon();

private:
    struct Fixture
    {
        std::unique_ptr<Form> form = std::make_unique<Form>();
        std::shared_ptr<IconLog> log = std::make_shared<IconLog>();
        TDCMinTray *tray = nullptr;
    };
    // A shown window with an attached minimiser holding the fake icon.
    std::unique_ptr<Fixture> attachedFixture(const QString &hint = QStringLiteral(MYSLETKA_TITLE));
};

void TestDCMinTray::init()
{
    failOnAnyWarning();
    // Every test starts without a main window: the last one's windows are gone.
    QVERIFY(Platform::application());
    QVERIFY(!Platform::application()->mainForm());
}

std::unique_ptr<TestDCMinTray::Fixture> TestDCMinTray::attachedFixture(const QString &hint)
{
    auto f = std::make_unique<Fixture>();
    f->tray = new TDCMinTray(f->form.get(), std::make_unique<FakeTrayIcon>(f->log));
    f->tray->setHint(hint);
    Platform::application()->registerForm(f->form.get());
    f->tray->loaded();
    f->form->show();
    if (!QTest::qWaitForWindowExposed(f->form.get()))
        return nullptr;
    return f;
}

void TestDCMinTray::attaches_data()
{
    QTest::addColumn<bool>("designing");
    QTest::addColumn<QString>("owner");    // window | child | object
    QTest::addColumn<QString>("mainForm"); // none | owner | other
    QTest::addColumn<bool>("expected");

    QTest::newRow("first window, no main window yet") << false << "window"
                                                      << "none" << true;
    QTest::newRow("the main window") << false << "window"
                                     << "owner" << true;
    QTest::newRow("another window is the main one") << false << "window"
                                                    << "other" << false;
    QTest::newRow("being designed") << true << "window"
                                    << "owner" << false;
    QTest::newRow("owner is a child control") << false << "child"
                                              << "none" << false;
    QTest::newRow("owner is no widget") << false << "object"
                                        << "none" << false;
}

void TestDCMinTray::attaches()
{
    QFETCH(bool, designing);
    QFETCH(QString, owner);
    QFETCH(QString, mainForm);
    QFETCH(bool, expected);

    Form other;
    Form window;
    QWidget child(&window);
    QObject object;
    QObject *ownerObject = owner == "window"  ? static_cast<QObject *>(&window)
                           : owner == "child" ? static_cast<QObject *>(&child)
                                              : &object;
    if (mainForm == "owner")
        Platform::application()->registerForm(&window);
    else if (mainForm == "other")
        Platform::application()->registerForm(&other);

    auto log = std::make_shared<IconLog>();
    auto *tray = new TDCMinTray(ownerObject, std::make_unique<FakeTrayIcon>(log));
    tray->setDesigning(designing);
    tray->loaded();

    // Attached means the window's minimise request is taken over.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Platform::SysCommandEvent command(Platform::SysCommandEvent::ScMinimize);
    QCoreApplication::sendEvent(&window, &command);
    QCOMPARE(log->shown, expected);
    QCOMPARE(window.commandsSeen, expected ? 0 : 1);
    QCOMPARE(window.isVisible(), !expected);
    QCOMPARE(window.isMinimized(), !expected);
}

void TestDCMinTray::minimizeRequestHidesWindowAndShowsIcon_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("tip");

    QTest::newRow("hint") << QStringLiteral(MYSLETKA_TITLE) << QStringLiteral(MYSLETKA_TITLE);
    QTest::newRow("no hint: the caption") << QString() << QStringLiteral("Caption");
    QTest::newRow("long hint cut") << QString(80, QChar(0x044F)) << QString(63, QChar(0x044F));
}

void TestDCMinTray::minimizeRequestHidesWindowAndShowsIcon()
{
    QFETCH(QString, hint);
    QFETCH(QString, tip);
    auto f = attachedFixture(hint);
    QVERIFY(f);

    QVERIFY(requestMinimize(f->form.get()));
    QCOMPARE(f->form->commandsSeen, 0); // swallowed
    QVERIFY(!f->form->isMinimized());   // hidden, never minimised
    QVERIFY(f->log->shown);
    QCOMPARE(f->log->tip, tip);
    QCOMPARE(f->log->icon.cacheKey(), f->form->windowIcon().cacheKey());
}

void TestDCMinTray::otherSystemCommandsPassOn()
{
    auto f = attachedFixture();
    QVERIFY(f);
    Platform::SysCommandEvent command(Platform::SysCommandEvent::ScClose);
    QCoreApplication::sendEvent(f->form.get(), &command);
    QCOMPARE(f->form->commandsSeen, 1);
    QVERIFY(f->form->isVisible());
    QVERIFY(!f->log->shown);
}

void TestDCMinTray::iconFallsBackToApplicationIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    const QIcon appIcon(picture);
    QApplication::setWindowIcon(appIcon);
    auto f = attachedFixture();
    QVERIFY(f);
    f->form->setWindowIcon(QIcon());

    QVERIFY(requestMinimize(f->form.get()));
    QVERIFY(!f->log->icon.isNull());
    QCOMPARE(f->log->icon.cacheKey(), appIcon.cacheKey());
    QApplication::setWindowIcon(QIcon());
}

void TestDCMinTray::activation_data()
{
    QTest::addColumn<bool>("reportsDoubleClick");
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("restores");
    // Not the icon but a second start of the program asks for the window.
    QTest::addColumn<bool>("byRequest");

    // XEmbed: a double click comes as Trigger then DoubleClick.
    QTest::newRow("xembed double click") << true << QSystemTrayIcon::DoubleClick << true << false;
    QTest::newRow("xembed single click") << true << QSystemTrayIcon::Trigger << false << false;
    QTest::newRow("xembed right click") << true << QSystemTrayIcon::Context << false << false;
    QTest::newRow("xembed middle click") << true << QSystemTrayIcon::MiddleClick << false << false;
    // StatusNotifierItem: no double click ever comes.
    QTest::newRow("sni click") << false << QSystemTrayIcon::Trigger << true << false;
    QTest::newRow("sni right click") << false << QSystemTrayIcon::Context << false << false;
    QTest::newRow("xembed, second start") << true << QSystemTrayIcon::Unknown << true << true;
}

void TestDCMinTray::activation()
{
    QFETCH(bool, reportsDoubleClick);
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, restores);
    QFETCH(bool, byRequest);

    auto f = attachedFixture();
    QVERIFY(f);
    f->log->reportsDoubleClick = reportsDoubleClick;
    Platform::setSkipTaskbar(f->form.get(), true); // as the main window starts
    const QPoint place = f->form->pos();
    QVERIFY(requestMinimize(f->form.get()));
    QVERIFY(f->log->shown);

    if (byRequest)
        f->tray->restoreFromTray();
    else
        f->log->activate(reason);
    QCOMPARE(f->log->shown, !restores);
    QCOMPARE(f->form->isVisible(), restores);
    QVERIFY(!f->form->isMinimized());
    QCOMPARE(Platform::skipsTaskbar(f->form.get()), !restores);
    if (restores) {
        QVERIFY(QTest::qWaitForWindowExposed(f->form.get()));
        QCOMPARE(f->form->pos(), place);
        // And the whole round again.
        QVERIFY(requestMinimize(f->form.get()));
        QVERIFY(f->log->shown && !f->form->isVisible());
    }
}

void TestDCMinTray::hostTokenLeavesTheEnvironment_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("restores");
    QTest::newRow("click: back") << QSystemTrayIcon::Trigger << true;
    QTest::newRow("right click: nothing") << QSystemTrayIcon::Context << false;
}

// The D-Bus tray's host hands a token over for its click, and Qt's icon puts it
// into the environment just before it reports the click. It is out of there
// before the window shows again (Qt 6.8 would spend it at the show, before the
// window has a frame), and after a click that restores nothing.
void TestDCMinTray::hostTokenLeavesTheEnvironment()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, restores);
    auto f = attachedFixture();
    QVERIFY(f);
    f->log->reportsDoubleClick = false;
    QVERIFY(requestMinimize(f->form.get()));

    ShowWatcher watcher(f->form.get());
    qputenv("XDG_ACTIVATION_TOKEN", "host-token");
    f->log->activate(reason);
    const QByteArray left = qgetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    QCOMPARE(f->form->isVisible(), restores);
    QCOMPARE(watcher.shows, restores ? 1 : 0);
    QCOMPARE(watcher.tokenAtShow, QByteArray());
    QCOMPARE(left, QByteArray());
}

void TestDCMinTray::windowManagerMinimizeHidesToo()
{
    auto f = attachedFixture();
    QVERIFY(f);
    const QPoint place = f->form->pos();
    // What a minimise from the window manager looks like to the window.
    f->form->showMinimized();
    QTRY_VERIFY(!f->form->isVisible());
    QVERIFY(f->log->shown);

    f->log->activate(QSystemTrayIcon::DoubleClick);
    QVERIFY(f->form->isVisible());
    QVERIFY(!f->form->isMinimized());
    QVERIFY(!f->log->shown);
    QCOMPARE(f->form->pos(), place);
}

void TestDCMinTray::withoutNotificationAreaTheWindowMinimizes()
{
    auto f = attachedFixture();
    QVERIFY(f);
    f->log->available = false;
    Platform::setSkipTaskbar(f->form.get(), true); // as the main window starts

    Platform::SysCommandEvent command(Platform::SysCommandEvent::ScMinimize);
    QCoreApplication::sendEvent(f->form.get(), &command);
    QCOMPARE(f->form->commandsSeen, 1);
    QVERIFY(f->form->isMinimized());
    // Give a queued reaction the chance to run: the window must stay reachable.
    QTest::qWait(50);
    QVERIFY(f->form->isVisible());
    QVERIFY(f->form->isMinimized());
    QVERIFY(!f->log->shown);
    // Its taskbar button is the way back.
    QVERIFY(!Platform::skipsTaskbar(f->form.get()));
}

void TestDCMinTray::ownWindowsGoAndComeBackWithTheWindow_data()
{
    QTest::addColumn<bool>("byWindowManager");
    QTest::addColumn<Qt::Key>("key"); // the answer, typed once the question is back
    QTest::addColumn<ConfirmAnswer>("answer");
    QTest::addColumn<bool>("byMenu"); // back by the icon's menu, not a double click

    QTest::newRow("minimise request, Enter: Yes")
        << false << Qt::Key_Return << ConfirmAnswer::Yes << false;
    QTest::newRow("minimise request, Esc: Cancel")
        << false << Qt::Key_Escape << ConfirmAnswer::Cancel << false;
    QTest::newRow("minimise request, N: No") << false << Qt::Key_N << ConfirmAnswer::No << false;
    QTest::newRow("window manager's minimise, Y: Yes")
        << true << Qt::Key_Y << ConfirmAnswer::Yes << false;
    QTest::newRow("window manager's minimise, Esc: Cancel")
        << true << Qt::Key_Escape << ConfirmAnswer::Cancel << false;
    QTest::newRow("minimise request, back by the menu, Esc: Cancel")
        << false << Qt::Key_Escape << ConfirmAnswer::Cancel << true;
}

// A modeless box and the not-found question of the window go to the tray with
// it and come back with it, each where it was; the question is still waiting
// for its answer, nothing has answered it, and it takes the keyboard again. In
// the tray it blocks no other window (the XEmbed icon is one); back, it blocks
// them all again. A window of nobody's stays.
void TestDCMinTray::ownWindowsGoAndComeBackWithTheWindow()
{
    QFETCH(bool, byWindowManager);
    QFETCH(Qt::Key, key);
    QFETCH(ConfirmAnswer, answer);
    QFETCH(bool, byMenu);
    auto f = attachedFixture();
    QVERIFY(f);
    QWidget *form = f->form.get();

    QDialog box(form);
    box.resize(200, 80);
    box.move(300, 500);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    PressCounter stranger;
    stranger.resize(100, 100);
    stranger.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stranger));

    QPointer<QWidget> question;
    QPoint place;
    bool checked = false;
    // Each step from the question's own event loop, one after the other: a
    // hide that answered the question would end that loop before the next.
    QTimer::singleShot(0, form, [&] {
        question = QApplication::activeModalWidget();
        QVERIFY(question);
        QVERIFY(QTest::qWaitForWindowExposed(question));
        place = question->pos();
        QVERIFY(!stranger.takesPress()); // a modal question

        if (byWindowManager)
            form->showMinimized();
        else
            QVERIFY(requestMinimize(form));
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(f->log->shown);
        QVERIFY(!box.isVisible());
        QVERIFY(!question->windowHandle()->isVisible());
        QVERIFY(stranger.isVisible());
        // Off the desktop, the question still waits, yet blocks nothing else.
        QCOMPARE(QApplication::activeModalWidget(), question.data());
        QVERIFY(stranger.takesPress());

        QTimer::singleShot(50, form, [&] {
            if (byMenu) {
                // Opened over the question waiting off the desktop.
                QMenu *menu = f->tray->trayMenu();
                f->log->activate(QSystemTrayIcon::Trigger);
                QTRY_VERIFY(menu->isVisible());
                typeKey(menu, KeyPe);
                QVERIFY(!menu->isVisible());
            } else {
                f->log->activate(QSystemTrayIcon::DoubleClick);
            }
            QVERIFY(form->isVisible() && !form->isMinimized());
            QVERIFY(box.isVisible());
            QCOMPARE(box.pos(), QPoint(300, 500));
            QVERIFY(question && QTest::qWaitForWindowExposed(question));
            QCOMPARE(question->pos(), place);
            QCOMPARE(QApplication::activeModalWidget(), question.data());
            QVERIFY(!stranger.takesPress());
            QTRY_COMPARE(QGuiApplication::focusWindow(), question->windowHandle());
            checked = true;
            QTest::keyClick(QGuiApplication::focusWindow(), key);
        });
    });
    // A failed check above leaves the question open, maybe hidden, where a
    // dialog's hide does nothing: show it to end it.
    QTimer::singleShot(5000, form, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(question.data())) {
            dialog->show();
            dialog->done(QDialog::Rejected);
        }
    });
    const ConfirmAnswer given = confirmBox(QStringLiteral("?"), form);
    QVERIFY(checked);
    // The key answered, not the trip to the tray.
    QCOMPARE(given, answer);
    QVERIFY(box.isVisible());
}

// A question the program closes while it is in the tray stays closed when the
// window comes back, and shows on the screen when it is asked again.
void TestDCMinTray::questionClosedInTheTrayStaysClosed()
{
    auto f = attachedFixture();
    QVERIFY(f);
    QWidget *form = f->form.get();
    QDialog question(form);
    question.resize(150, 60);

    QTimer::singleShot(0, form, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        QVERIFY(requestMinimize(form));
        question.done(QDialog::Rejected);
    });
    // Should the close not end it: a dialog's hide does nothing while hidden.
    QTimer::singleShot(5000, form, [&] {
        question.show();
        question.done(-1);
    });
    QCOMPARE(question.exec(), int(QDialog::Rejected));
    QVERIFY(f->log->shown);
    f->log->activate(QSystemTrayIcon::DoubleClick);
    QVERIFY(form->isVisible());
    QVERIFY(!question.isVisible());
    QVERIFY(!QApplication::activeModalWidget());

    bool shown = false;
    QTimer::singleShot(0, form, [&] {
        shown = QTest::qWaitForWindowExposed(&question) && question.windowHandle()->isVisible();
        question.accept();
    });
    QTimer::singleShot(5000, form, [&] { question.done(-1); });
    QCOMPARE(question.exec(), int(QDialog::Accepted));
    QVERIFY(shown);
}

namespace {

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown.append(w);
    return shown;
}

int doubleClickTime()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

} // namespace

// The icon's menu: its two entries in order, each with its access key; the
// same menu on every trip to the tray, and none before the first.
void TestDCMinTray::menu()
{
    auto f = attachedFixture();
    QVERIFY(f);
    QVERIFY(!f->log->menu);
    QVERIFY(requestMinimize(f->form.get()));
    QVERIFY(f->log->menu);
    QCOMPARE(f->log->menu.data(), f->tray->trayMenu());
    const QList<QAction *> actions = f->log->menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QString("&Показать окно"));
    QCOMPARE(actions.at(1)->text(), QString("&Выход"));
    for (const QAction *a : actions)
        QVERIFY(a->isEnabled() && a->isVisible());

    f->log->activate(QSystemTrayIcon::DoubleClick);
    QVERIFY(f->form->isVisible());
    QVERIFY(requestMinimize(f->form.get()));
    QCOMPARE(f->log->menuSets, 1);
    QCOMPARE(f->log->menu->actions(), actions);
}

void TestDCMinTray::clicksAndTheMenu_data()
{
    QTest::addColumn<bool>("reportsDoubleClick");
    QTest::addColumn<QList<int>>("reasons"); // what the icon reports, in turn
    QTest::addColumn<bool>("menuOpens");
    QTest::addColumn<bool>("restores");

    QTest::newRow("xembed single click: the menu, once no second click came")
        << true << QList<int>{QSystemTrayIcon::Trigger} << true << false;
    // Each press reports Trigger, the second a DoubleClick too.
    QTest::newRow("xembed double click: back, no menu")
        << true
        << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger,
                      QSystemTrayIcon::DoubleClick}
        << false << true;
    // The icon itself opens the menu on a right click.
    QTest::newRow("xembed right click")
        << true << QList<int>{QSystemTrayIcon::Context} << false << false;
    // The icon opens the menu itself for the right click: not a second time.
    QTest::newRow("xembed single click, then a right click")
        << true << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Context} << false << false;
    // The icon opens the menu itself for the right click: not a second time.
    QTest::newRow("xembed single click, then a right click")
        << true << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Context} << false << false;
    QTest::newRow("xembed middle click")
        << true << QList<int>{QSystemTrayIcon::MiddleClick} << false << false;
    // The host shows the menu itself.
    QTest::newRow("sni activation: back, no menu")
        << false << QList<int>{QSystemTrayIcon::Trigger} << false << true;
    QTest::newRow("sni context menu")
        << false << QList<int>{QSystemTrayIcon::Context} << false << false;
}

void TestDCMinTray::clicksAndTheMenu()
{
    QFETCH(bool, reportsDoubleClick);
    QFETCH(QList<int>, reasons);
    QFETCH(bool, menuOpens);
    QFETCH(bool, restores);
    auto f = attachedFixture();
    QVERIFY(f);
    f->log->reportsDoubleClick = reportsDoubleClick;
    QVERIFY(requestMinimize(f->form.get()));

    for (int reason : reasons)
        f->log->activate(TTrayIcon::Reason(reason));
    // Not at once: it might be the first half of a double click.
    QCOMPARE(f->log->menuPopUps, 0);
    QCOMPARE(f->form->isVisible(), restores);
    if (menuOpens) {
        QTRY_COMPARE(f->log->menuPopUps, 1);
        QVERIFY(f->tray->trayMenu()->isVisible());
    } else {
        QTest::qWait(2 * doubleClickTime());
        QCOMPARE(f->log->menuPopUps, 0);
    }
    QCOMPARE(f->form->isVisible(), restores);
    QCOMPARE(f->log->shown, !restores);
}

void TestDCMinTray::menuActions_data()
{
    QTest::addColumn<bool>("popUp");      // opened by a single click; else the host's
    QTest::addColumn<QString>("choice");  // trayRestore | trayExit | another start
    QTest::addColumn<QList<int>>("keys"); // chosen with these; else triggered
    QTest::addColumn<bool>("restores");

    QTest::newRow("restore, by its access key")
        << true << "trayRestore" << QList<int>{KeyPe} << true;
    QTest::newRow("exit, by the arrow keys")
        << true << "trayExit" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << false;
    QTest::newRow("exit, by its access key") << true << "trayExit" << QList<int>{KeyVe} << false;
    QTest::newRow("restore from the host's menu") << false << "trayRestore" << QList<int>{} << true;
    QTest::newRow("exit from the host's menu") << false << "trayExit" << QList<int>{} << false;
    QTest::newRow("menu open, another start brings the window back")
        << true << "another start" << QList<int>{} << true;
}

// Each way out of the menu leaves no window but the main one (when it is back)
// and takes the menu away.
void TestDCMinTray::menuActions()
{
    QFETCH(bool, popUp);
    QFETCH(QString, choice);
    QFETCH(QList<int>, keys);
    QFETCH(bool, restores);
    auto f = attachedFixture();
    QVERIFY(f);
    Platform::setSkipTaskbar(f->form.get(), true); // as the main window starts
    const QPoint place = f->form->pos();
    QVERIFY(requestMinimize(f->form.get()));
    QMenu *menu = f->tray->trayMenu();
    QVERIFY(menu);
    if (popUp) {
        f->log->activate(QSystemTrayIcon::Trigger);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
    }

    if (choice == "another start") {
        f->tray->restoreFromTray();
    } else if (!keys.isEmpty()) {
        for (int key : keys)
            typeKey(menu, key);
    } else {
        QAction *action = menu->findChild<QAction *>(choice);
        QVERIFY(action);
        action->trigger();
    }
    QCOMPARE(f->form->isVisible(), restores);
    QCOMPARE(f->log->shown, !restores);
    QVERIFY(!menu->isVisible());
    if (restores) {
        QVERIFY(QTest::qWaitForWindowExposed(f->form.get()));
        QCOMPARE(f->form->pos(), place);
        QVERIFY(!Platform::skipsTaskbar(f->form.get()));
        QCOMPARE(f->form->closes, 0);
        QCOMPARE(visibleWindows(), QList<QWidget *>{f->form.get()});
    } else {
        // Closed as the exit button closes it, once the menu has gone.
        QTRY_COMPARE(f->form->closes, 1);
        QVERIFY(visibleWindows().isEmpty());
    }
}

// With a question waiting in the tray, the menu opens and its exit still
// closes the window (which ends the program, and the question with it).
void TestDCMinTray::exitFromTheMenuWithAQuestionOpen()
{
    auto f = attachedFixture();
    QVERIFY(f);
    QWidget *form = f->form.get();
    QPointer<QWidget> question;
    bool checked = false;
    QTimer::singleShot(0, form, [&] {
        question = QApplication::activeModalWidget();
        QVERIFY(question && QTest::qWaitForWindowExposed(question));
        QVERIFY(requestMinimize(form));
        QMenu *menu = f->tray->trayMenu();
        f->log->activate(QSystemTrayIcon::Trigger);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        typeKey(menu, KeyVe);
        QTRY_COMPARE(static_cast<Form *>(form)->closes, 1);
        QVERIFY(!menu->isVisible());
        QVERIFY(!question->windowHandle()->isVisible());
        checked = true;
        if (auto *dialog = qobject_cast<QDialog *>(question.data()))
            dialog->done(QDialog::Rejected);
    });
    QTimer::singleShot(5000, form, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(question.data())) {
            dialog->show();
            dialog->done(QDialog::Rejected);
        }
    });
    confirmBox(QStringLiteral("?"), form);
    QVERIFY(checked);
}

void TestDCMinTray::hint_data()
{
    QTest::addColumn<bool>("iconShown");
    QTest::addColumn<QString>("newHint");
    QTest::addColumn<int>("tipUpdates"); // after the change
    QTest::addColumn<QString>("tip");

    const QString hint = QStringLiteral(MYSLETKA_TITLE);
    QTest::newRow("same text: nothing") << true << hint << 0 << hint;
    QTest::newRow("new text shows at once")
        << true << QStringLiteral("Другой") << 1 << QStringLiteral("Другой");
    QTest::newRow("new text cut to 63")
        << true << QString(64, QLatin1Char('h')) << 1 << QString(63, QLatin1Char('h'));
    QTest::newRow("empty text: empty tip") << true << QString() << 1 << QString();
    QTest::newRow("icon hidden: stored only")
        << false << QStringLiteral("Другой") << 0 << QString();
}

void TestDCMinTray::hint()
{
    QFETCH(bool, iconShown);
    QFETCH(QString, newHint);
    QFETCH(int, tipUpdates);
    QFETCH(QString, tip);

    auto f = attachedFixture();
    QVERIFY(f);
    if (iconShown)
        QVERIFY(requestMinimize(f->form.get()));
    const int before = f->log->tipUpdates;

    f->tray->setHint(newHint);
    QCOMPARE(f->tray->hint(), newHint);
    QCOMPARE(f->log->tipUpdates - before, tipUpdates);
    QCOMPARE(f->log->tip, tip);

    if (!iconShown) { // the stored text is the tip next time
        QVERIFY(requestMinimize(f->form.get()));
        QCOMPARE(f->log->tip, newHint);
    }
}

void TestDCMinTray::destroyingTheWindowRemovesTheIcon_data()
{
    QTest::addColumn<bool>("heldByWindow");
    QTest::newRow("minimiser held by the window") << true;
    QTest::newRow("minimiser held elsewhere") << false;
}

void TestDCMinTray::destroyingTheWindowRemovesTheIcon()
{
    QFETCH(bool, heldByWindow);
    auto f = attachedFixture();
    QVERIFY(f);
    QObject elsewhere;
    if (!heldByWindow)
        f->tray->setParent(&elsewhere);
    QPointer<TDCMinTray> tray = f->tray;
    QVERIFY(requestMinimize(f->form.get()));
    QVERIFY(f->log->shown);

    f->form.reset();
    QVERIFY(!f->log->shown);
    QCOMPARE(tray.isNull(), heldByWindow);
}

int main(int argc, char **argv)
{
    Platform::TApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDCMinTray test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_dcmintray.moc"
