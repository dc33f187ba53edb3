#pragma once

#include "widgets/syscommand.h"

#include <QIcon>
#include <QWidget>

class CaptionBar;
class QMenu;

// A frameless top-level window that draws its own 4-pixel raised frame around a
// caption strip and a client area of fixed size. Minimise and close requests
// from the strip and the system menu reach the window as SysCommandEvents, so
// an event filter on the window can take them over.
class FramedWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FrameWidth = 4;

    explicit FramedWindow(QWidget *parent = nullptr);

    // Where the window's controls go, at (4, 23) in the window.
    QWidget *clientArea() const { return m_clientArea; }
    // The window takes a fixed size around it: client + (8, 27).
    void setClientSize(const QSize &size);
    QSize clientSize() const;

    // The strip shows it trimmed and centred. The window manager (taskbar, window
    // lists) gets it trimmed too: leading spaces there would show as an empty label.
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    // Also the window icon.
    void setCaptionIcon(const QIcon &icon);

    CaptionBar *captionBar() const { return m_captionBar; }

    // Sends the command to this window as a Platform::SysCommandEvent.
    void sendSysCommand(Platform::SysCommandEvent::Command command);

    // First shown, the window keeps its place if it fits on the screen, or
    // moves the least distance that brings it wholly on it.
    void setVisible(bool visible) override;

signals:
    // The window accepted a close, by whatever route it came.
    void closed();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect clientRect() const;
    // Tells assistive technology again which control has the keyboard.
    void announceFocus();
    void layoutParts();

    QString m_caption;
    CaptionBar *m_captionBar = nullptr;
    QWidget *m_clientArea = nullptr;
    // "Свернуть" and "Закрыть", opened from the caption icon.
    QMenu *m_systemMenu = nullptr;
    bool m_placed = false;
};
