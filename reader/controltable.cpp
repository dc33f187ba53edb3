// The main window's controls as a table, and the code that makes them from it
// and puts them in each page's state. Unit1.cpp wires what they do.
#include "reader/controltable.h"

#include "documents/documents.h"
#include "logic/pagestate.h"
#include "platform/taskbar.h"
#include "reader/Unit1.h"
#include "runtime/fonts.h"
#include "widgets/bevel.h"
#include "widgets/finddialog.h"
#include "widgets/picturebutton.h"
#include "widgets/textview.h"

#include <QApplication>

#include <algorithm>
#include <iterator>
#include <utility>
#include <variant>
#include <vector>

namespace {

const QColor clLime(0x00, 0xFF, 0x00);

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

// The window's controls, one row each, listed bottom to top as they are
// stacked. Everything about a control that the design fixes is in its row,
// the pages it shows and is enabled on among it; createTableControls() makes
// them all from it, and showTableControls() puts them in a page's state. A
// control that code reaches by name is bound to its typed member; a new
// control needs none unless some code must reach it.
enum class Kind
{
    View,    // a text view showing a document
    Picture, // a flat picture button
    TopLine  // a bevel drawn as a line along its top edge
};

using Member = std::variant<std::monostate, TextView * TMysletka::*, PictureButton * TMysletka::*,
                            TopLineBevel * TMysletka::*>;

struct Control
{
    const char *name; // the design's name, also the object name
    Member member;    // the typed member it is bound to, if any
    Kind kind;
    QRect geometry; // in the client area
    // Picture buttons: the picture (resources/icons/NAME.svg) and its size.
    const char *picture = nullptr;
    QSize pictureSize = {};
    const char *hint = nullptr; // shown on hover; a button without a name is read by it
    // What a screen reader says: null name means the hint.
    const char *accessibleName = nullptr;
    const char *accessibleDescription = nullptr;
    // Held in a variant, not compared with null: GCC cannot compare a member
    // function pointer in a constant expression when built with UBSan.
    std::variant<std::monostate, void (TMysletka::*)()> click = {};
    // Where Tab reaches it: controls are visited by rising key (numbered in
    // tens, so a new control fits between two); -1 takes no focus. Tab goes
    // through the views, then the page buttons, then the toolbar from left to
    // right, skipping hidden and disabled controls.
    int tab = -1;
    // Views: the document shown and the background behind it.
    TReaderPage document = rpPage1;
    QColor (*background)() = nullptr;
    // The pages it shows on, and those of them it is enabled on. Where it is
    // hidden it keeps the enabled state it had, as the page buttons leave it.
    PageSet shownOn = AllPages;
    PageSet enabledOn = AllPages;
};

constexpr Control controls[] = {
    {.name = "Memo2",
     .member = &TMysletka::Memo2,
     .kind = Kind::View,
     .geometry = {0, 0, 407, 241},
     .accessibleName = "Дурацкие законы",
     .tab = 20,
     .document = rpLaws,
     .background = cl3DDkShadow,
     .shownOn = {rpLaws}},
    // On page 2 it stays shown, under page 2's view.
    {.name = "Memo1",
     .member = &TMysletka::Memo1,
     .kind = Kind::View,
     .geometry = {0, 0, 407, 241},
     .accessibleName = "Афоризмы, страница 1",
     .tab = 10,
     .document = rpPage1,
     .background = cl3DDkShadow,
     .shownOn = AphorismPages},
    // Lies over page 1's view: showing it covers page 1.
    {.name = "Memo3",
     .member = &TMysletka::Memo3,
     .kind = Kind::View,
     .geometry = {0, 0, 409, 241},
     .accessibleName = "Афоризмы, страница 2",
     .tab = 30,
     .document = rpPage2,
     .background = clWindowFrame,
     .shownOn = {rpPage2}},
    {.name = "Button2",
     .member = &TMysletka::Button2,
     .kind = Kind::Picture,
     .geometry = {160, 244, 41, 17},
     .picture = "prev-page",
     .pictureSize = {32, 32},
     .hint = "Предыдущая страница",
     .accessibleDescription = "Первая страница афоризмов",
     .click = &TMysletka::Button2Click,
     .tab = 40,
     .shownOn = AphorismPages,
     .enabledOn = {rpPage2}},
    {.name = "Button1",
     .member = &TMysletka::Button1,
     .kind = Kind::Picture,
     .geometry = {208, 244, 41, 17},
     .picture = "next-page",
     .pictureSize = {32, 32},
     .hint = "Следующая страница",
     .accessibleDescription = "Вторая страница афоризмов",
     .click = &TMysletka::Button1Click,
     .tab = 50,
     .shownOn = AphorismPages,
     .enabledOn = {rpPage1}},
    // Its lower rows lie under the toolbar's top rows, which must still take
    // their clicks.
    {.name = "Bevel1",
     .member = &TMysletka::Bevel1,
     .kind = Kind::TopLine,
     .geometry = {8, 263, 393, 9}},
    {.name = "SpeedButton3",
     .member = &TMysletka::SpeedButton3,
     .kind = Kind::Picture,
     .geometry = {8, 269, 49, 49},
     .picture = "search",
     .pictureSize = {45, 45},
     .hint = "Поиск текста",
     .accessibleDescription = "Найти текст на странице афоризмов (Ctrl+F, далее F3)",
     .click = &TMysletka::SpeedButton3Click,
     .tab = 60,
     .shownOn = AphorismPages},
    // In SpeedButton3's place, shown instead of it on the laws page.
    {.name = "SpeedButton8",
     .member = &TMysletka::SpeedButton8,
     .kind = Kind::Picture,
     .geometry = {8, 269, 49, 49},
     .picture = "search-laws",
     .pictureSize = {45, 45},
     .accessibleName = "Поиск в законах",
     .accessibleDescription = "Найти текст на странице законов (Ctrl+F, далее F3)",
     .click = &TMysletka::SpeedButton8Click,
     .tab = 70,
     .shownOn = {rpLaws}},
    {.name = "SpeedButton4",
     .member = &TMysletka::SpeedButton4,
     .kind = Kind::Picture,
     .geometry = {64, 269, 49, 50},
     .picture = "font",
     .pictureSize = {45, 45},
     .hint = "Выбрать шрифт для текста",
     .accessibleDescription = "Шрифт первой страницы афоризмов",
     .click = &TMysletka::SpeedButton4Click,
     .tab = 80},
    {.name = "SpeedButton5",
     .member = &TMysletka::SpeedButton5,
     .kind = Kind::Picture,
     .geometry = {120, 269, 57, 49},
     .picture = "background",
     .pictureSize = {45, 45},
     .hint = "Цвет фона",
     .accessibleDescription = "Цвет фона всех страниц",
     .click = &TMysletka::SpeedButton5Click,
     .tab = 90},
    {.name = "SpeedButton7",
     .member = &TMysletka::SpeedButton7,
     .kind = Kind::Picture,
     .geometry = {184, 269, 57, 49},
     .picture = "tab-aphorisms",
     .pictureSize = {45, 45},
     .hint = "Перейти на вкладку Мыслетка",
     .accessibleDescription = "Показать афоризмы",
     .click = &TMysletka::SpeedButton7Click,
     .tab = 100,
     .enabledOn = {rpLaws}},
    {.name = "SpeedButton6",
     .member = &TMysletka::SpeedButton6,
     .kind = Kind::Picture,
     .geometry = {240, 269, 57, 49},
     .picture = "tab-laws",
     .pictureSize = {45, 45},
     .hint = "Перейти на вкладку Дурацкие законы",
     .accessibleDescription = "Показать дурацкие законы",
     .click = &TMysletka::SpeedButton6Click,
     .tab = 110,
     .enabledOn = AphorismPages},
    {.name = "SpeedButton2",
     .member = &TMysletka::SpeedButton2,
     .kind = Kind::Picture,
     .geometry = {312, 269, 33, 49},
     .picture = "about",
     .pictureSize = {50, 50},
     .hint = "О программе",
     .accessibleDescription = "Окно с описанием программы и адресами автора",
     .click = &TMysletka::SpeedButton2Click,
     .tab = 120},
    {.name = "SpeedButton1",
     .member = &TMysletka::SpeedButton1,
     .kind = Kind::Picture,
     .geometry = {352, 269, 57, 50},
     .picture = "exit",
     .pictureSize = {55, 45},
     .accessibleName = "Выход",
     .accessibleDescription = "Закрыть программу",
     .click = &TMysletka::SpeedButton1Click,
     .tab = 130},
};

// The two find boxes, built on first use: which search each serves, its name
// and the handler its Find Next calls.
struct FindBoxRow
{
    FindBox which;
    const char *name;
    FindDialog *TMysletka::*member;
    void (TMysletka::*find)();
};

constexpr FindBoxRow findBoxes[] = {
    {FindBox::Aphorisms, "FindDialog1", &TMysletka::FindDialog1, &TMysletka::FindDialog1Find},
    {FindBox::Laws, "FindDialog2", &TMysletka::FindDialog2, &TMysletka::FindDialog2Find},
};

constexpr const FindBoxRow &findBoxRow(FindBox which)
{
    for (const FindBoxRow &row : findBoxes)
        if (row.which == which)
            return row;
    return findBoxes[0];
}

using ViewMember = TextView *TMysletka::*;

// The view that shows a page's document, null if none does.
constexpr ViewMember viewMember(TReaderPage page)
{
    for (const Control &c : controls)
        if (c.kind == Kind::View && c.document == page)
            if (auto member = std::get_if<TextView * TMysletka::*>(&c.member))
                return *member;
    return nullptr;
}

// The table's own rules, checked by the compiler: no two controls share a tab
// key, every picture button has a picture, a handler and a tab key, and a
// bound member's type is the row's kind.
constexpr bool tabKeysAreUnique()
{
    for (const Control &c : controls)
        for (const Control &d : controls)
            if (&c != &d && c.tab >= 0 && c.tab == d.tab)
                return false;
    return true;
}

constexpr bool kindsAreComplete()
{
    for (const Control &c : controls) {
        const bool bound = !std::holds_alternative<std::monostate>(c.member);
        switch (c.kind) {
        case Kind::View:
            if (!c.background ||
                (bound && !std::holds_alternative<TextView * TMysletka::*>(c.member)))
                return false;
            break;
        case Kind::Picture:
            if (!c.picture || std::holds_alternative<std::monostate>(c.click) || c.tab < 0 ||
                (bound && !std::holds_alternative<PictureButton * TMysletka::*>(c.member)))
                return false;
            break;
        case Kind::TopLine:
            if (c.tab >= 0 ||
                (bound && !std::holds_alternative<TopLineBevel * TMysletka::*>(c.member)))
                return false;
            break;
        }
    }
    return true;
}

// Each page has one view of its own, bound and shown on it; another view shown
// there lies under it, within it, so the reader sees the page's own.
constexpr bool eachPageShowsItsView()
{
    for (TReaderPage page : AllReaderPages) {
        int own = -1;
        for (int i = 0; i < int(std::size(controls)); ++i)
            if (controls[i].kind == Kind::View && controls[i].document == page) {
                if (own >= 0 || !controls[i].shownOn.contains(page))
                    return false;
                own = i;
            }
        if (own < 0 || !viewMember(page))
            return false;
        const QRect top = controls[own].geometry;
        for (int i = 0; i < int(std::size(controls)); ++i) {
            const Control &c = controls[i];
            if (c.kind != Kind::View || i == own || !c.shownOn.contains(page))
                continue;
            const QRect under = c.geometry;
            if (i > own || under.x() < top.x() || under.y() < top.y() ||
                under.x() + under.width() > top.x() + top.width() ||
                under.y() + under.height() > top.y() + top.height())
                return false;
        }
    }
    return true;
}

constexpr bool eachFindBoxHasARow()
{
    for (FindBox which : {FindBox::Aphorisms, FindBox::Laws})
        if (findBoxRow(which).which != which)
            return false;
    return true;
}

static_assert(tabKeysAreUnique(), "two controls share a tab key");
static_assert(kindsAreComplete(), "a control's columns and member must fit its kind");
static_assert(eachPageShowsItsView(), "a page must show one view of its own, on top");
static_assert(eachFindBoxHasARow(), "a find box has no row");

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Makes one row's control in the window's client area and binds it to its member.
QWidget *createControl(TMysletka *w, QWidget *client, const Control &c)
{
    QWidget *control = nullptr;
    switch (c.kind) {
    case Kind::View: {
        auto *view = new TextView(client);
        view->setFont(Platform::windowFont());
        setViewColors(view, clLime, c.background());
        view->setFullText(Documents::fullText(c.document));
        if (auto member = std::get_if<TextView * TMysletka::*>(&c.member))
            w->*(*member) = view;
        control = view;
        break;
    }
    case Kind::Picture: {
        const QString hint = fromUtf8(c.hint);
        auto *button = new PictureButton(
            client, QStringLiteral(":/icons/%1.svg").arg(QLatin1String(c.picture)), c.pictureSize,
            hint);
        // A button is named by its hint unless its row names it.
        button->setAccessibleName(hint);
        // Buttons take the focus from Tab only, so a click still leaves it in the text.
        button->setFocusPolicy(Qt::TabFocus);
        QObject::connect(button, &QAbstractButton::clicked, w, std::get<1>(c.click));
        if (auto member = std::get_if<PictureButton * TMysletka::*>(&c.member))
            w->*(*member) = button;
        control = button;
        break;
    }
    case Kind::TopLine: {
        auto *bevel = new TopLineBevel(client);
        if (auto member = std::get_if<TopLineBevel * TMysletka::*>(&c.member))
            w->*(*member) = bevel;
        control = bevel;
        break;
    }
    }
    control->setObjectName(QLatin1String(c.name));
    control->setGeometry(c.geometry);
    if (c.accessibleName)
        control->setAccessibleName(QString::fromUtf8(c.accessibleName));
    if (c.accessibleDescription)
        control->setAccessibleDescription(QString::fromUtf8(c.accessibleDescription));
    return control;
}

} // namespace

