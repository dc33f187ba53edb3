#include "widgets/bevel.h"

#include <QPainter>

void TopLineBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

namespace {

void drawRing(QPainter &p, const QRect &q, const QColor &topLeft, const QColor &bottomRight)
{
    p.fillRect(q.left(), q.top(), q.width(), 1, topLeft);
    p.fillRect(q.left(), q.top(), 1, q.height(), topLeft);
    p.fillRect(q.left(), q.bottom(), q.width(), 1, bottomRight);
    p.fillRect(q.right(), q.top(), 1, q.height(), bottomRight);
}

} // namespace

void drawEdge(QPainter &p, const QRect &r, const QColor &outerTopLeft,
              const QColor &outerBottomRight, const QColor &innerTopLeft,
              const QColor &innerBottomRight)
{
    drawRing(p, r, outerTopLeft, outerBottomRight);
    drawRing(p, r.adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);
}

void drawRaisedEdge(QPainter &p, const QRect &r, const QPalette &pal)
{
    drawEdge(p, r, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow),
             pal.color(QPalette::Light), pal.color(QPalette::Dark));
}
