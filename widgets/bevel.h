#pragma once

#include <QWidget>

class QPainter;

// A bevel drawn as a sunken line along its top edge (a dark pixel row over a
// light one); the rest of it is bare background.
class TopLineBevel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A two-pixel 3-D edge just inside r, outer ring first, each as its top-left and
// bottom-right colours: raised or sunken by the colours given.
void drawEdge(QPainter &p, const QRect &r, const QColor &outerTopLeft,
              const QColor &outerBottomRight, const QColor &innerTopLeft,
              const QColor &innerBottomRight);
// The raised edge of a window or a button not pressed: light top-left, dark
// shadow bottom-right.
void drawRaisedEdge(QPainter &p, const QRect &r, const QPalette &pal);
