#pragma once

#include <QIcon>
#include <QImage>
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

    // Drawing the title means loading its bold face, which costs the first
    // paint more than the rest of the strip: the build draws the title box
    // beforehand (resources/CMakeLists.txt), and until the window's first
    // frame is out the strip shows that bitmap instead, wherever it stands for
    // the same title, font, colours and scale, at 100 % and 200 %. Once the
    // frame is out the title is drawn itself again, which gives the same
    // pixels; a desktop whose font settings draw it otherwise gets its own
    // look at that repaint. `folder` holds the files savePreparedTitle writes.
    void setPreparedTitle(const QString &folder);
    // Writes the title box as this bar draws it now, at its device pixel
    // ratio (1 or 2), for setPreparedTitle; false when it cannot.
    bool savePreparedTitle(const QString &folder) const;
    // Whether the last paint showed the prepared bitmap.
    bool paintedPreparedTitle() const { return m_paintedPrepared; }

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
    // The title box as drawn here: bevel and volumetric text.
    void drawTitleBox(QPainter &p, const QRect &box) const;
    // What a prepared title must have been drawn from to stand for this one.
    QString preparedTitleKey(qreal dpr) const;
    // The prepared title for the bar as it is now, if there is one.
    struct PreparedTitle
    {
        QString key;
        int boxWidth = 0;
        QImage image; // the box and PreparedMargin either side, the strip's height
    };
    const PreparedTitle *preparedTitle() const;

    QString m_title;
    QIcon m_icon;
    QWidget *m_iconButton = nullptr;
    QAbstractButton *m_minimizeButton = nullptr;
    QAbstractButton *m_closeButton = nullptr;

    QString m_preparedFolder; // empty: always drawn itself
    mutable qreal m_preparedScale = 0;
    mutable PreparedTitle m_prepared; // read for m_preparedScale
    bool m_paintedPrepared = false;

    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};
