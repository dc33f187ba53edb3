#include "platform/colortaglabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <utility>

QColor standardColor(QStringView name)
{
    static const std::array<std::pair<const char *, QRgb>, 16> colors{{
        {"Black", 0x000000},
        {"Maroon", 0x800000},
        {"Green", 0x008000},
        {"Olive", 0x808000},
        {"Navy", 0x000080},
        {"Purple", 0x800080},
        {"Teal", 0x008080},
        {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},
        {"Red", 0xFF0000},
        {"Lime", 0x00FF00},
        {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},
        {"Fuchsia", 0xFF00FF},
        {"Aqua", 0x00FFFF},
        {"White", 0xFFFFFF},
    }};
    for (const auto &[colorName, rgb] : colors) {
        if (name.compare(QLatin1String(colorName), Qt::CaseInsensitive) == 0)
            return QColor(rgb);
    }
    return {};
}

QList<ColorTagRun> parseColorTags(const QString &caption)
{
    static const QLatin1String open("<c:");
    QList<ColorTagRun> runs;
    ColorTagRun current;
    qsizetype pos = 0;
    while (pos < caption.size()) {
        const qsizetype tag = caption.indexOf(open, pos);
        if (tag < 0) {
            current.text += caption.mid(pos);
            break;
        }
        current.text += caption.mid(pos, tag - pos);
        const qsizetype close = caption.indexOf(u'>', tag + open.size());
        const QColor color = close < 0 ? QColor()
                                       : standardColor(QStringView(caption).sliced(
                                             tag + open.size(), close - tag - open.size()));
        if (!color.isValid()) {
            // Not a tag we know: keep its first character as text and read on.
            current.text += caption.at(tag);
            pos = tag + 1;
            continue;
        }
        if (!current.text.isEmpty())
            runs.append(current);
        current = {QString(), color};
        pos = close + 1;
    }
    if (!current.text.isEmpty())
        runs.append(current);
    return runs;
}

ColorTagLabel::ColorTagLabel(QWidget *parent) : QWidget(parent)
{
    // Whatever lies beneath shows between the letters.
    setAutoFillBackground(false);
}

void ColorTagLabel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_runs = parseColorTags(caption);
    updateGeometry();
    update();
}

QSize ColorTagLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 0;
    for (const ColorTagRun &run : m_runs)
        width += metrics.horizontalAdvance(run.text);
    return {width, metrics.height()};
}

QSize ColorTagLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ColorTagLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QColor ownColor = palette().color(foregroundRole());
    int x = 0;
    for (const ColorTagRun &run : m_runs) {
        painter.setPen(run.color.isValid() ? run.color : ownColor);
        painter.drawText(x, metrics.ascent(), run.text);
        x += metrics.horizontalAdvance(run.text);
    }
}

void ColorTagLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
