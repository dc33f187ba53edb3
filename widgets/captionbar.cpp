#include "widgets/captionbar.h"

#include "platform/windowsystem.h"
#include "runtime/fonts.h"
#include "widgets/accessiblerole.h"
#include "widgets/bevel.h"
#include "widgets/firstframe.h"
#include "widgets/rawbitmap.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace {

constexpr int IconSize = 16;
constexpr QSize ButtonSize(16, 14);
constexpr int Margin = 2;
// A prepared title's bitmap takes in the strip's whole height and this much
// either side of the title box, where the text's ink may reach.
constexpr int PreparedMargin = 4;

// The prepared files of a scale: "1x.key" and "1x.argb" for 100 %.
QString preparedFile(const QString &folder, qreal dpr, const char *suffix)
{
    return QStringLiteral("%1/%2x.%3").arg(folder).arg(dpr).arg(QLatin1String(suffix));
}

// The dotted rectangle that shows which caption control has the keyboard.
void drawFocus(QPainter &p, const QWidget *w, const QRect &r)
{
    QPen pen(w->palette().color(QPalette::ButtonText), 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Classic small caption button; it clicks only when press and release both
// land on it, which QAbstractButton already guarantees.
class CaptionButton : public QAbstractButton
{
public:
    enum Kind
    {
        Minimize,
        Close
    };

    CaptionButton(Kind kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind)
    {
        // Reached by Tab, so that minimise to the tray needs no window-manager
        // key; a click still leaves the keyboard where it was.
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(ButtonSize);
    }

    QSize sizeHint() const override { return ButtonSize; }

protected:
    // Space presses it (QAbstractButton); Enter too, as on the window's other buttons.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        const QRect r = rect();
        p.fillRect(r, pal.color(QPalette::Button));
        const bool sunken = isDown();
        if (sunken)
            drawEdge(p, r, pal.color(QPalette::Shadow), pal.color(QPalette::Light),
                     pal.color(QPalette::Dark), pal.color(QPalette::Midlight));
        else
            drawRaisedEdge(p, r, pal);

        const QPoint offset = sunken ? QPoint(1, 1) : QPoint(0, 0);
        if (isEnabled()) {
            drawGlyph(p, offset, pal.color(QPalette::ButtonText));
        } else {
            drawGlyph(p, offset + QPoint(1, 1), pal.color(QPalette::Light));
            drawGlyph(p, offset, pal.color(QPalette::Dark));
        }
        if (hasFocus())
            drawFocus(p, this, r.adjusted(2, 2, -3, -3));
    }

private:
    // Glyphs are built from whole logical pixels so they stay sharp when scaled.
    void drawGlyph(QPainter &p, QPoint offset, const QColor &color) const
    {
        const int x0 = (width() - 8) / 2 + offset.x();
        const int y0 = (height() - 7) / 2 + offset.y();
        if (m_kind == Minimize) {
            p.fillRect(x0, y0 + 5, 6, 2, color);
            return;
        }
        for (int i = 0; i < 7; ++i) {
            p.fillRect(x0 + i, y0 + i, 2, 1, color);
            p.fillRect(x0 + 6 - i, y0 + i, 2, 1, color);
        }
    }

    Kind m_kind;
};

// The window icon, a button that opens the system menu below it: pressed with
// the mouse, or with Space, Enter or Alt+Down once Tab has reached it.
class IconZone : public QWidget
{
public:
    IconZone(CaptionBar *bar, std::function<void(QPoint)> onPress)
        : QWidget(bar), m_bar(bar), m_onPress(std::move(onPress))
    {
        setFixedSize(IconSize, IconSize);
        setFocusPolicy(Qt::TabFocus);
        // A menu button to assistive technology, not a picture; its press
        // action opens the menu as Space does.
        setAccessibleRole(this, QAccessible::ButtonMenu);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_bar->icon().paint(&p, rect());
        if (hasFocus())
            drawFocus(p, this, rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
            event->ignore();
            return;
        }
        openMenu();
    }
    // A double click on the icon is just another press; nothing more.
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
            (key == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
            openMenu();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    void openMenu() { m_onPress(mapToGlobal(QPoint(0, height()))); }

    CaptionBar *m_bar;
    std::function<void(QPoint)> m_onPress;
};

} // namespace

CaptionBar::CaptionBar(QWidget *parent) : QWidget(parent)
{
    QFont titleFont = Platform::windowFont();
    titleFont.setBold(true);
    setFont(titleFont);
    setFixedHeight(Height);

    m_iconButton = new IconZone(this, [this](QPoint at) { emit systemMenuRequested(at); });
    m_iconButton->setObjectName(QStringLiteral("IconButton"));
    m_minimizeButton = new CaptionButton(CaptionButton::Minimize, this);
    m_minimizeButton->setObjectName(QStringLiteral("MinimizeButton"));
    m_closeButton = new CaptionButton(CaptionButton::Close, this);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    // Named for assistive technology; a window may name them otherwise.
    m_iconButton->setAccessibleName(QStringLiteral("Системное меню"));
    // Qt 6.4 tells AT-SPI neither the menu button's role nor that it opens a
    // menu: it reads as a push button, so the description says so.
    m_iconButton->setAccessibleDescription(QStringLiteral("Открывает меню: Свернуть, Закрыть"));
    m_minimizeButton->setAccessibleName(QStringLiteral("Свернуть"));
    m_closeButton->setAccessibleName(QStringLiteral("Закрыть"));
    // Tab reaches them in the order they show: menu, minimise, close.
    setTabOrder(m_iconButton, m_minimizeButton);
    setTabOrder(m_minimizeButton, m_closeButton);
    connect(m_minimizeButton, &QAbstractButton::clicked, this, &CaptionBar::minimizeClicked);
    connect(m_closeButton, &QAbstractButton::clicked, this, &CaptionBar::closeClicked);
    layoutParts();
}

void CaptionBar::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void CaptionBar::setIcon(const QIcon &icon)
{
    m_icon = icon;
    m_iconButton->update();
}

QRect CaptionBar::iconRect() const
{
    return QRect(QPoint(Margin, (Height - IconSize) / 2), QSize(IconSize, IconSize));
}

QRect CaptionBar::closeButtonRect() const
{
    return QRect(QPoint(width() - Margin - ButtonSize.width(), Margin), ButtonSize);
}

QRect CaptionBar::minimizeButtonRect() const
{
    return closeButtonRect().translated(-(ButtonSize.width() + Margin), 0);
}

QRect CaptionBar::titleBoxRect() const
{
    const QString text = m_title.trimmed();
    if (text.isEmpty())
        return {};
    const int left = iconRect().right() + 1 + Margin;
    const int right = minimizeButtonRect().left() - Margin;
    const int space = right - left;
    // Bevel, padding and the one-pixel light and shadow offsets around the
    // text, which is measured unrounded: a box one fraction of a pixel short
    // would cut the title. A prepared title was measured so when drawn.
    const PreparedTitle *prepared = preparedTitle();
    const int wanted =
        prepared ? prepared->boxWidth : qCeil(QFontMetricsF(font()).horizontalAdvance(text)) + 10;
    const int boxWidth = qMin(wanted, space);
    if (boxWidth <= 10)
        return {};
    return QRect(left + (space - boxWidth) / 2, Margin, boxWidth, Height - 2 * Margin);
}

QSize CaptionBar::sizeHint() const
{
    return QSize(IconSize + 2 * ButtonSize.width() + 4 * Margin, Height);
}

QString CaptionBar::shownTitle() const
{
    const QRect box = titleBoxRect();
    if (box.isEmpty())
        return {};
    if (const PreparedTitle *prepared = preparedTitle();
        prepared && box.width() == prepared->boxWidth)
        return m_title.trimmed(); // the box holds it all
    return QFontMetricsF(font()).elidedText(m_title.trimmed(), Qt::ElideRight, box.width() - 10);
}

QString CaptionBar::preparedTitleKey(qreal dpr) const
{
    // With any screen scaled, Qt draws every font unhinted.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool scaled = std::any_of(screens.cbegin(), screens.cend(),
                                    [](const QScreen *s) { return s->devicePixelRatio() != 1; });
    QStringList parts{m_title.trimmed(), font().toString(), QString::number(dpr),
                      scaled ? QStringLiteral("scaled") : QStringLiteral("unscaled")};
    const QPalette &pal = palette();
    for (const QPalette::ColorRole role :
         {QPalette::Button, QPalette::Light, QPalette::Dark, QPalette::ButtonText})
        parts << pal.color(role).name(QColor::HexArgb);
    return parts.join(QLatin1Char('\n'));
}

