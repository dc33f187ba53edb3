#include "tray/dcMinTray.h"

#include "platform/activation.h"
#include "platform/notificationhost.h"
#include "platform/taskbar.h"
#include "runtime/application.h"
#include "widgets/announce.h"
#include "widgets/syscommand.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

class SystemTrayIcon final : public TTrayIcon
{
public:
    // Qt picks the kind of tray when the icon is created; ask at the same time.
    // Its D-Bus tray never reports a double click: the StatusNotifierItem
    // protocol's Activate carries no click count.
    SystemTrayIcon() : m_statusNotifier(Platform::statusNotifierHostRunning()) {}

    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    bool reportsDoubleClick() const override { return !m_statusNotifier; }
    void setIcon(const QIcon &icon) override { m_icon.setIcon(icon); }
    void setToolTip(const QString &tip) override { m_icon.setToolTip(tip); }
    void show() override { m_icon.show(); }
    void hide() override { m_icon.hide(); }

    void setActivationHandler(std::function<void(Reason)> handler) override
    {
        QObject::disconnect(m_connection);
        m_connection = QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_icon,
                                        [handler = std::move(handler)](Reason reason) {
                                            if (handler)
                                                handler(reason);
                                        });
    }

    void setMenu(QMenu *menu) override { m_icon.setContextMenu(menu); }
    void popUpMenu(QMenu *menu) override { menu->popup(QCursor::pos()); }

private:
    QSystemTrayIcon m_icon;
    bool m_statusNotifier;
    QMetaObject::Connection m_connection;
};

} // namespace

std::unique_ptr<TTrayIcon> TTrayIcon::createSystemTrayIcon()
{
    return std::make_unique<SystemTrayIcon>();
}

namespace DCMinTray {

QString cutTip(const QString &text)
{
    qsizetype end = 0;
    for (int count = 0; count < MaxTipLength && end < text.size(); ++count) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                          text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString tipText(const QString &hint, const QString &caption)
{
    return cutTip(hint.isEmpty() ? caption : hint);
}

bool shouldAttach(bool designing, const QObject *owner, const QWidget *mainForm)
{
    if (designing || !owner || !owner->isWidgetType())
        return false;
    const auto *form = static_cast<const QWidget *>(owner);
    return form->isWindow() && (!mainForm || mainForm == form);
}

bool restoresOn(TTrayIcon::Reason reason, bool trayReportsDoubleClick)
{
    // The XEmbed tray reports a double click as Trigger then DoubleClick
    // (QTBUG-69698): acting on Trigger there would restore on a single click.
    if (reason == QSystemTrayIcon::DoubleClick)
        return true;
    return reason == QSystemTrayIcon::Trigger && !trayReportsDoubleClick;
}

bool opensMenuOn(TTrayIcon::Reason reason, bool trayReportsDoubleClick)
{
    // Where a click restores (the D-Bus tray), the host has a menu of its own
    // for the other button.
    return reason == QSystemTrayIcon::Trigger && trayReportsDoubleClick;
}

QString restoreText()
{
    return QStringLiteral("&Показать окно");
}

QString exitText()
{
    return QStringLiteral("&Выход");
}

} // namespace DCMinTray

TDCMinTray::TDCMinTray(QObject *owner, std::unique_ptr<TTrayIcon> icon)
    : QObject(owner), m_icon(icon ? std::move(icon) : TTrayIcon::createSystemTrayIcon())
{
}

TDCMinTray::~TDCMinTray()
{
    // Held by the window, the minimiser goes while the window is being
    // destroyed, before the window's Destroy event: take the icon away here.
    hideTrayIcon();
    restoreWndProc();
}

void TDCMinTray::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    if (m_trayIconShown)
        m_icon->setToolTip(DCMinTray::cutTip(m_hint));
}

void TDCMinTray::loaded()
{
    if (m_attached)
        return;
    Platform::TApplication *app = Platform::application();
    if (!DCMinTray::shouldAttach(m_designing, parent(), app ? app->mainForm() : nullptr))
        return;
    m_form = static_cast<QWidget *>(parent());
    m_form->installEventFilter(this);
    connect(m_form, &QObject::destroyed, this, [this] { formDestroyed(); });
    m_icon->setActivationHandler([this](TTrayIcon::Reason reason) { iconActivated(reason); });
    m_attached = true;
    m_filterInstalled = true;
}

