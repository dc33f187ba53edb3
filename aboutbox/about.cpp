#include "aboutbox/about.h"

#include "aboutbox/linkhandler.h"
#include "platform/compositing.h"
#include "platform/taskbar.h"
#include "platform/windowsystem.h"
#include "runtime/fonts.h"
#include "widgets/accessiblerole.h"
#include "widgets/bevel.h"
#include "widgets/captionbar.h"
#include "widgets/colortaglabel.h"
#include "widgets/confirmbox.h"
#include "widgets/framedwindow.h"
#include "widgets/placement.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace {

// Controls are placed in the design's client coordinates; the client area
// started inside a frame and below a caption as wide and as high as the main
// window draws its own, which this frameless window no longer has, so
// everything keeps its old place on screen.
constexpr QPoint clientOrigin(FramedWindow::FrameWidth,
                              FramedWindow::FrameWidth + CaptionBar::Height);

// The visible part of the window, in window coordinates.
const QRect shapeRect(133, 119, 275, 181);

const QColor clLime(0x00, 0xFF, 0x00);
const QColor clBlack(0x00, 0x00, 0x00);
const QColor clBlue(0x00, 0x00, 0xFF);

// The texts the design font's substitute is measured against, with their
// labels' widths (Label4, Label6, Label5).
struct LabelText
{
    const char *text; // UTF-8
    int width;
};
constexpr LabelText contentText{"В программе около 2000 отобраных афоризм,", 236};
constexpr LabelText lawsText{"И собрание самых дурацких законов со всего света", 268};
constexpr LabelText authorsText{"высказываний Кащеева и др.", 155};

QRect clientRect(int left, int top, int width, int height)
{
    return {QPoint(left, top) + clientOrigin, QSize(width, height)};
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                  const QColor &color, QAccessible::Role role = QAccessible::NoRole)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // The role goes first: the text sent to a listening screen reader makes
    // Qt's own interface, which would then have to be dropped under its eyes.
    if (role != QAccessible::NoRole)
        setAccessibleRole(label, role);
    // The author's name comes from the build settings: never read it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setText(text);
    label->setGeometry(geometry);
    setTextColor(label, color);
    return label;
}

// Opens a link, or tells the reader that nothing here opens links of its
// kind, rather than leave the click without an answer. The desktop opens it in
// its own time; a link that failed its check is not opened.
void openLink(const QUrl &url, QWidget *window)
{
    if (!url.isValid())
        return;
    if (desktopOpensLinks(url.scheme()) && QDesktopServices::openUrl(url))
        return;
    const bool mail = url.scheme() == QLatin1String("mailto");
    noticeBox(mail ? QStringLiteral("Почтовые ссылки здесь нечем открыть: не найдено почтовой "
                                    "программы.\nАдрес автора: ") +
                         url.path()
                   : QStringLiteral("Ссылки на сайты здесь нечем открыть: не найдено "
                                    "браузера.\nАдрес сайта: ") +
                         url.toString(),
              window);
}

bool isExactly(const QUrl &url, const QString &text)
{
    return url.toString(QUrl::FullyEncoded).compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace

Platform::DesignLabels aboutLabelTexts()
{
    Platform::DesignLabels labels;
    for (const LabelText &t : {contentText, lawsText, authorsText})
        labels.emplace_back(QString::fromUtf8(t.text), t.width);
    return labels;
}

QUrl mailtoUrl(const QString &email)
{
    const QString text = QStringLiteral("mailto:") + email;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("mailto") || url.hasQuery() ||
        url.hasFragment() || !url.authority().isEmpty() || !email.contains(u'@') ||
        email.contains(u'%') || !isExactly(url, text))
        return {};
    return url;
}

QUrl webUrl(const QString &web)
{
    const QString text = QStringLiteral("http://") + web;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || url.hasFragment() ||
        web.contains(u'%') || !isExactly(url, text))
        return {};
    return url;
}

