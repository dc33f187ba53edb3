#include "reader/Unit1.h"

#include "config-mysletka.h"

#include "documents/documents.h"
#include "platform/fonts.h"
#include "platform/taskbar.h"
#include "reader/findinview.h"
#include "reader/pagestate.h"
#include "tray/dcMinTray.h"
#include "widgets/bevel.h"
#include "widgets/captionbar.h"
#include "widgets/confirmbox.h"
#include "widgets/finddialog.h"
#include "widgets/fontchooser.h"
#include "widgets/picturebutton.h"
#include "widgets/textview.h"

#include <QApplication>
#include <QColorDialog>
#include <QShortcut>

#include <utility>

TMysletka *Mysletka = nullptr;
TAbou *Abou = nullptr;

namespace {

// The design moves the title towards the middle of the caption strip with
// leading spaces; the window title and the taskbar go without them.
constexpr int CaptionIndent = 37;
const QString Title = QStringLiteral(MYSLETKA_TITLE);
const QString Caption = QString(CaptionIndent, QLatin1Char(' ')) + Title;
const QColor ClLime(0x00, 0xFF, 0x00);

// The scheme's dark 3-D shadow, behind pages 1 and laws. Qt's shadow role is the
// ordinary 3-D shadow; the dark one is half as bright (dark grey in a light scheme).
QColor cl3DDkShadow()
{
    return QApplication::palette().color(QPalette::Shadow).darker(200);
}

// The window frame colour, darker still; behind page 2.
QColor clWindowFrame()
{
    return QApplication::palette().color(QPalette::Shadow).darker(400);
}

void setViewColors(TextView *view, const QColor &text, const QColor &background)
{
    QPalette palette = view->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, background);
    }
    view->setPalette(palette);
}

// What a screen reader says for each control, the caption strip's own buttons
// included. Without a name, a picture button is named by its hint.
struct AccessibleText
{
    QWidget *widget;
    const char *name;
    const char *description;
};

void setAccessibleTexts(TMysletka *w)
{
    w->setAccessibleName(Title);
    for (PictureButton *button : w->findChildren<PictureButton *>())
        button->setAccessibleName(button->hint());
    const CaptionBar *caption = w->glCaption1;
    const AccessibleText texts[] = {
        {w->Memo1, "Афоризмы, страница 1", nullptr},
        {w->Memo3, "Афоризмы, страница 2", nullptr},
        {w->Memo2, "Дурацкие законы", nullptr},
        {w->Button2, nullptr, "Первая страница афоризмов"},
        {w->Button1, nullptr, "Вторая страница афоризмов"},
        {w->SpeedButton3, nullptr, "Найти текст на странице афоризмов (Ctrl+F, далее F3)"},
        {w->SpeedButton8, "Поиск в законах", "Найти текст на странице законов (Ctrl+F, далее F3)"},
        {w->SpeedButton4, nullptr, "Шрифт первой страницы афоризмов"},
        {w->SpeedButton5, nullptr, "Цвет фона всех страниц"},
        {w->SpeedButton7, nullptr, "Показать афоризмы"},
        {w->SpeedButton6, nullptr, "Показать дурацкие законы"},
        {w->SpeedButton2, nullptr, "Окно с описанием программы и адресами автора"},
        {w->SpeedButton1, "Выход", "Закрыть программу"},
        {caption->iconButton(), "Системное меню", nullptr},
        {caption->minimizeButton(), "Свернуть", "Спрятать окно в область уведомлений"},
        {caption->closeButton(), "Закрыть", "Закрыть программу"},
    };
    for (const AccessibleText &t : texts) {
        if (t.name)
            t.widget->setAccessibleName(QString::fromUtf8(t.name));
        if (t.description)
            t.widget->setAccessibleDescription(QString::fromUtf8(t.description));
    }
}

// Tab goes through the views, then the page buttons, then the toolbar from left
// to right; hidden and disabled controls are skipped on the way. The buttons take
// the focus from Tab only, so a click still leaves it in the text.
void setTabOrder(TMysletka *w)
{
    QWidget *const order[] = {w->Memo1,        w->Memo2,        w->Memo3,        w->Button2,
                              w->Button1,      w->SpeedButton3, w->SpeedButton8, w->SpeedButton4,
                              w->SpeedButton5, w->SpeedButton7, w->SpeedButton6, w->SpeedButton2,
                              w->SpeedButton1};
    for (QWidget *control : order)
        if (qobject_cast<PictureButton *>(control))
            control->setFocusPolicy(Qt::TabFocus);
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// A find box is built the first time its search is used and then kept, with
// its text, Match case and position: until then it is simply not open.
bool isOpen(const FindDialog *box)
{
    return box && box->isVisible();
}

void setViewBackground(TextView *view, const QColor &background)
{
    setViewColors(view, view->palette().color(QPalette::Active, QPalette::Text), background);
}

} // namespace

