// Build-time tool: draws the main window's title as its caption strip draws
// it, for the strip's first paint (widgets/captionbar.h). Runs on the
// offscreen platform, once at QT_SCALE_FACTOR=1 and once at 2:
//   preparetitle FOLDER TITLE
#include "aboutbox/about.h"
#include "runtime/fonts.h"
#include "widgets/captionbar.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER TITLE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // The program's fonts, set up as it sets them up (reader/startup.cpp).
    Platform::installFontSubstitutions(aboutLabelTexts());
    QApplication::setFont(Platform::windowFont());
    QWidget window;
    CaptionBar bar(&window);
    // Wider than any title: the box is sized to the text.
    bar.setGeometry(0, 0, 4000, CaptionBar::Height);
    bar.setTitle(QString::fromUtf8(argv[2]));
    if (!bar.savePreparedTitle(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "preparetitle: cannot draw the title into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
