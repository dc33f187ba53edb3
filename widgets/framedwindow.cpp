#include "widgets/framedwindow.h"

#include "widgets/accessiblerole.h"
#include "widgets/bevel.h"
#include "widgets/captionbar.h"
#include "widgets/placement.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int Frame = FramedWindow::FrameWidth;

} // namespace

FramedWindow::FramedWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    m_captionBar = new CaptionBar(this);
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));

    m_systemMenu = new QMenu(this);
    m_systemMenu->setObjectName(QStringLiteral("SystemMenu"));
    m_systemMenu->addAction(QStringLiteral("Свернуть"), this,
                            [this] { sendSysCommand(Platform::SysCommandEvent::ScMinimize); });
    QAction *close = m_systemMenu->addAction(QStringLiteral("Закрыть"), this, [this] {
        sendSysCommand(Platform::SysCommandEvent::ScClose);
    });
    m_systemMenu->setDefaultAction(close);
    // Closed without a command, the menu leaves the keyboard where it was; a
    // screen reader is told so, or it would stay silent.
    connect(m_systemMenu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, &FramedWindow::announceFocus); });

    connect(m_captionBar, &CaptionBar::minimizeClicked, this,
            [this] { sendSysCommand(Platform::SysCommandEvent::ScMinimize); });
    connect(m_captionBar, &CaptionBar::closeClicked, this,
            [this] { sendSysCommand(Platform::SysCommandEvent::ScClose); });
    connect(m_captionBar, &CaptionBar::systemMenuRequested, m_systemMenu, [this](QPoint at) {
        m_systemMenu->popup(at);
        // Opened from the keyboard, it starts on its first command,
        // which a screen reader then reads.
        if (m_captionBar->iconButton()->hasFocus())
            m_systemMenu->setActiveAction(m_systemMenu->actions().constFirst());
    });

    m_captionBar->setIcon(windowIcon());
    setClientSize(QSize(0, 0));
    // A plain widget reads as a filler to assistive technology, which then
    // finds no window title to read: this one is a frame.
    setAccessibleRole(this, QAccessible::Window);
}

void FramedWindow::setVisible(bool visible)
{
    if (visible && !m_placed && isWindow()) {
        m_placed = true;
        keepInsideScreen(this);
    }
    QWidget::setVisible(visible);
}

void FramedWindow::setClientSize(const QSize &size)
{
    setFixedSize(size + QSize(2 * Frame, 2 * Frame + CaptionBar::Height));
    // A hidden widget gets its resize event only when shown; place the parts now.
    layoutParts();
}

QSize FramedWindow::clientSize() const
{
    return clientRect().size();
}

QRect FramedWindow::clientRect() const
{
    return rect().adjusted(Frame, Frame + CaptionBar::Height, -Frame, -Frame);
}

void FramedWindow::setCaption(const QString &caption)
{
    m_caption = caption;
    setWindowTitle(caption.trimmed());
    m_captionBar->setTitle(caption);
}

void FramedWindow::setCaptionIcon(const QIcon &icon)
{
    setWindowIcon(icon);
    m_captionBar->setIcon(icon);
}

void FramedWindow::sendSysCommand(Platform::SysCommandEvent::Command command)
{
    Platform::SysCommandEvent event(command);
    QCoreApplication::sendEvent(this, &event);
}

bool FramedWindow::event(QEvent *event)
{
    // Reached only when no filter on the window took the command over.
    if (event->type() == Platform::SysCommandEvent::eventType()) {
        switch (static_cast<Platform::SysCommandEvent *>(event)->command()) {
        case Platform::SysCommandEvent::ScMinimize:
            showMinimized();
            break;
        case Platform::SysCommandEvent::ScClose:
            close();
            break;
        }
        return true;
    }
    switch (event->type()) {
    case QEvent::Show:
        // Shown again a moment after it was hidden (to the tray and straight
        // back), the window may have the window system's focus back before Qt
        // has let go of it: on X11 Qt waits a moment after a focus-out for a
        // focus-in to another of its windows. It then takes the focus-in for
        // the focus it never lost, and the window stays inactive: its controls
        // get no keyboard, and a screen reader hears nothing of the window.
        // Make it active, as Qt would have.
        if (windowHandle() && QGuiApplication::focusWindow() == windowHandle() &&
            !isActiveWindow()) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(this);
            QT_WARNING_POP
        }
        break;
    case QEvent::WindowTitleChange:
        // A title set the plain Qt way becomes the caption.
        if (windowTitle() != m_caption.trimmed()) {
            m_caption = windowTitle();
            m_captionBar->setTitle(m_caption);
        }
        break;
    case QEvent::WindowIconChange:
        m_captionBar->setIcon(windowIcon());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FramedWindow::announceFocus()
{
    QWidget *focused = focusWidget();
    if (!focused || !isActiveWindow())
        return;
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void FramedWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void FramedWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.color(QPalette::Button));
    p.fillRect(clientRect(), pal.color(QPalette::Window));

    drawRaisedEdge(p, r, pal);
}

void FramedWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void FramedWindow::layoutParts()
{
    m_captionBar->setGeometry(Frame, Frame, width() - 2 * Frame, CaptionBar::Height);
    m_clientArea->setGeometry(clientRect());
}