TMysletka::TMysletka(QWidget *parent) : FramedWindow(parent)
{
    setObjectName(QStringLiteral("Mysletka"));
    createControls();
    // The tray minimiser attaches once the window's controls exist, before FormCreate.
    DCMinTray1->loaded();
    FormCreate();
}

void TMysletka::createControls()
{
    setCaption(Caption);
    setCaptionIcon(svgPicture(QStringLiteral(":/icons/mysletka.svg")));
    setFont(Platform::windowFont());
    setClientSize(QSize(409, 319));
    move(237, 138);

    glCaption1 = captionBar();
    glCaption1->setObjectName(QStringLiteral("glCaption1"));

    QWidget *client = clientArea();

    // The find boxes and the font and colour choosers are built on first use
    // and then kept, with their state: nobody sees them at start.
    m_background = Qt::black;

    auto button = [client](const char *name, const char *svg, QRect geometry, QSize picture,
                           const QString &hint) {
        auto *b = new PictureButton(
            client, QStringLiteral(":/icons/%1.svg").arg(QLatin1String(svg)), picture, hint);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        return b;
    };

    SpeedButton1 = button("SpeedButton1", "exit", {352, 269, 57, 50}, {55, 45}, {});
    SpeedButton2 = button("SpeedButton2", "about", {312, 269, 33, 49}, {50, 50},
                          QStringLiteral("О программе"));
    SpeedButton3 = button("SpeedButton3", "search", {8, 269, 49, 49}, {45, 45},
                          QStringLiteral("Поиск текста"));
    SpeedButton4 = button("SpeedButton4", "font", {64, 269, 49, 50}, {45, 45},
                          QStringLiteral("Выбрать шрифт для текста"));
    SpeedButton5 = button("SpeedButton5", "background", {120, 269, 57, 49}, {45, 45},
                          QStringLiteral("Цвет фона"));

    DCMinTray1 = new TDCMinTray(this);
    DCMinTray1->setObjectName(QStringLiteral("DCMinTray1"));
    DCMinTray1->setHint(Title);

    SpeedButton6 = button("SpeedButton6", "tab-laws", {240, 269, 57, 49}, {45, 45},
                          QStringLiteral("Перейти на вкладку Дурацкие законы"));
    SpeedButton7 = button("SpeedButton7", "tab-aphorisms", {184, 269, 57, 49}, {45, 45},
                          QStringLiteral("Перейти на вкладку Мыслетка"));

    auto view = [client](const char *name, TReaderPage page, QRect geometry,
                         const QColor &background) {
        auto *v = new TextView(client);
        v->setObjectName(QLatin1String(name));
        v->setGeometry(geometry);
        v->setFont(Platform::windowFont());
        setViewColors(v, ClLime, background);
        v->setLines(Documents::lines(page));
        return v;
    };
    // Created bottom to top: page 2's view lies over page 1's.
    Memo2 = view("Memo2", rpLaws, {0, 0, 407, 241}, cl3DDkShadow());
    Memo1 = view("Memo1", rpPage1, {0, 0, 407, 241}, cl3DDkShadow());
    Memo3 = view("Memo3", rpPage2, {0, 0, 409, 241}, clWindowFrame());

    Bevel1 = new TopLineBevel(client);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 263, 393, 9);

    Button1 = button("Button1", "next-page", {208, 244, 41, 17}, {32, 32},
                     QStringLiteral("Следующая страница"));
    Button2 = button("Button2", "prev-page", {160, 244, 41, 17}, {32, 32},
                     QStringLiteral("Предыдущая страница"));

    SpeedButton8 = button("SpeedButton8", "search-laws", {8, 269, 49, 49}, {45, 45}, {});

    // Stacked bottom to top as designed: the bevel's lower rows lie under the
    // toolbar's top rows, which must still take their clicks.
    QWidget *const bottomToTop[] = {Memo2,        Memo1,        Memo3,        Button2,
                                    Button1,      Bevel1,       SpeedButton3, SpeedButton8,
                                    SpeedButton4, SpeedButton5, SpeedButton7, SpeedButton6,
                                    SpeedButton2, SpeedButton1};
    for (QWidget *control : bottomToTop)
        control->raise();

    connect(SpeedButton1, &QAbstractButton::clicked, this, &TMysletka::SpeedButton1Click);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &TMysletka::SpeedButton2Click);
    connect(SpeedButton3, &QAbstractButton::clicked, this, &TMysletka::SpeedButton3Click);
    connect(SpeedButton4, &QAbstractButton::clicked, this, &TMysletka::SpeedButton4Click);
    connect(SpeedButton5, &QAbstractButton::clicked, this, &TMysletka::SpeedButton5Click);
    connect(SpeedButton6, &QAbstractButton::clicked, this, &TMysletka::SpeedButton6Click);
    connect(SpeedButton7, &QAbstractButton::clicked, this, &TMysletka::SpeedButton7Click);
    connect(SpeedButton8, &QAbstractButton::clicked, this, &TMysletka::SpeedButton8Click);
    connect(Button1, &QAbstractButton::clicked, this, &TMysletka::Button1Click);
    connect(Button2, &QAbstractButton::clicked, this, &TMysletka::Button2Click);

    setAccessibleTexts(this);
    ::setTabOrder(this);
    addShortcuts();
    showPage(rpPage1);
}

