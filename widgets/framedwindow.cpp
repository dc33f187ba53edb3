#include "widgets/framedwindow.h"

#include "widgets/bevel.h"
#include "widgets/captionbar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>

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

    connect(m_captionBar, &CaptionBar::minimizeClicked, this,
            [this] { sendSysCommand(Platform::SysCommandEvent::ScMinimize); });
    connect(m_captionBar, &CaptionBar::closeClicked, this,
            [this] { sendSysCommand(Platform::SysCommandEvent::ScClose); });
    connect(m_captionBar, &CaptionBar::systemMenuRequested, m_systemMenu,
            [this](QPoint at) { m_systemMenu->popup(at); });

    m_captionBar->setIcon(windowIcon());
    setClientSize(QSize(0, 0));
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
