// The main window: what its controls do. The controls themselves, and on which
// pages each shows and is enabled, are the table in controltable.cpp.
#include "reader/Unit1.h"

#include "config-mysletka.h"

#include "logic/entrysearch.h"
#include "logic/launchsearch.h"
#include "logic/pagestate.h"
#include "platform/activation.h"
#include "platform/taskbar.h"
#include "platform/windowsystem.h"
#include "reader/controltable.h"
#include "reader/findinview.h"
#include "runtime/fonts.h"
#include "tray/dcMinTray.h"
#include "widgets/accessiblerole.h"
#include "widgets/captionbar.h"
#include "widgets/confirmbox.h"
#include "widgets/finddialog.h"
#include "widgets/fontchooser.h"
#include "widgets/picturebutton.h"
#include "widgets/textview.h"

#include <QApplication>
#include <QColorDialog>
#include <QShortcut>

#include <optional>
#include <vector>

namespace {

// The design moves the title towards the middle of the caption strip with
// leading spaces; the window title and the taskbar go without them.
constexpr int CaptionIndent = 37;
const QString Title = QStringLiteral(MYSLETKA_TITLE);
const QString Caption = QString(CaptionIndent, QLatin1Char(' ')) + Title;

// The caption strip's own buttons belong to it, not to the table, and name
// themselves: only what they do here is this window's to say.
void setCaptionAccessibleTexts(const CaptionBar *caption)
{
    caption->minimizeButton()->setAccessibleDescription(
        QStringLiteral("Спрятать окно в область уведомлений"));
    caption->closeButton()->setAccessibleDescription(QStringLiteral("Закрыть программу"));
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
    // The title as the build drew it, for the first paint (resources/CMakeLists.txt).
    glCaption1->setPreparedTitle(QStringLiteral(":/caption"));

    DCMinTray1 = new TDCMinTray(this);
    DCMinTray1->setObjectName(QStringLiteral("DCMinTray1"));
    DCMinTray1->setHint(Title);

    // The views and buttons. The find boxes and the font and colour choosers
    // are not made here: they are built on first use and then kept, with
    // their state, since nobody sees them at start.
    createTableControls();
    // Only the page showing is read: the others lie hidden in the same area.
    presentShownChildrenOnly(clientArea());

    setAccessibleName(Title);
    setCaptionAccessibleTexts(glCaption1);
    addShortcuts();
    showPage(rpPage1);
}

void TMysletka::addShortcuts()
{
    auto shortcut = [this](const QKeySequence &keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    // Ctrl+F does what the search button in place does.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openSearch(searchOf(m_page)); });
    // F3 is the open box's Find Next, so it does nothing while the box has no
    // text. With the box closed it goes on with the page's last find, as in
    // text editors; with no find yet it opens the box, as Ctrl+F does.
    shortcut(QKeySequence(Qt::Key_F3), [this] {
        const Search search = searchOf(m_page);
        FindDialog *box = builtFindBox(search.box);
        if (isOpen(box))
            box->requestFindNext();
        else if (!box || box->findText().isEmpty())
            openSearch(search);
        else
            findNextInWindow(search);
    });
    // Esc closes the page's find box.
    shortcut(QKeySequence(Qt::Key_Escape), [this] {
        if (FindDialog *box = builtFindBox(searchOf(m_page).box))
            box->close();
    });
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
    Platform::activateWindow(this);
}

void TMysletka::bringBackForResult()
{
    // The desktops' searches hand over no activation token (GNOME's gives a
    // timestamp, KRunner's nothing), so on Wayland the desktop refuses to bring
    // the window forward, and a program cannot un-minimise its own window (nor
    // even learn that it is minimised): the result would stay out of sight,
    // though the reader just asked for it. Shown afresh, it is a new window,
    // which the desktop places and focuses as it does any new window. An open
    // find box comes back with it, afresh too (KWin minimises it with the
    // window and would keep it so), after it, so that it stays a dialog of the
    // window; the desktop then gives it the keyboard, and its F3 and Find Next
    // go on from the match. (Shown first, it would lie under the window.)
    if (Platform::onWayland() && isVisible() && !isActiveWindow() && !DCMinTray1->trayIconShown()) {
        std::vector<FindDialog *> openBoxes;
        for (FindBox which : {FindBox::Aphorisms, FindBox::Laws})
            if (FindDialog *box = builtFindBox(which); isOpen(box))
                openBoxes.push_back(box);
        for (FindDialog *box : openBoxes)
            box->QWidget::hide();
        hide();
        showNormal();
        for (FindDialog *box : openBoxes)
            box->show();
        Platform::activateOnFirstFrame(this);
        return;
    }
    bringBack();
}

void TMysletka::showMatch(TReaderPage page, int start, int length)
{
    if (page < rpPage1 || page > rpLaws)
        return;
    // A question waiting for an answer keeps the window as it is.
    if (QApplication::activeModalWidget()) {
        bringBack();
        return;
    }
    TextView *const view = searchOf(page).view;
    if (start < 0 || length <= 0 || start > int(view->text().size()) - length)
        return;
    bringBackForResult();
    if (page != m_page)
        showPage(page);
    // As if the page's find box had just found it: the match clear of the box
    // if it is open, the box holding the match as the page writes it (open or
    // closed as it was), so that it finds it again under its own rules, and
    // the next Find Next goes on after it.
    FindDialog *const box = findBox(searchOf(page).box);
    view->setSelectionClearOf(start, length, box);
    box->setFindText(view->selText());
    SearchStart = start + length;
    view->setFocus(Qt::OtherFocusReason);
}

void TMysletka::showFindBox(const QString &text)
{
    if (QApplication::activeModalWidget()) {
        bringBack();
        return;
    }
    bringBackForResult();
    // On the page that holds a result (the one showing if it does), holding
    // the first word typed as the page writes it there, from that match: the
    // first Find Next finds it. Without a result, the words typed, on the
    // page showing.
    const std::optional<EntryMatch> match =
        launchSearchMatch(EntryIndex().find({text}), m_page, searchOf(m_page).view->selStart());
    if (match && match->entry.page != m_page)
        showPage(match->entry.page);
    const Search search = searchOf(m_page);
    openSearch(search);
    FindDialog *const box = findBox(search.box);
    if (!match) {
        box->setFindText(text.left(FindDialog::MaxFindText));
        return;
    }
    box->setFindText(search.view->text().mid(match->matchStart, match->matchLength));
    SearchStart = match->matchStart;
}

void TMysletka::showPage(TReaderPage page)
{
    // A find box never searches a view that is hidden: leaving its pages closes it.
    const FindBox leftBox = searchOf(m_page).box;
    if (FindDialog *box = builtFindBox(leftBox); box && searchOf(page).box != leftBox)
        box->close();
    // Where the keyboard is before the switch: hiding or disabling that control
    // would otherwise let Qt pass the focus on to whatever follows it.
    QWidget *const hadFocus = focusWidget();
    // Qt passes it on through the controls that follow, each of which a
    // screen reader names before the page: the window holds it meanwhile.
    if (hadFocus && !usableOn(hadFocus, page))
        hadFocus->clearFocus();
    showTableControls(page);
    m_page = page;
    // A reader in the text goes on reading the page now showing, not the one
    // under it; a button keeps the keyboard while it can still be pressed, so
    // Space never lands on a control nobody sees. At start this puts the
    // keyboard in page 1's text.
    const bool buttonKeepsIt = hadFocus && !qobject_cast<TextView *>(hadFocus) &&
                               hadFocus->isVisibleTo(this) && hadFocus->isEnabled();
    if (!buttonKeepsIt)
        searchOf(page).view->setFocus(Qt::OtherFocusReason);
}

TMysletka::Search TMysletka::searchOf(TReaderPage page) const
{
    return {findBoxOf(page), viewOf(page)};
}

void TMysletka::stepPage(TReaderPage page)
{
    showPage(page);
    // The open find box goes on from where the reader is on the page now showing.
    const Search search = searchOf(page);
    if (isOpen(builtFindBox(search.box)))
        SearchStart = search.view->selStart() + search.view->selLength();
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
    openSearch(searchBy(FindBox::Aphorisms));
}

void TMysletka::SpeedButton8Click()
{
    openSearch(searchBy(FindBox::Laws));
}

void TMysletka::FindDialog1Find()
{
    findNextInWindow(searchBy(FindBox::Aphorisms));
}

void TMysletka::FindDialog2Find()
{
    findNextInWindow(searchBy(FindBox::Laws));
}

void TMysletka::openSearch(const Search &search)
{
    TextView *const view = search.view;
    FindDialog *const dialog = findBox(search.box);
    SearchStart = view->selStart();
    if (!dialog->isVisible())
        dialog->setFindText(view->selText().left(FindDialog::MaxFindText));
    // Below the view, at the window's left edge.
    dialog->setPosition(QPoint(x(), y() + view->y() + view->height()));
    dialog->execute();
}

void TMysletka::findNextInWindow(const Search &search)
{
    TextView *const view = search.view;
    FindDialog *const dialog = findBox(search.box);
    const QString findText = dialog->findText();
    const FindResult r = findNextInView(view, SearchStart, findText, dialog->matchCase());
    if (r.found) {
        SearchStart = r.nextStart;
    } else {
        const QString question = QStringLiteral("Текст \"") + findText +
                                 QStringLiteral("\" не найден. Продолжать диалог?");
        if (confirmBox(question, this) != ConfirmAnswer::Yes)
            dialog->close();
        else if (!dialog->isVisible())
            dialog->execute(); // F3 with the box closed: Yes opens it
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
