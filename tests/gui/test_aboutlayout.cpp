#include "aboutbox/about.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

// What the about window paints lies inside its ellipse, at every scale: CTest
// runs this at 100 %, 150 % and 200 %, where the fonts are hinted and rounded
// anew. Only the ellipse shows, so a letter outside it would be cut off.
class TestAboutLayout : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnAnyWarning(); }

    void everyControlPaintsInsideTheEllipse()
    {
        std::unique_ptr<TMysletka> w;
        QVERIFY(startMainWindow(w));
        TAbou *about = aboutWindow(w.get()); // made after the first frame, or here
        QVERIFY(about);
        about->showInFront();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // As the program opens it: the e-mail link has the focus, and is underlined.
        QTRY_VERIFY(about->Label2->hasFocus());

        const QImage shot = about->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal scale = shot.devicePixelRatio();
        qInfo("scale %g", scale);
        const QRegion shape = about->mask();
        QCOMPARE(shape.boundingRect(), QRect(133, 119, 275, 181));
        const QRgb lime = qRgb(0x00, 0xFF, 0x00);
        const QList<QWidget *> controls =
            about->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 8); // five labels, the group box with the links, the line, X
        for (QWidget *control : controls) {
            QVERIFY(control->isVisible());
            // Every pixel the control paints other than the window's lime, in
            // device pixels, and the logical pixel it falls in.
            const QRect logical = control->geometry();
            const QRect device(QPoint(int(std::floor(logical.left() * scale)),
                                      int(std::floor(logical.top() * scale))),
                               QPoint(int(std::ceil((logical.right() + 1) * scale)) - 1,
                                      int(std::ceil((logical.bottom() + 1) * scale)) - 1));
            QRect ink;
            int outside = 0;
            QPoint first;
            for (int y = device.top(); y <= device.bottom(); ++y)
                for (int x = device.left(); x <= device.right(); ++x) {
                    const QRgb pixel = shot.pixel(x, y);
                    if (qAlpha(pixel) == 0 || (pixel | 0xFF000000) == lime)
                        continue;
                    ink |= QRect(x, y, 1, 1);
                    const QPoint at(int(std::floor(x / scale)), int(std::floor(y / scale)));
                    if (!shape.contains(at) && outside++ == 0)
                        first = at;
                }
            QVERIFY2(!ink.isEmpty(), qPrintable(control->objectName() + " paints nothing"));
            qInfo("%s: paints %d,%d %dx%d (device pixels)", qPrintable(control->objectName()),
                  ink.x(), ink.y(), ink.width(), ink.height());
            QVERIFY2(
                outside == 0,
                qPrintable(QStringLiteral("%1 paints %2 pixels outside the ellipse, the first at "
                                          "%3,%4 of the window")
                               .arg(control->objectName())
                               .arg(outside)
                               .arg(first.x())
                               .arg(first.y())));
        }
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestAboutLayout)
#include "test_aboutlayout.moc"