TAbou::TAbou(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Abou"));
    // Read as a dialog, the window's texts are read out when it opens. Set
    // before anything reaches a screen reader, as the links' role is.
    setAccessibleRole(this, QAccessible::Dialog);
    // The design's caption "Abou" is the form's name, never the reader's: the
    // ellipse cuts the title bar away, but window switchers (icewm's Alt+Tab),
    // task lists and Wayland's overviews list the window by its title and
    // icon name all the same. They show what the about button's hint promised.
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIconText(windowTitle());
    // Like the dialogs, it shares the program's one taskbar presence.
    Platform::setSkipTaskbar(this, true);
    setGeometry(192, 107, 544, 375);
    const QFont designFont = Platform::windowFont();
    setFont(designFont);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, clLime);
    setPalette(windowPalette);

    Label4 = makeLabel(this, "Label4", clientRect(152, 152, contentText.width, 13),
                       QString::fromUtf8(contentText.text), clBlack);
    Label5 = makeLabel(this, "Label5", clientRect(184, 168, authorsText.width, 13),
                       QString::fromUtf8(authorsText.text), clBlack);
    Label3 = makeLabel(this, "Label3", clientRect(184, 208, 155, 13),
                       QStringLiteral("Автор: ") + QString::fromUtf8(MYSLETKA_AUTHOR_NAME), clBlue);

    GroupBox2 = new QGroupBox(QStringLiteral("Связь"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(clientRect(208, 222, 121, 43));
    setBackground(GroupBox2, clLime);
    setTextColor(GroupBox2, clBlack);
    Label2 = makeLabel(GroupBox2, "Label2", QRect(8, 11, 106, 13),
                       QString::fromUtf8(MYSLETKA_AUTHOR_EMAIL), clBlue, QAccessible::Link);
    setBackground(Label2, clLime);

    Bevel2 = new TopLineBevel(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(clientRect(152, 200, 241, 9));

    // The design puts this line's left edge on the ellipse's own, where its
    // first letter is cut off; four pixels in, the whole label lies inside.
    Label6 = makeLabel(this, "Label6", clientRect(129 + 4, 184, lawsText.width, 13),
                       QString::fromUtf8(lawsText.text), clBlack);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::TabFocus);
    SpeedButton1->setGeometry(clientRect(336, 232, 23, 22));
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton1->setToolTip(QStringLiteral("Выход"));
    QFont boldFont = designFont;
    boldFont.setBold(true);
    SpeedButton1->setFont(boldFont);
    setTextColor(SpeedButton1, clBlack);
    connect(SpeedButton1, &QToolButton::clicked, this, &TAbou::SpeedButton1Click);

    RAhtLabel1 = new ColorTagLabel(this);
    RAhtLabel1->setObjectName(QStringLiteral("RAhtLabel1"));
    RAhtLabel1->setGeometry(clientRect(184, 112, 156, 37));
    QFont titleFont = designFont;
    titleFont.setPixelSize(32);
    titleFont.setUnderline(true);
    RAhtLabel1->setFont(titleFont);
    RAhtLabel1->setCaption(QStringLiteral("<c:Red>М<c:Green>ы<c:Blue>с<c:Black>л<c:Gray>е"
                                          "<c:Purple>т<c:Teal>к<c:Red>а"));

    Label1 = makeLabel(GroupBox2, "Label1", QRect(8, 24, 106, 13),
                       QString::fromUtf8(MYSLETKA_AUTHOR_WEB), clBlue, QAccessible::Link);

    // The classic group box the labels' places were designed for: an etched
    // frame from half the title's height down, the title on its top line.
    // Set once the labels are in: set before, it keeps the window's font from
    // reaching them.
    GroupBox2->setStyleSheet(QStringLiteral(
        "QGroupBox#GroupBox2 { background: #00ff00; border: 2px groove #808080;"
        " margin-top: 6px; padding: 0px; }"
        "QGroupBox#GroupBox2::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 8px; top: 0px; padding: 0px 1px; color: #000000; background: #00ff00; }"));

    // The links and the close button are reached with Tab as well (the
    // e-mail link has the focus when the window opens), Enter or Space opens
    // a link, and Esc closes the window.
    for (QLabel *link : {Label1, Label2}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setFocusPolicy(Qt::TabFocus);
        link->installEventFilter(this);
    }
    setTabOrder(Label2, Label1);
    setTabOrder(Label1, SpeedButton1);
    installEventFilter(this); // for Esc

    // What a screen reader says: the links say where they lead.
    const QString email = QString::fromUtf8(MYSLETKA_AUTHOR_EMAIL);
    const QString web = QString::fromUtf8(MYSLETKA_AUTHOR_WEB);
    const struct
    {
        QWidget *widget;
        QString name;
        QString description;
    } accessibleTexts[] = {
        {this, QStringLiteral("О программе"), {}},
        {RAhtLabel1, QStringLiteral("Мыслетка"), {}},
        {Label2, QStringLiteral("Написать письмо: ") + email,
         QStringLiteral("Открывает почтовую программу")},
        {Label1, QStringLiteral("Открыть сайт: ") + web, QStringLiteral("Открывает браузер")},
        // Named for what it does here: the main window's "Выход" ends the program.
        {SpeedButton1, QStringLiteral("Закрыть"), QStringLiteral("Закрыть окно о программе")},
    };
    for (const auto &t : accessibleTexts) {
        t.widget->setAccessibleName(t.name);
        t.widget->setAccessibleDescription(t.description);
    }

    FormCreate();
}

TAbou::TAbou(QWidget *parent, Shape shape) : TAbou(parent)
{
    setShape(shape);
}

void TAbou::setShape(Shape shape)
{
    m_shape = shape;
    m_shapeChosen = true;
    // Masked: opaque, filled up to the mask's own edge, since without a
    // compositing manager the half-transparent pixels of an antialiased edge
    // show up dark.
    setAttribute(Qt::WA_TranslucentBackground, shape == Shape::Painted);
    update();
}

void TAbou::setVisible(bool visible)
{
    // Chosen as the native window is made: a translucent window needs a
    // visual with alpha from the start.
    if (visible && !m_shapeChosen && !testAttribute(Qt::WA_WState_Created))
        setShape(Platform::windowsComposited() ? Shape::Painted : Shape::Masked);
    // First shown at its design place, the ellipse (all that shows of it) is
    // moved the least distance that brings it wholly on the screen; later it
    // opens where the reader left it.
    if (visible && !m_placed) {
        m_placed = true;
        keepInsideScreen(this, shapeRect);
    }
    QWidget::setVisible(visible);
}

void TAbou::showInFront()
{
    if (isHidden() || isMinimized())
        showNormal(); // a hidden window keeps its place
    raise();
    activateWindow();
}

void TAbou::FormCreate()
{
    // Logical pixels: the platform scales the shape with the window.
    setMask(QRegion(shapeRect, QRegion::Ellipse));
}

void TAbou::FormMouseDown(Qt::MouseButton, QPoint pos)
{
    if (Platform::systemMoveIsReliable() && windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = pos;
}

void TAbou::SpeedButton1Click()
{
    close();
}

void TAbou::Label1Click()
{
    openLink(webUrl(QString::fromUtf8(MYSLETKA_AUTHOR_WEB)), this);
}

void TAbou::Label2Click()
{
    openLink(mailtoUrl(QString::fromUtf8(MYSLETKA_AUTHOR_EMAIL)), this);
}

void TAbou::paintEvent(QPaintEvent *)
{
    // Masked, the window's own background fill is the ellipse.
    if (m_shape != Shape::Painted)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(clLime);
    painter.drawEllipse(QRectF(shapeRect));
}

void TAbou::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Labels ignore presses, which then arrive here: only the bare background
    // inside the shape drags the window.
    if (childAt(pos) == nullptr && mask().contains(pos)) {
        event->accept();
        FormMouseDown(event->button(), pos);
        return;
    }
    event->ignore();
}

void TAbou::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton) {
        m_dragging = false; // the release went elsewhere
        return;
    }
    move(event->globalPosition().toPoint() - m_dragOffset);
}

void TAbou::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() == Qt::NoButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

bool TAbou::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        // Esc closes the window. Taken before the shortcuts: as a tool window
        // of the main window this one shares its shortcuts, Esc among them,
        // and two shortcuts on one key would leave both silent.
        const bool key =
            event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
        if (!key || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape ||
            static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return QWidget::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::KeyPress)
            SpeedButton1Click();
        return true;
    }
    if (watched != Label1 && watched != Label2)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true; // a link, not background to drag by
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *link = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
            watched == Label1 ? Label1Click() : Label2Click();
        return true;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                           key->key() == Qt::Key_Space;
        if (!opens || key->modifiers() & ~Qt::KeypadModifier)
            return QWidget::eventFilter(watched, event);
        if (!key->isAutoRepeat())
            watched == Label1 ? Label1Click() : Label2Click();
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // The link with the keyboard focus is underlined.
        auto *link = static_cast<QWidget *>(watched);
        QFont font = link->font();
        font.setUnderline(event->type() == QEvent::FocusIn);
        link->setFont(font);
        return QWidget::eventFilter(watched, event);
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