void TDCMinTray::createMenu()
{
    // Built on the first trip to the tray: the start has no use for it, and
    // handing it to the D-Bus tray opens that tray's bus connection.
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    QAction *restore = m_menu->addAction(DCMinTray::restoreText());
    restore->setObjectName(QStringLiteral("trayRestore"));
    connect(restore, &QAction::triggered, this, [this] { restoreWithHostToken(); });
    QAction *exit = m_menu->addAction(DCMinTray::exitText());
    exit->setObjectName(QStringLiteral("trayExit"));
    // Once the menu is gone: the D-Bus tray still has its host's call to
    // answer.
    connect(exit, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, &TDCMinTray::exitProgram); });
    m_icon->setMenu(m_menu.get());

    m_menuDelay = new QTimer(this);
    m_menuDelay->setSingleShot(true);
    connect(m_menuDelay, &QTimer::timeout, this, [this] {
        if (m_trayIconShown && m_menu)
            m_icon->popUpMenu(m_menu.get());
    });
}

void TDCMinTray::showTrayIcon()
{
    if (!m_menu)
        createMenu();
    QIcon icon = m_form ? m_form->windowIcon() : QIcon();
    if (icon.isNull())
        icon = QApplication::windowIcon();
    m_icon->setIcon(icon);
    m_icon->setToolTip(DCMinTray::tipText(m_hint, m_form ? m_form->windowTitle() : QString()));
    m_icon->show();
    m_trayIconShown = true;
}

void TDCMinTray::hideTrayIcon()
{
    if (!m_trayIconShown)
        return;
    m_menuDelay->stop();
    // Only an open one: hiding the closed menu too took the keyboard from a
    // question coming back with the window on sway.
    if (m_menu->isVisible())
        m_menu->hide();
    m_icon->hide();
    m_trayIconShown = false;
}

void TDCMinTray::restoreWndProc()
{
    if (!m_filterInstalled)
        return;
    if (m_form)
        m_form->removeEventFilter(this);
    m_filterInstalled = false;
}

void TDCMinTray::iconActivated(TTrayIcon::Reason reason)
{
    // The D-Bus tray's host may hand over a token for this click, which Qt
    // leaves in the environment: kept for the window's first frame instead, as
    // a later start's token is (and dropped when the click restores nothing).
    const QString token = Platform::takeEnvironmentToken();
    if (!m_trayIconShown)
        return;
    const bool doubleClicks = m_icon->reportsDoubleClick();
    // A second click within the double-click time: no menu.
    m_menuDelay->stop();
    if (DCMinTray::opensMenuOn(reason, doubleClicks)) {
        m_menuDelay->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return;
    }
    if (!DCMinTray::restoresOn(reason, doubleClicks))
        return;
    if (!token.isEmpty())
        Platform::handOverLaunchTokens({token, {}});
    restoreFromTray();
}

void TDCMinTray::restoreWithHostToken()
{
    if (!m_trayIconShown)
        return;
    const QString token = Platform::takeEnvironmentToken();
    if (!token.isEmpty())
        Platform::handOverLaunchTokens({token, {}});
    restoreFromTray();
}

void TDCMinTray::exitProgram()
{
    // What the exit button does.
    if (m_form)
        m_form->close();
}

bool TDCMinTray::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_form || watched != m_form)
        return false;
    if (event->type() == Platform::SysCommandEvent::eventType()) {
        // Without a notification area the window minimises as usual, so the
        // reader can always get it back.
        const auto *command = static_cast<const Platform::SysCommandEvent *>(event);
        if (command->command() != Platform::SysCommandEvent::ScMinimize || !m_icon->isAvailable())
            return false;
        minimizeToTray();
        return true;
    }
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // A minimise from the window manager: it has already iconified the
        // window. Act once the state change has run its course (showMinimized()
        // shows the window again right after it).
        if (m_form->isMinimized() && m_icon->isAvailable())
            QMetaObject::invokeMethod(
                this, [this] { hideWindowFromWindowManager(); }, Qt::QueuedConnection);
        // Minimised as usual for want of a tray: without a taskbar button the
        // reader would see no way back to it.
        else if (m_form->isMinimized())
            Platform::setSkipTaskbar(m_form, false);
        break;
    case QEvent::Destroy:
        formDestroyed();
        break;
    default:
        break;
    }
    return false;
}

void TDCMinTray::minimizeToTray()
{
    m_restorePos = m_form->pos();
    announceGoing();
    hideCompanions();
    m_form->hide();
    showTrayIcon();
}

void TDCMinTray::hideWindowFromWindowManager()
{
    if (!m_form || !m_filterInstalled || !m_form->isVisible() || !m_form->isMinimized())
        return;
    m_restorePos = m_form->pos();
    announceGoing();
    hideCompanions();
    // Hidden while iconic, so that the window manager withdraws it. Leaving the
    // iconic state first raced with the hide: the de-iconify map request could
    // reach the window manager last and leave the window iconic on its list
    // (not a Qt bug: X11 orders the two requests only at the window manager).
    // restoreFromTray() shows it normal again.
    m_form->hide();
    showTrayIcon();
}

