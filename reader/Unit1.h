#pragma once

#include "documents/readerpage.h"
#include "logic/pagestate.h"
#include "widgets/framedwindow.h"

#include <QColor>

#include <vector>

class CaptionBar;
class FindDialog;
class FontChooser;
class PictureButton;
class QColorDialog;
class TopLineBevel;
class TDCMinTray;
class TextView;

// The main window: three stacked document views, the page buttons, the toolbar,
// the two find boxes, the font and colour choosers and the tray minimiser.
//
// The names are the design's own: the class TMysletka, the controls named after
// their kind and number (Memo1, SpeedButton3, FindDialog2) and the handlers
// named after the control and the event (SpeedButton3Click, FindDialog1Find,
// FormCreate). They are kept so that code and design can be read side by side;
// the comments say what each one is.
class TMysletka : public FramedWindow
{
    Q_OBJECT
public:
    explicit TMysletka(QWidget *parent = nullptr);

    // The page the controls show now.
    TReaderPage page() const { return m_page; }
    // Where the next Find Next starts: an offset into the full text of the
    // view being searched.
    int searchStart() const { return SearchStart; }

    // Puts the window in front of the reader, from wherever it is: the tray,
    // minimised, or under other windows.
    void bringBack();
    // The same for a result of the desktop's search, which comes without a
    // token: on Wayland a window out of front is shown afresh, where the
    // desktop would refuse to bring it forward.
    void bringBackForResult();

    // From the desktop's search: the page that holds a match, the match
    // selected and in sight, as if the page's find box had just found it
    // there: the box holds the match's text (and stays closed or open as it
    // was), and the next Find Next goes on after it. start and length are
    // offsets into the page's full text; a range outside it is ignored.
    void showMatch(TReaderPage page, int start, int length);
    // From the desktop's search, for the words typed: the find box, open on
    // the page that holds a result (the page showing when it holds one),
    // holding the first word as the page writes it, and set so that the first
    // Find Next finds that result; with no result, the box of the page showing
    // holding text (cut to the box's length).
    void showFindBox(const QString &text);

    // Controls and components in the design's order. The find boxes and the
    // choosers stay null until first used.
    CaptionBar *glCaption1 = nullptr;      // caption strip: icon, title, minimise, close
    FindDialog *FindDialog1 = nullptr;     // find box of the aphorism pages
    QColorDialog *ColorDialog1 = nullptr;  // background colour of all pages
    FontChooser *FontDialog1 = nullptr;    // font and text colour of page 1
    PictureButton *SpeedButton1 = nullptr; // exit
    PictureButton *SpeedButton2 = nullptr; // about window
    PictureButton *SpeedButton3 = nullptr; // aphorism search (opens FindDialog1)
    PictureButton *SpeedButton4 = nullptr; // font of page 1
    PictureButton *SpeedButton5 = nullptr; // background colour
    TDCMinTray *DCMinTray1 = nullptr;      // minimises to the notification area
    PictureButton *SpeedButton6 = nullptr; // to the laws tab
    PictureButton *SpeedButton7 = nullptr; // to the aphorism tab (page 1)
    TextView *Memo1 = nullptr;             // aphorisms, page 1
    TextView *Memo2 = nullptr;             // silly laws
    TextView *Memo3 = nullptr;             // aphorisms, page 2 (lies over page 1)
    TopLineBevel *Bevel1 = nullptr;        // line above the toolbar
    PictureButton *Button1 = nullptr;      // next page
    PictureButton *Button2 = nullptr;      // previous page
    FindDialog *FindDialog2 = nullptr;     // find box of the laws page
    PictureButton *SpeedButton8 = nullptr; // laws search (opens FindDialog2)

signals:
    // The about button: whoever creates the windows shows the about window.
    void aboutRequested();

public slots:
    // Event handlers, in the design's order.
    void FindDialog1Find();   // Find Next in the aphorism page showing
    void SpeedButton1Click(); // closes the window, which ends the program
    void SpeedButton2Click(); // asks for the about window (aboutRequested)
    void SpeedButton3Click(); // opens the aphorism search
    void SpeedButton4Click(); // font chooser for page 1
    void SpeedButton5Click(); // colour chooser for the background
    void SpeedButton6Click(); // to the laws tab
    void SpeedButton7Click(); // to the aphorism tab
    void Button1Click();      // next page
    void Button2Click();      // previous page
    void FindDialog2Find();   // Find Next in the laws
    void SpeedButton8Click(); // opens the laws search
    void FormCreate();        // after the controls: drops the taskbar button

private:
    // A search: a find box and the view its Find Next searches.
    struct Search
    {
        FindBox box;
        TextView *view;
    };

    // Builds the window, its caption strip, tray minimiser and table of
    // controls, wires the shortcuts and shows page 1.
    void createControls();
    // Puts the controls in the page's state and the keyboard in its text
    // unless a button that stays usable has it.
    void showPage(TReaderPage page);
    // The one place that pairs a page with its find box and its view. Ctrl+F,
    // F3, Esc, the desktop's requests and the page switches ask it for the
    // page showing; a box's own button and Find Next for the page it searches.
    Search searchOf(TReaderPage page) const;
    Search searchBy(FindBox box) const { return searchOf(pageSearchedBy(box, m_page)); }
    // Ctrl+F, F3 and Esc, on the find box of the page showing.
    void addShortcuts();
    // Next or previous page: showPage, and an open find box goes on from the
    // reader's place on the page now showing.
    void stepPage(TReaderPage page);
    // A search button: search from the caret, seed the box with the selection
    // and open it below the view.
    void openSearch(const Search &search);
    // The window's step for a box's Find Next: the view step from SearchStart;
    // on a miss, ask whether to keep the box open.
    void findNextInWindow(const Search &search);

    // From the control table (controltable.cpp):
    // makes its controls in the client area, binds them to their members and
    // puts them in tab order;
    void createTableControls();
    // shows, hides, enables and disables them as the page's rows say;
    void showTableControls(TReaderPage page);
    // whether a control is shown and enabled on a page (one not in the
    // table: whether it is now);
    bool usableOn(const QWidget *control, TReaderPage page) const;
    // the text view of a page;
    TextView *viewOf(TReaderPage page) const;
    // a find box, built on first use (FindDialog1 or FindDialog2);
    FindDialog *findBox(FindBox which);
    // a find box if it has been built, else null: until then it is not open.
    FindDialog *builtFindBox(FindBox which) const;

    std::vector<QWidget *> m_tableControls; // in the table's order
    TReaderPage m_page = rpPage1;           // the page showing
    int SearchStart = 0;                    // of the one open find box (see FindBox)
    // Last accepted background colour; the colour chooser first opens on black.
    QColor m_background = Qt::black;
};
