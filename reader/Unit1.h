#pragma once

#include "documents/readerpage.h"
#include "platform/framedwindow.h"

#include <QColor>

class CaptionBar;
class FindDialog;
class FontChooser;
class PictureButton;
class QColorDialog;
class TAbou;
class TopLineBevel;
class TDCMinTray;
class TextView;

// The main window: three stacked document views, the page buttons, the toolbar,
// the two find boxes, the font and colour choosers and the tray minimiser.
class TMysletka : public FramedWindow
{
    Q_OBJECT
public:
    explicit TMysletka(QWidget *parent = nullptr);

    // The page the controls show now.
    TReaderPage page() const { return m_page; }
    int searchStart() const { return SearchStart; }

    // Puts the window in front of the reader, from wherever it is: the tray,
    // minimised, or under other windows.
    void bringBack();

    CaptionBar *glCaption1 = nullptr;
    FindDialog *FindDialog1 = nullptr;
    QColorDialog *ColorDialog1 = nullptr;
    FontChooser *FontDialog1 = nullptr;
    PictureButton *SpeedButton1 = nullptr;
    PictureButton *SpeedButton2 = nullptr;
    PictureButton *SpeedButton3 = nullptr;
    PictureButton *SpeedButton4 = nullptr;
    PictureButton *SpeedButton5 = nullptr;
    TDCMinTray *DCMinTray1 = nullptr;
    PictureButton *SpeedButton6 = nullptr;
    PictureButton *SpeedButton7 = nullptr;
    TextView *Memo1 = nullptr;
    TextView *Memo2 = nullptr;
    TextView *Memo3 = nullptr;
    TopLineBevel *Bevel1 = nullptr;
    PictureButton *Button1 = nullptr;
    PictureButton *Button2 = nullptr;
    FindDialog *FindDialog2 = nullptr;
    PictureButton *SpeedButton8 = nullptr;

public slots:
    void FindDialog1Find();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void Button1Click();
    void Button2Click();
    void FindDialog2Find();
    void SpeedButton8Click();
    void FormCreate();

private:
    void createControls();
    void showPage(TReaderPage page);
    // The view the aphorism search works on: the aphorism page the reader sees.
    TextView *aphorismView() const;
    // The text view of the page showing.
    TextView *pageView() const;
    void openSearch(TextView *view, FindDialog *dialog);
    void findNext(TextView *view, FindDialog *dialog);

    TReaderPage m_page = rpPage1;
    int SearchStart = 0;
    QColor m_background; // last accepted background colour
};

extern TMysletka *Mysletka;
extern TAbou *Abou;