const CaptionBar::PreparedTitle *CaptionBar::preparedTitle() const
{
    if (m_preparedFolder.isEmpty())
        return nullptr;
    const qreal dpr = devicePixelRatioF();
    if (dpr != 1 && dpr != 2)
        return nullptr;
    if (m_preparedScale != dpr) {
        m_preparedScale = dpr;
        m_prepared = {};
        QFile keyFile(preparedFile(m_preparedFolder, dpr, "key"));
        if (keyFile.open(QIODevice::ReadOnly)) {
            // The key's lines, then the box's width.
            const QString text = QString::fromUtf8(keyFile.readAll());
            const qsizetype lastLine = text.lastIndexOf(QLatin1Char('\n'));
            bool ok = false;
            const int boxWidth = lastLine < 0 ? 0 : text.mid(lastLine + 1).toInt(&ok);
            const QSize size = QSize(boxWidth + 2 * PreparedMargin, Height) * dpr;
            QImage image =
                ok && boxWidth > 10
                    ? readRawBitmap(preparedFile(m_preparedFolder, dpr, "argb"), size).copy()
                    : QImage();
            if (!image.isNull()) {
                image.setDevicePixelRatio(dpr);
                m_prepared = {text.left(lastLine), boxWidth, image};
            }
        }
    }
    if (m_prepared.image.isNull() || m_prepared.key != preparedTitleKey(dpr))
        return nullptr;
    return &m_prepared;
}

