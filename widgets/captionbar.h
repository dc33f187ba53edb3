#pragma once

#include <QIcon>
#include <QPoint>
#include <QWidget>

class QAbstractButton;

// The caption strip of a frameless window: window icon, title in a raised box
// and the minimise and close buttons, painted with the palette. It only reports
// what the user asked for; the window decides what happens. Dragging the strip
// moves the window.
class CaptionBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 19;

    explicit CaptionBar(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon);

    // Where the parts sit, in the bar's coordinates.
    QRect iconRect() const;
    QRect minimizeButtonRect() const;
    QRect closeButtonRect() const;
    QRect titleBoxRect() const;
    // The title as drawn in its box: trimmed, and cut with an ellipsis only
    // when the box cannot hold it.
    QString shownTitle() const;

    // The strip's own controls, for the window to name to assistive technology.
    QWidget *iconButton() const { return m_iconButton; }
    QAbstractButton *minimizeButton() const { return m_minimizeButton; }
    QAbstractButton *closeButton() const { return m_closeButton; }

    QSize sizeHint() const override;

signals:
    void minimizeClicked();
    void closeClicked();
    void systemMenuRequested(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void layoutParts();

    QString m_title;
    QIcon m_icon;
    QWidget *m_iconButton = nullptr;
    QAbstractButton *m_minimizeButton = nullptr;
    QAbstractButton *m_closeButton = nullptr;

    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};