void TMysletka::addShortcuts()
{
    auto shortcut = [this](const QKeySequence &keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    // Ctrl+F is the search button that is in place.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        findBoxOf(m_page) == FindBox::Laws ? SpeedButton8Click() : SpeedButton3Click();
    });
    // F3 and Esc act on the page's find box, when it is open; F3 is its Find
    // Next, so it does nothing while the box has no text.
    shortcut(QKeySequence(Qt::Key_F3), [this] {
        if (FindDialog *box = builtFindBox(findBoxOf(m_page)); isOpen(box))
            box->requestFindNext();
    });
    shortcut(QKeySequence(Qt::Key_Escape), [this] {
        if (FindDialog *box = builtFindBox(findBoxOf(m_page)))
            box->close();
    });
}

FindDialog *TMysletka::builtFindBox(FindBox which) const
{
    return which == FindBox::Laws ? FindDialog2 : FindDialog1;
}

FindDialog *TMysletka::findBox(FindBox which)
{
    const bool laws = which == FindBox::Laws;
    FindDialog *&box = laws ? FindDialog2 : FindDialog1;
    if (!box) {
        box = new FindDialog(this);
        box->setObjectName(laws ? QStringLiteral("FindDialog2") : QStringLiteral("FindDialog1"));
        // The program's dialogs share its one taskbar presence: they get no button.
        Platform::setSkipTaskbar(box, true);
        connect(box, &FindDialog::findNextRequested, this,
                laws ? &TMysletka::FindDialog2Find : &TMysletka::FindDialog1Find);
    }
    return box;
}

void TMysletka::FormCreate()
{
    // The program starts without a taskbar button; the tray brings it back on restore.
    Platform::setSkipTaskbar(this, true);
}