void setViewColors(TextView *view, const QColor &text, const QColor &background)
{
    QPalette palette = view->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, background);
    }
    view->setPalette(palette);
}

void TMysletka::createTableControls()
{
    // Made bottom to top, so each control lies over those before it.
    QWidget *const client = clientArea();
    std::vector<std::pair<int, QWidget *>> tabOrder;
    for (const Control &c : controls) {
        QWidget *control = createControl(this, client, c);
        m_tableControls.push_back(control);
        if (c.tab >= 0)
            tabOrder.emplace_back(c.tab, control);
    }
    std::sort(tabOrder.begin(), tabOrder.end());
    for (size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

void TMysletka::showTableControls(TReaderPage page)
{
    // Show the new page's controls before hiding the old ones, so nothing flickers.
    for (size_t i = 0; i < std::size(controls); ++i) {
        const Control &c = controls[i];
        QWidget *const control = m_tableControls[i];
        if (c.shownOn.contains(page)) {
            control->show();
            control->setEnabled(c.enabledOn.contains(page));
        }
        // A view shown on another page than its own lies under that page's
        // view: Tab must not land in text nobody sees.
        if (c.kind == Kind::View)
            control->setFocusPolicy(
                c.shownOn.contains(page) && c.document != page ? Qt::ClickFocus : Qt::StrongFocus);
    }
    for (size_t i = 0; i < std::size(controls); ++i)
        if (!controls[i].shownOn.contains(page))
            m_tableControls[i]->hide();
}

bool TMysletka::usableOn(const QWidget *control, TReaderPage page) const
{
    for (size_t i = 0; i < std::size(controls); ++i)
        if (m_tableControls[i] == control)
            return controls[i].shownOn.contains(page) && controls[i].enabledOn.contains(page);
    return control->isVisibleTo(this) && control->isEnabled();
}

TextView *TMysletka::viewOf(TReaderPage page) const
{
    const ViewMember member = viewMember(page);
    return member ? this->*member : nullptr;
}

FindDialog *TMysletka::builtFindBox(FindBox which) const
{
    return this->*findBoxRow(which).member;
}

FindDialog *TMysletka::findBox(FindBox which)
{
    const FindBoxRow &row = findBoxRow(which);
    FindDialog *&box = this->*row.member;
    if (!box) {
        box = new FindDialog(this);
        box->setObjectName(QLatin1String(row.name));
        // The program's dialogs share its one taskbar presence: they get no button.
        Platform::setSkipTaskbar(box, true);
        connect(box, &FindDialog::findNextRequested, this, row.find);
    }
    return box;
}
