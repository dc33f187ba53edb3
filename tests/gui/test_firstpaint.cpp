#include "aboutbox/about.h"
#include "reader/Unit1.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"
#include "widgets/captionbar.h"
#include "widgets/firstframe.h"
#include "widgets/picturebutton.h"

#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Calls back at a window's first paint event, before the window paints.
struct FirstPaintSpy : QObject
{
    std::function<void()> onPaint;
    explicit FirstPaintSpy(QWidget *window, std::function<void()> f) : onPaint(std::move(f))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && onPaint)
            std::exchange(onPaint, nullptr)();
        return false;
    }
};

} // namespace

// What the main window's first paint costs, and what waits until it is out.
// CTest runs this once more at 200 % (QT_SCALE_FACTOR=2).
class TestFirstPaint : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // The pictures come from the bitmaps the build made, not from parsing and
    // drawing SVG files. First, while nothing else has drawn a picture yet.
    void picturesComeFromBitmaps()
    {
        QCOMPARE(pictureStats().fromBitmap + pictureStats().fromSvg, 0);
        std::unique_ptr<TMysletka> w;
        QVERIFY(startMainWindow(w));
        QTRY_VERIFY(firstFrameShown(w.get()));
        const PictureStats stats = pictureStats();
        qInfo("at %gx: %d pictures from bitmaps, %d from SVG", w->devicePixelRatioF(),
              stats.fromBitmap, stats.fromSvg);
        // Nine buttons (two of them disabled, drawn from the normal picture)
        // and the caption's window icon.
        QCOMPARE(stats.fromBitmap, 10);
        QCOMPARE(stats.fromSvg, 0);
    }

    // The first frame, with the title the build drew, is the window as it is
    // drawn once that frame is out, title and all drawn there and then.
    void firstFrameIsTheWindowDrawnLater()
    {
        std::unique_ptr<TMysletka> w(createWindows(*Platform::application()).main);
        // The window drawn afresh, and at 100 % what the window system holds
        // of it (offscreen: its backing store, which it crops wrongly when
        // scaled).
        const auto frames = [&] {
            QList<QImage> images{w->grab().toImage()};
            if (w->devicePixelRatioF() == 1)
                images << w->screen()->grabWindow(w->winId()).toImage();
            return images;
        };
        QList<QImage> first;
        bool prepared = false;
        // Queued at the first paint, ahead of the window's own work after it.
        const FirstPaintSpy spy(w.get(), [&] {
            QMetaObject::invokeMethod(
                w.get(),
                [&] {
                    first = frames();
                    prepared = w->glCaption1->paintedPreparedTitle();
                },
                Qt::QueuedConnection);
        });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(firstFrameShown(w.get()));
        QVERIFY(prepared);
        QTRY_VERIFY(!w->glCaption1->paintedPreparedTitle());
        const QList<QImage> later = frames();
        QCOMPARE(later.size(), first.size());
        for (qsizetype i = 0; i < later.size(); ++i) {
            QCOMPARE(later[i].size(), QSize(417, 346) * w->devicePixelRatioF());
            QVERIFY(later[i] == first[i]);
        }
    }

    // The about window is made right after the first frame, unasked, hidden.
    void aboutWindowFollowsTheFirstFrame()
    {
        std::unique_ptr<TMysletka> w(createWindows(*Platform::application()).main);
        QVERIFY(!w->findChild<TAbou *>());
        bool aboutAtFirstPaint = true;
        const FirstPaintSpy spy(w.get(), [&] { aboutAtFirstPaint = w->findChild<TAbou *>(); });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(w->findChild<TAbou *>());
        QVERIFY(!aboutAtFirstPaint);
        QCOMPARE(w->findChildren<TAbou *>().size(), 1);
        QVERIFY(!w->findChild<TAbou *>()->isVisible());
        QCOMPARE(aboutWindow(w.get()), w->findChild<TAbou *>());
    }

    // Asked for before the first frame is out, the about window comes at
    // once, and stays the only one.
    void aboutButtonBeforeTheFirstFrame()
    {
        std::unique_ptr<TMysletka> w(createWindows(*Platform::application()).main);
        w->show();
        QVERIFY(!firstFrameShown(w.get()));
        w->SpeedButton2->click();
        QCOMPARE(w->findChildren<TAbou *>().size(), 1);
        QVERIFY(w->findChild<TAbou *>()->isVisible());
        QTRY_VERIFY(firstFrameShown(w.get()));
        QCoreApplication::processEvents();
        QCOMPARE(w->findChildren<TAbou *>().size(), 1);
        QVERIFY(w->findChild<TAbou *>()->isVisible());
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestFirstPaint)
#include "test_firstpaint.moc"