void TMysletka::bringBack()
{
    if (DCMinTray1->trayIconShown()) {
        DCMinTray1->restoreFromTray();
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TMysletka::showPage(TReaderPage page)
{
    // A find box never searches a view that is hidden: leaving its pages closes it.
    const FindBox leftBox = findBoxOf(m_page);
    if (FindDialog *box = builtFindBox(leftBox); box && findBoxOf(page) != leftBox)
        box->close();
    // Where the keyboard is before the switch: hiding or disabling that control
    // would otherwise let Qt pass the focus on to whatever follows it.
    QWidget *const hadFocus = focusWidget();
    const PageControls c = pageControls(page);
    // Show the new page's view before hiding the old one, so nothing flickers.
    const std::pair<TextView *, bool> views[] = {
        {Memo1, c.memo1Visible}, {Memo3, c.memo3Visible}, {Memo2, c.memo2Visible}};
    for (auto [view, visible] : views)
        if (visible)
            view->show();
    for (auto [view, visible] : views)
        if (!visible)
            view->hide();
    Button1->setVisible(c.button1Visible);
    Button2->setVisible(c.button2Visible);
    if (c.button1Visible) {
        Button1->setEnabled(c.button1Enabled);
        Button2->setEnabled(c.button2Enabled);
    }
    SpeedButton6->setEnabled(c.speedButton6Enabled);
    SpeedButton7->setEnabled(c.speedButton7Enabled);
    SpeedButton3->setVisible(c.speedButton3Visible);
    SpeedButton8->setVisible(c.speedButton8Visible);
    // Page 2 covers page 1's view: Tab must not land in text nobody sees.
    Memo1->setFocusPolicy(c.memo3Visible ? Qt::ClickFocus : Qt::StrongFocus);
    m_page = page;
    // A reader in the text goes on reading the page now showing, not the one
    // under it; a button keeps the keyboard while it can still be pressed, so
    // Space never lands on a control nobody sees. At start this puts the
    // keyboard in page 1's text.
    const bool buttonKeepsIt = hadFocus && !qobject_cast<TextView *>(hadFocus) &&
                               hadFocus->isVisibleTo(this) && hadFocus->isEnabled();
    if (!buttonKeepsIt)
        pageView()->setFocus(Qt::OtherFocusReason);
}

TextView *TMysletka::pageView() const
{
    return m_page == rpLaws ? Memo2 : aphorismView();
}

TextView *TMysletka::aphorismView() const
{
    return m_page == rpPage2 ? Memo3 : Memo1;
}

void TMysletka::stepPage(TReaderPage page)
{
    showPage(page);
    // The open find box goes on from where the reader is on the page now showing.
    if (isOpen(builtFindBox(findBoxOf(m_page))))
        SearchStart = pageView()->selStart() + pageView()->selLength();
}

void TMysletka::Button1Click()
{
    stepPage(pageAfterNext(m_page));
}

void TMysletka::Button2Click()
{
    stepPage(pageAfterPrevious(m_page));
}

void TMysletka::SpeedButton6Click()
{
    showPage(pageAfterLawsTab);
}

void TMysletka::SpeedButton7Click()
{
    showPage(pageAfterAphorismTab);
}

void TMysletka::SpeedButton1Click()
{
    close();
}

void TMysletka::SpeedButton2Click()
{
    emit aboutRequested();
}

void TMysletka::SpeedButton3Click()
{
    openSearch(aphorismView(), findBox(FindBox::Aphorisms));
}

void TMysletka::SpeedButton8Click()
{
    openSearch(Memo2, findBox(FindBox::Laws));
}

void TMysletka::FindDialog1Find()
{
    findNextInWindow(aphorismView(), findBox(FindBox::Aphorisms));
}

void TMysletka::FindDialog2Find()
{
    findNextInWindow(Memo2, findBox(FindBox::Laws));
}

void TMysletka::openSearch(TextView *view, FindDialog *dialog)
{
    SearchStart = view->selStart();
    if (!dialog->isVisible())
        dialog->setFindText(view->selText().left(FindDialog::MaxFindText));
    // Below the view, at the window's left edge.
    dialog->setPosition(QPoint(x(), y() + view->y() + view->height()));
    dialog->execute();
}

void TMysletka::findNextInWindow(TextView *view, FindDialog *dialog)
{
    const QString findText = dialog->findText();
    const FindResult r = findNextInView(view, SearchStart, findText, dialog->matchCase());
    if (r.found) {
        SearchStart = r.nextStart;
    } else {
        const QString question = QStringLiteral("Текст \"") + findText +
                                 QStringLiteral("\" не найден. Продолжать диалог?");
        if (confirmBox(question, this) != ConfirmAnswer::Yes)
            dialog->close();
    }
    activateWindow();
    view->setFocus(Qt::OtherFocusReason);
}

void TMysletka::SpeedButton4Click()
{
    if (!FontDialog1) {
        FontDialog1 = new FontChooser(this);
        FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
        Platform::setSkipTaskbar(FontDialog1, true);
    }
    if (!FontDialog1->execute())
        return;
    Memo1->setFont(FontDialog1->chosenFont());
    setViewColors(Memo1, FontDialog1->chosenColor(), Memo1->palette().color(QPalette::Base));
}

void TMysletka::SpeedButton5Click()
{
    if (!ColorDialog1) {
        ColorDialog1 = new QColorDialog(this);
        ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
        ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
        Platform::setSkipTaskbar(ColorDialog1, true);
    }
    ColorDialog1->setCurrentColor(m_background);
    if (ColorDialog1->exec() != QDialog::Accepted)
        return;
    m_background = ColorDialog1->selectedColor();
    for (TextView *view : {Memo1, Memo2, Memo3})
        setViewBackground(view, m_background);
}
