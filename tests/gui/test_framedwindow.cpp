/*
 * Tests a FramedWindow and its caption bar: sizes, frame painting, accessibility, dragging, and
 * the minimise and close commands given by button, menu or keyboard. Fixture builds the window and
 * converts widget positions to window coordinates, because most mouse events are sent to the
 * QWindow, where Qt itself finds the widget under the pointer. Fixture::trigger() plays one
 * gesture, and a CommandWatcher installed on the window records the commands that result. The same
 * table of gestures runs twice, once with the window obeying and once with the watcher keeping the
 * commands from it.
 */
#include "config-mysletka.h"
#include "tests/gui/failonwarning.h"
#include "widgets/captionbar.h"
#include "widgets/framedwindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

namespace {

// Watches the window's system commands, as the tray minimiser does, and
// optionally takes them over.
class CommandWatcher : public QObject
{
public:
    // With false the watcher only records; with true it also stops each command before the window
    // gets it.
    explicit CommandWatcher(bool swallow) : m_swallow(swallow) {}
    // Kept in order and with repeats, so a gesture that sends its command twice fails a comparison
    // with a one-element list.
    QList<Platform::SysCommandEvent::Command> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type has to be compared before the cast below, which is valid only for this kind of
        // event. Other events pass on to the window untouched.
        if (event->type() != Platform::SysCommandEvent::eventType())
            return false;
        seen << static_cast<Platform::SysCommandEvent *>(event)->command();
        return m_swallow;
    }

private:
    bool m_swallow;
};

// The gestures that Fixture::trigger() can play. Test tables carry them as int and the tests cast
// them back.
enum Trigger
{
    MinimizeButton,
    CloseButton,
    MenuMinimize,
    MenuClose,
    // The same from the keyboard: Tab along the caption, then Space or Enter.
    KeyMinimize,
    KeyClose,
    KeyMenuMinimize,
    KeyMenuClose
};

struct Fixture
{
    FramedWindow window;

