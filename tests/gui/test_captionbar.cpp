#include "aboutbox/about.h"
#include "config-mysletka.h"
#include "runtime/fonts.h"
#include "tests/gui/failonwarning.h"
#include "widgets/captionbar.h"
#include "widgets/firstframe.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

const QString MainCaption = QString(37, QLatin1Char(' ')) + QStringLiteral(MYSLETKA_TITLE);

// A window holding one bar, as wide as the main window's strip.
struct Host
{
    QWidget window;
    CaptionBar *bar;
    QSignalSpy minimize;
    QSignalSpy close;
    QSignalSpy menu;

    Host()
        : bar(new CaptionBar(&window)), minimize(bar, &CaptionBar::minimizeClicked),
          close(bar, &CaptionBar::closeClicked), menu(bar, &CaptionBar::systemMenuRequested)
    {
        window.resize(409, 60);
        window.move(100, 100);
        bar->setGeometry(0, 0, 409, CaptionBar::Height);
        bar->setTitle(MainCaption);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QWindow *handle() const { return window.windowHandle(); }
    QPoint inWindow(QWidget *w, QPoint p) const { return w->mapTo(&window, p); }
    int signalsSeen() const { return minimize.count() + close.count() + menu.count(); }
};

// Whether a colour occurs among the pixels of an area.
bool hasColour(const QImage &image, const QRect &area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                return true;
    return false;
}

} // namespace