void CaptionBar::setPreparedTitle(const QString &folder)
{
    m_preparedFolder = folder;
    m_preparedScale = 0;
    update();
    // Drawn itself from then on: the same pixels, or the desktop's own look.
    afterFirstFrame(window(), this, [this] {
        m_preparedFolder.clear();
        m_preparedScale = 0;
        m_prepared = {};
        update();
    });
}

bool CaptionBar::savePreparedTitle(const QString &folder) const
{
    const qreal dpr = devicePixelRatioF();
    const QRect box = titleBoxRect();
    if ((dpr != 1 && dpr != 2) || box.isEmpty() || shownTitle() != m_title.trimmed())
        return false;
    const QRect region(box.left() - PreparedMargin, 0, box.width() + 2 * PreparedMargin, Height);
    QImage image(region.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(palette().color(QPalette::Button));
    QPainter p(&image);
    p.translate(-region.topLeft());
    drawTitleBox(p, box);
    p.end();
    QFile keyFile(preparedFile(folder, dpr, "key"));
    return QDir().mkpath(folder) && writeRawBitmap(image, preparedFile(folder, dpr, "argb")) &&
           keyFile.open(QIODevice::WriteOnly) &&
           keyFile.write((preparedTitleKey(dpr) + QLatin1Char('\n') + QString::number(box.width()))
                             .toUtf8()) > 0;
}

void CaptionBar::layoutParts()
{
    m_iconButton->setGeometry(iconRect());
    m_minimizeButton->setGeometry(minimizeButtonRect());
    m_closeButton->setGeometry(closeButtonRect());
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));

    const QRect box = titleBoxRect();
    m_paintedPrepared = false;
    if (box.isEmpty())
        return;
    if (const PreparedTitle *prepared = preparedTitle();
        prepared && box.width() == prepared->boxWidth) {
        p.drawImage(QPoint(box.left() - PreparedMargin, 0), prepared->image);
        m_paintedPrepared = true;
        return;
    }
    drawTitleBox(p, box);
}

void CaptionBar::drawTitleBox(QPainter &p, const QRect &box) const
{
    const QPalette &pal = palette();
    // Raised inner bevel only.
    p.fillRect(box.left(), box.top(), box.width(), 1, pal.color(QPalette::Light));
    p.fillRect(box.left(), box.top(), 1, box.height(), pal.color(QPalette::Light));
    p.fillRect(box.left(), box.bottom(), box.width(), 1, pal.color(QPalette::Dark));
    p.fillRect(box.right(), box.top(), 1, box.height(), pal.color(QPalette::Dark));

    // Volumetric text: a light copy up-left, a shadow copy down-right, the face on top.
    const QRect textRect = box.adjusted(4, 1, -4, -1);
    const QString text = shownTitle();
    p.setFont(font());
    p.setPen(pal.color(QPalette::Light));
    p.drawText(textRect.translated(-1, -1), Qt::AlignCenter, text);
    p.setPen(pal.color(QPalette::Dark));
    p.drawText(textRect.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignCenter, text);
}

void CaptionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QWidget *win = window();
    if (Platform::systemMoveIsReliable() && win->windowHandle()) {
        win->windowHandle()->startSystemMove();
        return;
    }
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowStart = win->pos();
}

void CaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere; stop following the pointer.
        m_dragging = false;
        return;
    }
    window()->move(m_windowStart + event->globalPosition().toPoint() - m_pressGlobal);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // No maximise: the second press of a double click may start a drag, no more.
    if (event->button() == Qt::LeftButton)
        mousePressEvent(event);
    event->accept();
}

void CaptionBar::contextMenuEvent(QContextMenuEvent *event)
{
    emit systemMenuRequested(event->globalPos());
}