    Fixture()
    {
        // Makes the window 417 by 346, with the strip covering x 4 to 412 and y 4 to 22. Fixed
        // points in the tests, such as (200, 13) on the strip and (200, 200) in the client area,
        // rely on this size.
        window.setClientSize(QSize(409, 319));
        window.setCaption(QString(37, QLatin1Char(' ')) + QStringLiteral(MYSLETKA_TITLE));
        // A known position, which the tests of pressing and dragging compare with.
        window.move(100, 100);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Null until show() has created the native window, so a test has to call show() before it
    // sends mouse events here.
    QWindow *handle() const { return window.windowHandle(); }
    QPoint inWindow(QWidget *w, QPoint p) const { return w->mapTo(&window, p); }
    // The result depends on where the window is at this moment. During a drag it must be worked
    // out anew for each event, after the window has arrived.
    QPoint localOf(QPoint global) const { return handle()->mapFromGlobal(global); }
    QAbstractButton *button(const char *name) const
    {
        return window.captionBar()->findChild<QAbstractButton *>(QLatin1String(name));
    }
    QWidget *icon() const
    {
        return window.captionBar()->findChild<QWidget *>(QStringLiteral("IconButton"));
    }
    QMenu *systemMenu() const { return window.findChild<QMenu *>(QStringLiteral("SystemMenu")); }
    QAction *menuAction(const QString &text) const
    {
        for (QAction *action : systemMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // The menu need not be up when the click returns, so this waits for it and gives false if it
    // does not appear in time.
    bool openSystemMenu()
    {
        const QPoint at = inWindow(icon(), QPoint(8, 8));
        QTest::mouseClick(handle(), Qt::LeftButton, {}, at);
        return QTest::qWaitFor([this] { return systemMenu()->isVisible(); });
    }

    // Returns whether the gesture could be carried out, not whether the window obeyed; the tests
    // check that through the watcher and the window's state. False means a control was missing,
    // the focus did not arrive or the menu did not open or close.
    bool trigger(Trigger how)
    {
        switch (how) {
        case MinimizeButton:
        case CloseButton: {
            QAbstractButton *b = button(how == MinimizeButton ? "MinimizeButton" : "CloseButton");
            if (!b)
                return false;
            QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(b, b->rect().center()));
            return true;
        }
        case MenuMinimize:
        case MenuClose: {
            if (!openSystemMenu())
                return false;
            QMenu *menu = systemMenu();
            QAction *action = menuAction(how == MenuMinimize ? QStringLiteral("Свернуть")
                                                             : QStringLiteral("Закрыть"));
            if (!action)
                return false;
            // The menu is a popup window of its own, so the click goes to it in its own
            // coordinates and not through handle(). The action's rectangle can be relied on
            // because openSystemMenu() has waited for the menu to be shown.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return QTest::qWaitFor([menu] { return !menu->isVisible(); });
        }
        case KeyMinimize:
        case KeyClose:
            return pressFromKeyboard(how == KeyMinimize ? "MinimizeButton" : "CloseButton",
                                     how == KeyMinimize ? Qt::Key_Space : Qt::Key_Return);
        case KeyMenuMinimize:
        case KeyMenuClose: {
            // Space opens the menu on its first command; Alt+Down does too.
            if (!focusIcon())
                return false;
            QTest::keyClick(icon(), how == KeyMenuMinimize ? Qt::Key_Space : Qt::Key_Down,
                            how == KeyMenuMinimize ? Qt::NoModifier : Qt::AltModifier);
            QMenu *menu = systemMenu();
            // Opened from the keyboard, the menu must already stand on its first command. Without
            // that, Return would have nothing to choose and the Down below would land on the wrong
            // entry.
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }) ||
                menu->activeAction() != menuAction(QStringLiteral("Свернуть")))
                return false;
            // The order is "Свернуть", then "Закрыть", so minimise needs no arrow key and close
            // needs one Down.
            if (how == KeyMenuClose)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            return QTest::qWaitFor([menu] { return !menu->isVisible(); });
        }
        }
        return false;
    }

    // The window active and the keyboard on the caption's menu button, as
    // Tab would leave it.
    bool focusIcon()
    {
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active, and the window system
        // grants activation later, so hasFocus() below would fail without this wait.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        icon()->setFocus(Qt::TabFocusReason);
        return icon()->hasFocus();
    }

    // Tab from the menu button to the named caption button, then the key.
    bool pressFromKeyboard(const char *name, Qt::Key key)
    {
        if (!focusIcon())
            return false;
        QAbstractButton *target = button(name);
        // Minimise is one Tab from the menu button and close is two, so two presses are the limit.
        // Each key goes to the widget that has the focus now, as a real one would, and the loop
        // ends as soon as the target is reached.
        for (int tabs = 0; tabs < 2 && !target->hasFocus(); ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!target->hasFocus())
            return false;
        QTest::keyClick(target, key);
        return true;
    }
};

} // namespace

class TestFramedWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // The frame adds 4 px on each side and the strip 19 px of height: 409 + 8 = 417 and 319 + 4 +
    // 19 + 4 = 346. An empty client area still leaves 8 by 27.
    void sizesAroundClient_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("outer");
        QTest::newRow("main window") << QSize(409, 319) << QSize(417, 346);
        QTest::newRow("empty client") << QSize(0, 0) << QSize(8, 27);
        QTest::newRow("small") << QSize(120, 40) << QSize(128, 67);
    }

    void sizesAroundClient()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, outer);
        FramedWindow window;
        window.setClientSize(client);

        // Equal minimum and maximum sizes are what keep the user from resizing the window. The
        // client area starts at y 23, right below the 4 px frame and the 19 px strip.
        const auto check = [&] {
            QCOMPARE(window.size(), outer);
            QCOMPARE(window.minimumSize(), outer);
            QCOMPARE(window.maximumSize(), outer);
            QCOMPARE(window.clientSize(), client);
            QCOMPARE(window.clientArea()->geometry(), QRect(QPoint(4, 23), client));
            QCOMPARE(window.captionBar()->geometry(), QRect(4, 4, outer.width() - 8, 19));
        };
        check(); // before the first show, when no resize event has arrived yet
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        check();
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.isWindow());
    }

    void paintsRaisedFrame()
    {
        Fixture f;
        // Own colours make the result independent of the theme. The light, dark and shadow tones
        // checked below differ, so an edge drawn with the wrong one shows.
        QPalette pal;
        pal.setColor(QPalette::Button, QColor(192, 192, 192));
        pal.setColor(QPalette::Window, QColor(192, 192, 192));
        pal.setColor(QPalette::Light, QColor(255, 255, 255));
        pal.setColor(QPalette::Midlight, QColor(223, 223, 223));
        pal.setColor(QPalette::Dark, QColor(128, 128, 128));
        pal.setColor(QPalette::Shadow, QColor(0, 0, 0));
        f.window.setPalette(pal);
        // grab() renders the window without showing it, so no screen contents or window system can
        // disturb the pixels.
        const QImage image = f.window.grab().toImage();
        // Sampling at the middle of each side keeps clear of the corners, where the lit and the
        // shadowed edges meet.
        const int midX = image.width() / 2, midY = image.height() / 2;
        const auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xffffff; };
        // Lit from the top left, shadowed at the bottom right, then the face.
        QCOMPARE(at(midX, 1), 0xffffffu);
        QCOMPARE(at(1, midY), 0xffffffu);
        QCOMPARE(at(midX, image.height() - 1), 0x000000u);
        QCOMPARE(at(image.width() - 1, midY), 0x000000u);
        QCOMPARE(at(midX, image.height() - 2), 0x808080u);
        QCOMPARE(at(image.width() - 2, midY), 0x808080u);
        // x 2 and 3 are the rest of the 4 px frame on the left; the client area begins at x 4.
        QCOMPARE(at(2, midY), 0xc0c0c0u);
        QCOMPARE(at(3, midY), 0xc0c0c0u);
    }

    void captionAndIconReachTheStrip()
    {
        Fixture f;
        const QString caption = QString(37, QLatin1Char(' ')) + QStringLiteral(MYSLETKA_TITLE);
        QCOMPARE(f.window.caption(), caption);
        // The strip keeps the 37 leading spaces, while the window title, which the desktop shows,
        // is without them.
        QCOMPARE(f.window.windowTitle(), QStringLiteral(MYSLETKA_TITLE));
        QCOMPARE(f.window.captionBar()->title(), caption);

        // A title set the plain Qt way shows as well.
        f.window.setWindowTitle(QStringLiteral("Другой"));
        QCOMPARE(f.window.captionBar()->title(), QStringLiteral("Другой"));
        QCOMPARE(f.window.caption(), QStringLiteral("Другой"));

        QPixmap pixmap(32, 32);
        // A single flat colour, so scaling from 32 to 16 px cannot change the pixel sampled below.
        pixmap.fill(Qt::green);
        const QIcon icon(pixmap);
        f.window.setCaptionIcon(icon);
        QVERIFY(!f.window.windowIcon().isNull());
        QCOMPARE(f.window.captionBar()->icon().pixmap(16, 16).toImage().pixel(8, 8),
                 QColor(Qt::green).rgb());
    }

    void systemMenuHasMinimiseAndClose()
    {
        Fixture f;
        QVERIFY(f.show());
        QStringList texts;
        for (QAction *action : f.systemMenu()->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("Свернуть"), QStringLiteral("Закрыть")}));

        QVERIFY(!f.systemMenu()->isVisible());
        QVERIFY(f.openSystemMenu());
        // The menu hangs from the button: left edges in line, its top 16 px below the button's
        // top.
        QCOMPARE(f.systemMenu()->pos(), f.icon()->mapToGlobal(QPoint(0, 16)));
        f.systemMenu()->close();
    }

    // Also feeds filterTakesCommandsOver(), so a row added here is tried both with the command
    // obeyed and with it taken over.
    void commandsReachTheWindow_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<int>("command");
        QTest::newRow("minimise button")
            << int(MinimizeButton) << int(Platform::SysCommandEvent::ScMinimize);
        QTest::newRow("close button")
            << int(CloseButton) << int(Platform::SysCommandEvent::ScClose);
        QTest::newRow("menu Свернуть")
            << int(MenuMinimize) << int(Platform::SysCommandEvent::ScMinimize);
        QTest::newRow("menu Закрыть") << int(MenuClose) << int(Platform::SysCommandEvent::ScClose);
        QTest::newRow("Space on minimise")
            << int(KeyMinimize) << int(Platform::SysCommandEvent::ScMinimize);
        QTest::newRow("Enter on close") << int(KeyClose) << int(Platform::SysCommandEvent::ScClose);
        QTest::newRow("Space, menu Свернуть")
            << int(KeyMenuMinimize) << int(Platform::SysCommandEvent::ScMinimize);
        QTest::newRow("Alt+Down, menu Закрыть")
            << int(KeyMenuClose) << int(Platform::SysCommandEvent::ScClose);
    }

    // The caption's controls to a screen reader: a menu button and two push
    // buttons, each with its name, all three reached by Tab but not by a click.
    void captionControlsAreNamedAndReachedByTab()
    {
        Fixture f;
        QVERIFY(f.show());
        const struct
        {
            QWidget *widget;
            QAccessible::Role role;
            const char *name;
        } controls[] = {{f.icon(), QAccessible::ButtonMenu, "Системное меню"},
                        {f.button("MinimizeButton"), QAccessible::PushButton, "Свернуть"},
                        {f.button("CloseButton"), QAccessible::PushButton, "Закрыть"}};
        for (const auto &c : controls) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c.widget);
            QVERIFY(iface);
            QCOMPARE(iface->role(), c.role);
            // Only the menu button may announce a popup; on the two push buttons it would mislead
            // the listener.
            QCOMPARE(iface->state().hasPopup, c.role == QAccessible::ButtonMenu);
            QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
            QCOMPARE(c.widget->focusPolicy(), Qt::TabFocus);
            QVERIFY(iface->actionInterface());
            QVERIFY(iface->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        // Qt 6.4 reads the menu button to AT-SPI as a push button: its
        // description says what it opens.
        QCOMPARE(f.icon()->accessibleDescription(),
                 QStringLiteral("Открывает меню: Свернуть, Закрыть"));
        // Compares direct neighbours, so no other widget may stand between the three controls.
        // pressFromKeyboard() counts its Tab presses on this order.
        QCOMPARE(f.icon()->nextInFocusChain(), controls[1].widget);
        QCOMPARE(controls[1].widget->nextInFocusChain(), controls[2].widget);
        // The window itself is a frame, whose title a screen reader reads.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&f.window);
        QCOMPARE(window->role(), QAccessible::Window);
        // The plain title is read, without the spaces that only place the text in the strip.
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral(MYSLETKA_TITLE));
    }

    // The menu button's press action opens the menu, as Space does.
    void menuButtonPressActionOpensTheMenu()
    {
        Fixture f;
        QVERIFY(f.show());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(f.icon());
        QVERIFY(f.focusIcon());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(f.systemMenu()->isVisible());
        f.systemMenu()->close();
    }

    void commandsReachTheWindow()
    {
        QFETCH(int, trigger);
        QFETCH(int, command);
        Fixture f;
        // Declared after the fixture and so destroyed before its window. Qt drops a destroyed
        // filter by itself.
        CommandWatcher watcher(false);
        f.window.installEventFilter(&watcher);
        QVERIFY(f.show());

        QVERIFY(f.trigger(Trigger(trigger)));
        // The command must arrive exactly once, whichever way it was given.
        QCOMPARE(watcher.seen, QList{Platform::SysCommandEvent::Command(command)});
        if (command == Platform::SysCommandEvent::ScMinimize) {
            QTRY_VERIFY(f.window.isMinimized());
        } else {
            // Qt counts a minimised window as visible, so being hidden is what tells closing from
            // minimising.
            QTRY_VERIFY(!f.window.isVisible());
            QVERIFY(!f.window.isMinimized());
        }
    }

    void filterTakesCommandsOver_data() { commandsReachTheWindow_data(); }

    void filterTakesCommandsOver()
    {
        QFETCH(int, trigger);
        QFETCH(int, command);
        Fixture f;
        CommandWatcher watcher(true);
        f.window.installEventFilter(&watcher);
        QVERIFY(f.show());

        QVERIFY(f.trigger(Trigger(trigger)));
        QCOMPARE(watcher.seen, QList{Platform::SysCommandEvent::Command(command)});
        // When nothing should happen there is no event to wait for. The pause gives a late
        // reaction 50 ms to show itself before the state is checked.
        QTest::qWait(50);
        QVERIFY(f.window.isVisible());
        QVERIFY(!f.window.isMinimized());
    }

    void pressOnButtonReleaseElsewhereDoesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("minimise") << QStringLiteral("MinimizeButton");
        QTest::newRow("close") << QStringLiteral("CloseButton");
    }

    void pressOnButtonReleaseElsewhereDoesNothing()
    {
        QFETCH(QString, button);
        Fixture f;
        CommandWatcher watcher(false);
        f.window.installEventFilter(&watcher);
        QVERIFY(f.show());
        QAbstractButton *b = f.button(qPrintable(button));
        QVERIFY(b);
        const QPoint inClient(200, 200);

        // The press ties the mouse to the button, so the button also gets the move and the release
        // outside it. A release outside its area must count as no click.
        QTest::mousePress(f.handle(), Qt::LeftButton, {}, f.inWindow(b, b->rect().center()));
        QTest::mouseMove(f.handle(), inClient);
        QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, inClient);
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(f.window.isVisible());
        QVERIFY(!f.window.isMinimized());
        // The press was on a button and not on the bare strip, so the move must not have dragged
        // the window either.
        QCOMPARE(f.window.pos(), QPoint(100, 100));
    }

    void dragMovesWindowAndReleaseDoesNotClick()
    {
        Fixture f;
        CommandWatcher watcher(false);
        f.window.installEventFilter(&watcher);
        QVERIFY(f.show());
        const QPoint start = f.window.pos();
        // Kept in global coordinates, because window coordinates shift as the window follows the
        // pointer.
        const QPoint grip = f.window.captionBar()->mapToGlobal(QPoint(60, 9));

        QTest::mousePress(f.handle(), Qt::LeftButton, {}, f.localOf(grip));
        QTest::mouseMove(f.handle(), f.localOf(grip + QPoint(30, 20)));
        // Waits for the window to arrive before the next event, since localOf() converts with the
        // current position.
        QTRY_COMPARE(f.window.pos(), start + QPoint(30, 20));
        // The offset counts from the press and does not add to the earlier move: from (100, 100)
        // the window goes to (130, 120) and then to (175, 85), not to (205, 105).
        QTest::mouseMove(f.handle(), f.localOf(grip + QPoint(75, -15)));
        QTRY_COMPARE(f.window.pos(), start + QPoint(75, -15));

        // The window lags behind and the pointer ends over the close button:
        // the release still belongs to the drag (the window catches up first).
        QAbstractButton *close = f.button("CloseButton");
        const QPoint overClose = f.inWindow(close, close->rect().center());
        // The same rule gives the final place: the start plus the way from the grip to the
        // pointer. It must be computed before the release, which moves the window and would change
        // what mapToGlobal() returns.
        const QPoint end = start + f.handle()->mapToGlobal(overClose) - grip;
        QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, overClose);
        QTRY_COMPARE(f.window.pos(), end);
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(f.window.isVisible());
        QVERIFY(!close->isDown());

        // Once released, the pointer no longer carries the window.
        QTest::mouseMove(f.handle(), QPoint(300, 12));
        QTest::qWait(50);
        QCOMPARE(f.window.pos(), end);
    }

    // Both points have y 13, inside the strip's 4 to 22, and differ only in whether the title's
    // text is under the pointer.
    void doubleClickOnStripDoesNothing_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("on the title") << QPoint(200, 13);
        QTest::newRow("beside the title") << QPoint(40, 13);
    }

    void doubleClickOnStripDoesNothing()
    {
        QFETCH(QPoint, at);
        Fixture f;
        CommandWatcher watcher(false);
        f.window.installEventFilter(&watcher);
        QVERIFY(f.show());
        const QRect before = f.window.geometry();

        QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, at);
        QTest::qWait(50);
        // Title bars commonly maximise or restore a window on a double click. This window has a
        // fixed size, so its state and geometry must stay as they were.
        QCOMPARE(f.window.windowState(), Qt::WindowNoState);
        QCOMPARE(f.window.geometry(), before);
        QVERIFY(f.window.isVisible());
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(!f.systemMenu()->isVisible());
    }
};

QTEST_MAIN(TestFramedWindow)
#include "test_framedwindow.moc"