class TestCaptionBar : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // The title in the font the program draws it in.
    void initTestCase() { Platform::installFontSubstitutions(aboutLabelTexts()); }

    void partsSitInTheStrip()
    {
        Host host;
        QVERIFY(host.show());
        CaptionBar *bar = host.bar;
        QCOMPARE(bar->height(), 19);

        auto *icon = bar->findChild<QWidget *>(QStringLiteral("IconButton"));
        auto *minimize = bar->findChild<QAbstractButton *>(QStringLiteral("MinimizeButton"));
        auto *close = bar->findChild<QAbstractButton *>(QStringLiteral("CloseButton"));
        QVERIFY(icon && minimize && close);

        QCOMPARE(icon->geometry(), bar->iconRect());
        QCOMPARE(icon->size(), QSize(16, 16));
        QCOMPARE(minimize->geometry(), bar->minimizeButtonRect());
        QCOMPARE(close->geometry(), bar->closeButtonRect());
        QCOMPARE(minimize->size(), QSize(16, 14));
        QCOMPARE(close->size(), QSize(16, 14));
        QVERIFY(bar->rect().contains(icon->geometry()));
        QVERIFY(bar->rect().contains(close->geometry()));
        QVERIFY(minimize->geometry().right() < close->geometry().left());
        QVERIFY(bar->width() - 1 - close->geometry().right() <= 4);
        QCOMPARE(icon->x(), 2);
        // No maximise button.
        QCOMPARE(bar->findChildren<QAbstractButton *>().size(), 2);

        // The parts follow the strip's width.
        bar->resize(200, CaptionBar::Height);
        QCOMPARE(close->geometry(), bar->closeButtonRect());
        QVERIFY(close->geometry().right() < 200);
    }

    void titleBox_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("boxed");
        QTest::addColumn<bool>("fits"); // the whole text inside its box
        QTest::newRow("padded main caption") << MainCaption << true << true;
        QTest::newRow("plain title") << QStringLiteral(MYSLETKA_TITLE) << true << true;
        QTest::newRow("spaces only") << QString(10, QLatin1Char(' ')) << false << false;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("too long") << QStringLiteral("Очень длинный заголовок ").repeated(6) << true
                                  << false;
    }

    void titleBox()
    {
        QFETCH(QString, title);
        QFETCH(bool, boxed);
        QFETCH(bool, fits);
        Host host;
        CaptionBar *bar = host.bar;
        bar->setTitle(title);
        QCOMPARE(bar->title(), title);

        const QRect box = bar->titleBoxRect();
        QCOMPARE(!box.isEmpty(), boxed);
        if (!boxed)
            return;
        // Between the icon and the buttons, centred there, sized to the trimmed text.
        const int spaceLeft = bar->iconRect().right() + 1;
        const int spaceRight = bar->minimizeButtonRect().left() - 1;
        QVERIFY(box.left() > spaceLeft);
        QVERIFY(box.right() < spaceRight);
        QVERIFY(qAbs((box.left() + box.right()) - (spaceLeft + spaceRight)) <= 3);
        QVERIFY(box.top() >= 0 && box.bottom() < CaptionBar::Height);
        const int textWidth = bar->fontMetrics().horizontalAdvance(title.trimmed());
        QCOMPARE(textWidth + 10 < spaceRight - spaceLeft, fits);
        if (fits) {
            QVERIFY(box.width() > textWidth && box.width() <= textWidth + 12);
            QCOMPARE(bar->shownTitle(), title.trimmed());
        } else {
            QVERIFY(box.width() < textWidth + 10); // cut to the space there is
            QVERIFY(bar->shownTitle().endsWith(QChar(0x2026)));
        }
    }

    void paintsVolumetricTitleOnButtonFace()
    {
        Host host;
        CaptionBar *bar = host.bar;
        QPalette pal;
        pal.setColor(QPalette::Button, QColor(192, 192, 192));
        pal.setColor(QPalette::ButtonText, QColor(0, 0, 0));
        pal.setColor(QPalette::Light, QColor(255, 255, 255));
        pal.setColor(QPalette::Dark, QColor(128, 128, 128));
        bar->setPalette(pal);

        const QImage image = bar->grab().toImage();
        // The bar's logical pixels in the image, at any scale.
        const int s = qRound(image.devicePixelRatio());
        const auto device = [s](const QRect &r) { return QRect(r.topLeft() * s, r.size() * s); };
        const QRect box = bar->titleBoxRect();
        // Face, light and shadow copies of the text all show inside the bevel.
        const QRect inside = device(box.adjusted(2, 2, -2, -2));
        QVERIFY(hasColour(image, inside, qRgb(0, 0, 0)));
        QVERIFY(hasColour(image, inside, qRgb(255, 255, 255)));
        QVERIFY(hasColour(image, inside, qRgb(128, 128, 128)));
        // The raised bevel: light top edge, dark bottom edge.
        QCOMPARE(image.pixel(box.center().x() * s, box.top() * s) & 0xffffff, 0xffffffu);
        QCOMPARE(image.pixel(box.center().x() * s, box.bottom() * s) & 0xffffff, 0x808080u);
        // Plain button face between the icon and the box.
        const QRect gap(bar->iconRect().right() + 2, 0, box.left() - bar->iconRect().right() - 3,
                        CaptionBar::Height);
        QVERIFY(!gap.isEmpty());
        QVERIFY(!hasColour(image, device(gap), qRgb(0, 0, 0)));
        QCOMPARE(image.pixel(gap.center() * s) & 0xffffff, 0xc0c0c0u);
    }

    // The title the build drew is the title this bar draws, pixel for pixel:
    // at 100 % here, at 200 % in test_captionbar_200.
    void preparedTitleIsTheTitleDrawn()
    {
        Host prepared;
        prepared.bar->setPreparedTitle(QStringLiteral(":/caption"));
        Host drawn;
        const QImage fromBitmap = prepared.bar->grab().toImage();
        QVERIFY(prepared.bar->paintedPreparedTitle());
        const QImage itself = drawn.bar->grab().toImage();
        QVERIFY(!drawn.bar->paintedPreparedTitle());
        QCOMPARE(fromBitmap.size(), QSize(409, 19) * prepared.bar->devicePixelRatioF());
        QVERIFY(fromBitmap == itself);
        QCOMPARE(prepared.bar->titleBoxRect(), drawn.bar->titleBoxRect());
        QCOMPARE(prepared.bar->shownTitle(), drawn.bar->shownTitle());
    }

    // It stands for its own title, font and colours only; for any other the
    // bar draws the title itself, as without one.
    void preparedTitleOnlyForItsOwn_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"title", "font", "colours", "narrow strip"})
            QTest::newRow(change) << QString(change);
    }

    void preparedTitleOnlyForItsOwn()
    {
        QFETCH(QString, change);
        Host prepared;
        prepared.bar->setPreparedTitle(QStringLiteral(":/caption"));
        Host drawn;
        for (CaptionBar *bar : {prepared.bar, drawn.bar}) {
            if (change == "title") {
                bar->setTitle(QStringLiteral("Мыслетка v1.6"));
            } else if (change == "font") {
                QFont font = bar->font();
                font.setPixelSize(12);
                bar->setFont(font);
            } else if (change == "colours") {
                QPalette pal = bar->palette();
                pal.setColor(QPalette::Button, QColor(200, 190, 180));
                bar->setPalette(pal);
            } else {
                bar->resize(70, CaptionBar::Height);
            }
        }
        const QImage fromPrepared = prepared.bar->grab().toImage();
        QVERIFY(!prepared.bar->paintedPreparedTitle());
        QVERIFY(fromPrepared == drawn.bar->grab().toImage());
    }

    // Once the window's first frame is out, the bar draws the title itself:
    // the same pixels as the bitmap showed.
    void drawsItselfAfterTheFirstFrame()
    {
        Host host;
        host.bar->setPreparedTitle(QStringLiteral(":/caption"));
        QImage first;
        struct Spy : QObject
        {
            CaptionBar *bar;
            QImage *first;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && first->isNull())
                    *first = bar->grab().toImage();
                return false;
            }
        } spy;
        spy.bar = host.bar;
        spy.first = &first;
        host.window.installEventFilter(&spy);
        QVERIFY(host.show());
        QTRY_VERIFY(firstFrameShown(&host.window));
        QVERIFY(!first.isNull());
        QTRY_VERIFY(!host.bar->paintedPreparedTitle());
        QVERIFY(host.bar->grab().toImage() == first);
    }

    void buttonClickEmits_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("isClose");
        QTest::newRow("minimise") << QStringLiteral("MinimizeButton") << false;
        QTest::newRow("close") << QStringLiteral("CloseButton") << true;
    }

    void buttonClickEmits()
    {
        QFETCH(QString, button);
        QFETCH(bool, isClose);
        Host host;
        QVERIFY(host.show());
        auto *target = host.bar->findChild<QAbstractButton *>(button);
        QVERIFY(target);

        QTest::mouseClick(host.handle(), Qt::LeftButton, {},
                          host.inWindow(target, target->rect().center()));
        QCOMPARE(host.close.count(), isClose ? 1 : 0);
        QCOMPARE(host.minimize.count(), isClose ? 0 : 1);
        QCOMPARE(host.menu.count(), 0);
    }

    void pressOnButtonReleaseElsewhereDoesNothing_data() { buttonClickEmits_data(); }

    void pressOnButtonReleaseElsewhereDoesNothing()
    {
        QFETCH(QString, button);
        Host host;
        QVERIFY(host.show());
        auto *target = host.bar->findChild<QAbstractButton *>(button);
        QVERIFY(target);
        const QPoint elsewhere(150, 9);

        QTest::mousePress(host.handle(), Qt::LeftButton, {},
                          host.inWindow(target, target->rect().center()));
        QVERIFY(target->isDown());
        QTest::mouseMove(host.handle(), elsewhere);
        QTest::mouseRelease(host.handle(), Qt::LeftButton, {}, elsewhere);
        QVERIFY(!target->isDown());
        QCOMPARE(host.signalsSeen(), 0);

        // Coming back over the button before the release still clicks.
        QTest::mousePress(host.handle(), Qt::LeftButton, {},
                          host.inWindow(target, target->rect().center()));
        QTest::mouseMove(host.handle(), elsewhere);
        QTest::mouseMove(host.handle(), host.inWindow(target, QPoint(3, 3)));
        QTest::mouseRelease(host.handle(), Qt::LeftButton, {}, host.inWindow(target, QPoint(3, 3)));
        QCOMPARE(host.minimize.count() + host.close.count(), 1);
    }

    void iconPressRequestsSystemMenuBelowIt()
    {
        Host host;
        QVERIFY(host.show());
        auto *icon = host.bar->findChild<QWidget *>(QStringLiteral("IconButton"));
        QVERIFY(icon);

        QTest::mousePress(host.handle(), Qt::LeftButton, {}, host.inWindow(icon, QPoint(8, 8)));
        QCOMPARE(host.menu.count(), 1);
        QCOMPARE(host.menu.at(0).at(0).toPoint(), icon->mapToGlobal(QPoint(0, 16)));
        QTest::mouseRelease(host.handle(), Qt::LeftButton, {}, host.inWindow(icon, QPoint(8, 8)));
        QCOMPARE(host.menu.count(), 1);
        QCOMPARE(host.minimize.count() + host.close.count(), 0);
    }

    void rightClickOnStripRequestsSystemMenu()
    {
        Host host;
        QVERIFY(host.show());
        const QPoint at(150, 9);
        QTest::mouseClick(host.handle(), Qt::RightButton, {}, at);
        QCOMPARE(host.menu.count(), 1);
        QCOMPARE(host.menu.at(0).at(0).toPoint(), host.window.mapToGlobal(at));
        QCOMPARE(host.minimize.count() + host.close.count(), 0);
    }
};

QTEST_MAIN(TestCaptionBar)
#include "test_captionbar.moc"
