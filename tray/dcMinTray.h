#pragma once

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The notification-area icon as the tray minimiser uses it. The default is a
// QSystemTrayIcon; tests put a fake in its place.
class TTrayIcon
{
public:
    using Reason = QSystemTrayIcon::ActivationReason;

    virtual ~TTrayIcon() = default;

    // A notification area to show the icon in exists.
    virtual bool isAvailable() const = 0;
    // The tray reports double clicks (the XEmbed one does; the D-Bus
    // StatusNotifierItem one never does).
    virtual bool reportsDoubleClick() const = 0;

    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &tip) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setActivationHandler(std::function<void(Reason)> handler) = 0;
    // The icon's menu (the icon does not own it). The D-Bus tray hands it to
    // its host, which shows it; the XEmbed tray shows it on a right click.
    virtual void setMenu(QMenu *menu) = 0;
    // Opens the menu at the pointer, for a single click on the XEmbed tray.
    virtual void popUpMenu(QMenu *menu) = 0;

    // The QSystemTrayIcon adapter.
    static std::unique_ptr<TTrayIcon> createSystemTrayIcon();
};

// The minimiser's decisions, free of windows and icons.
namespace DCMinTray {

inline constexpr int MaxTipLength = 63;

// Text cut to its first 63 characters (a surrogate pair counts as one).
QString cutTip(const QString &text);

// The icon's tip: the hint, or the window's caption when there is no hint.
QString tipText(const QString &hint, const QString &caption);

// Attach only at run time, to a top-level window, and only to the
// application's main window (or the first window, before there is one).
bool shouldAttach(bool designing, const QObject *owner, const QWidget *mainForm);

// Which icon activation brings the window back.
bool restoresOn(TTrayIcon::Reason reason, bool trayReportsDoubleClick);

// Which one opens the icon's menu once the double-click time has passed
// without a second click. A right click opens it at once, by the icon itself;
// the D-Bus tray's host shows it by itself.
bool opensMenuOn(TTrayIcon::Reason reason, bool trayReportsDoubleClick);

// The menu's texts: bring the window back, end the program.
QString restoreText();
QString exitText();

} // namespace DCMinTray

// The tray minimiser: on the owner window's minimise request it hides the
// window (and so its taskbar button) and shows an icon in the notification
// area; a double click on the icon brings the window back. The icon's menu
// does the same, or ends the program as the window's exit button does (by
// closing the window). The window's own windows that are showing (find boxes,
// choosers, a question, the about window) go with it and come back with it,
// where they were.
class TDCMinTray : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Hint READ hint WRITE setHint)

public:
    // owner: the window that holds the component (its QObject parent).
    // icon: the icon to use, by default a QSystemTrayIcon.
    explicit TDCMinTray(QObject *owner, std::unique_ptr<TTrayIcon> icon = nullptr);
    ~TDCMinTray() override;

    QString hint() const { return m_hint; }
    void setHint(const QString &hint);

    // Whether the minimiser sits in a form designer rather than in the
    // running program; designing, it attaches to nothing. The component model
    // the minimiser comes from has that state, but this program has no
    // designer: only the tests set it, to check that a designing minimiser
    // leaves the window alone.
    bool designing() const { return m_designing; }
    void setDesigning(bool designing) { m_designing = designing; }

    // Called by the owner once its controls are built, before its FormCreate.
    void loaded();

    QWidget *ownerForm() const { return m_form; }
    // The window is hidden in the tray, behind the icon.
    bool trayIconShown() const { return m_trayIconShown; }

    void showTrayIcon();
    void hideTrayIcon();
    // Takes the minimiser's filter off the window again.
    void restoreWndProc();

    // What the icon reports; the icon adapter calls it.
    void iconActivated(TTrayIcon::Reason reason);

    // Brings the window back from the tray as a double click on the icon
    // does; nothing when the icon is not shown.
    void restoreFromTray();

    // The icon's menu, once the icon has shown.
    QMenu *trayMenu() const { return m_menu.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void minimizeToTray();
    void announceGoing();
    void hideWindowFromWindowManager();
    void formDestroyed();
    void hideCompanions();
    // Shows them again (adding each to shown); returns the window that is to
    // have the keyboard.
    QWidget *showCompanions(QList<QWidget *> &shown);
    void showQuestions();
    void createMenu();
    void restoreWithHostToken();
    void exitProgram();

    QPointer<QWidget> m_form;
    QString m_hint;
    bool m_attached = false;
    bool m_filterInstalled = false;
    bool m_designing = false;
    // Before the icon, which refers to it, so that it goes after the icon.
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<TTrayIcon> m_icon;
    bool m_trayIconShown = false;
    QPoint m_restorePos;
    // The owner's windows hidden with it, each with its place.
    struct Companion
    {
        QPointer<QWidget> window;
        QPoint pos;
        // A modal one, off the desktop but still open (hideCompanions).
        bool offDesktop = false;
    };
    std::vector<Companion> m_companions;
    // Questions on their way back, off the desktop until the rest is shown.
    std::vector<Companion> m_returning;
    QPointer<QWidget> m_activeBefore;
    // A single click's menu waits out the double-click time.
    QTimer *m_menuDelay = nullptr;
};