void TDCMinTray::announceGoing()
{
    // A reader who cannot see the screen would otherwise not know where the
    // window went.
    QWidget *from = QApplication::focusWidget();
    announce(from && from->window() == m_form ? from : m_form.data(),
             QStringLiteral("Окно свёрнуто в область уведомлений"));
}

void TDCMinTray::restoreFromTray()
{
    if (!m_trayIconShown)
        return;
    hideTrayIcon();
    if (!m_form)
        return;
    // From now on the program has a taskbar button.
    Platform::setSkipTaskbar(m_form, false);
    // Without a position of its own the window manager may place it anew.
    m_form->move(m_restorePos);
    // Qt keeps the minimised state a window was hidden with, so show() alone
    // would map it iconic: showNormal() clears that state.
    m_form->showNormal();
    m_form->raise();
    QList<QWidget *> shown{m_form.data()};
    // With the token a later start or the tray's host handed over, if any: one
    // token, for the window that is to have the keyboard.
    Platform::activateOnFirstFrame(showCompanions(shown));
}

namespace {

// A window of the owner's: its parent chain leads to the owner.
bool belongsTo(const QWidget *window, const QWidget *owner)
{
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget())
        if (w == owner)
            return true;
    return false;
}

} // namespace

void TDCMinTray::hideCompanions()
{
    m_companions.clear();
    // Back to the tray before a question got back on the desktop: an open one
    // is found below, still off the desktop; a closed one can show again.
    for (const Companion &c : std::exchange(m_returning, {}))
        if (c.window && !c.window->isVisible())
            c.window->setAttribute(Qt::WA_DontShowOnScreen, false);
    m_activeBefore = QApplication::activeWindow();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window == m_form || !window->isVisible() || type == Qt::Popup || type == Qt::ToolTip ||
            !belongsTo(window, m_form))
            continue;
        QWindow *const handle = window->windowHandle();
        const bool modal = handle && window->isModal();
        m_companions.push_back({window, window->pos(), modal});
        if (!modal) {
            window->hide();
            continue;
        }
        // A question waiting for its answer is taken off the desktop but stays
        // open: any hide of a dialog (with Qt 6.8 the plain widget's and its
        // window's too) ends its exec() as if it had been answered. Off the
        // desktop it stays modal, to its own hidden window only meanwhile, so
        // that it blocks nothing else: the XEmbed tray icon is a window too.
        handle->setModality(Qt::WindowModal);
        window->setAttribute(Qt::WA_DontShowOnScreen, true);
    }
}

QWidget *TDCMinTray::showCompanions(QList<QWidget *> &shown)
{
    const std::vector<Companion> companions = std::move(m_companions);
    m_companions.clear();
    std::vector<Companion> questions;
    for (const Companion &c : companions) {
        if (!c.window)
            continue;
        if (c.offDesktop) {
            questions.push_back(c);
            continue;
        }
        // The window manager may have iconified it with its owner.
        c.window->setWindowState(c.window->windowState() & ~Qt::WindowMinimized);
        c.window->move(c.pos);
        c.window->show();
        shown.append(c.window);
    }
    // An open question comes back last, once the windows it stands over are on
    // the screen: compositors stack (and some focus) windows in the order they
    // map them.
    if (!questions.empty()) {
        m_returning = questions;
        Platform::afterFirstFrames(shown, this, [this] { showQuestions(); });
    }
    if (companions.empty())
        return m_form;
    // Shown, a box takes the keyboard: give it back where it was; a question
    // still open comes first.
    QWidget *active = QApplication::activeModalWidget();
    if (!active)
        active =
            m_activeBefore && m_activeBefore->isVisible() ? m_activeBefore.data() : m_form.data();
    active->raise();
    return active;
}

void TDCMinTray::showQuestions()
{
    // Gone to the tray again meanwhile: they stay off the desktop.
    if (m_trayIconShown)
        return;
    const std::vector<Companion> questions = std::move(m_returning);
    m_returning.clear();
    for (const Companion &c : questions) {
        if (!c.window)
            continue;
        c.window->setAttribute(Qt::WA_DontShowOnScreen, false);
        QWindow *const handle = c.window->windowHandle();
        if (handle)
            handle->setModality(c.window->windowModality());
        // Closed meanwhile (a question answered by the program itself).
        if (!c.window->isVisible() || !handle)
            continue;
        c.window->setWindowState(c.window->windowState() & ~Qt::WindowMinimized);
        c.window->move(c.pos);
        // Still shown as far as Qt knows: only its window goes on the desktop
        // again.
        handle->setVisible(true);
    }
}

void TDCMinTray::formDestroyed()
{
    hideTrayIcon();
    restoreWndProc();
}
