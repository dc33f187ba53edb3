#include "tests/gui/failonwarning.h"
#include "widgets/picturebutton.h"

#include <QDirIterator>
#include <QFile>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QToolTip>

namespace {

// Share of pixels that are not fully transparent.
double coverage(const QImage &image)
{
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++painted;
    return double(painted) / (image.width() * image.height());
}

} // namespace

class TestPictureButton : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void artworkRendersSharpAtEveryScale_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        QTest::newRow("exit") << QStringLiteral(":/icons/exit.svg") << QSize(55, 45);
        QTest::newRow("about") << QStringLiteral(":/icons/about.svg") << QSize(50, 50);
        QTest::newRow("search") << QStringLiteral(":/icons/search.svg") << QSize(45, 45);
        QTest::newRow("font") << QStringLiteral(":/icons/font.svg") << QSize(45, 45);
        QTest::newRow("background") << QStringLiteral(":/icons/background.svg") << QSize(45, 45);
        QTest::newRow("aphorisms tab")
            << QStringLiteral(":/icons/tab-aphorisms.svg") << QSize(45, 45);
        QTest::newRow("laws tab") << QStringLiteral(":/icons/tab-laws.svg") << QSize(45, 45);
        QTest::newRow("search laws") << QStringLiteral(":/icons/search-laws.svg") << QSize(45, 45);
        QTest::newRow("next page") << QStringLiteral(":/icons/next-page.svg") << QSize(32, 32);
        QTest::newRow("previous page") << QStringLiteral(":/icons/prev-page.svg") << QSize(32, 32);
        QTest::newRow("window icon") << QStringLiteral(":/icons/mysletka.svg") << QSize(32, 32);
    }

    void artworkRendersSharpAtEveryScale()
    {
        QFETCH(QString, resource);
        QFETCH(QSize, size);
        QVERIFY2(QFile::exists(resource), qPrintable(resource));
        const QIcon icon(resource);
        QVERIFY(!icon.isNull());

        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(size, dpr);
            QCOMPARE(pixmap.devicePixelRatio(), dpr);
            QCOMPARE(pixmap.size(), size * dpr);
            const double painted = coverage(pixmap.toImage());
            QVERIFY2(painted > 0.1 && painted < 0.95, qPrintable(QString::number(painted)));
        }
        // Drawn from the vector file, not stretched from a bitmap: a bitmap
        // engine never hands out more than the picture's own size.
        QCOMPARE(icon.pixmap(size * 4).size(), size * 4);
    }

    void flatPictureWithoutText()
    {
        QWidget parent;
        auto *button = new PictureButton(&parent, QStringLiteral(":/icons/search.svg"),
                                         QSize(45, 45), QStringLiteral("Поиск текста"));
        QCOMPARE(button->parent(), &parent);
        QVERIFY(button->autoRaise());
        QVERIFY(button->text().isEmpty());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(button->iconSize(), QSize(45, 45));
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->pictureResource(), QStringLiteral(":/icons/search.svg"));
    }

    void hintIsToolTip_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("changeHint");
        QTest::addColumn<QString>("changed");
        QTest::newRow("with hint") << QStringLiteral("Поиск текста") << false << QString();
        QTest::newRow("no hint") << QString() << false << QString();
        QTest::newRow("hint removed") << QStringLiteral("Цвет фона") << true << QString();
        QTest::newRow("hint added") << QString() << true << QStringLiteral("О программе");
    }

    void hintIsToolTip()
    {
        QFETCH(QString, initial);
        QFETCH(bool, changeHint);
        QFETCH(QString, changed);
        const QString expected = changeHint ? changed : initial;

        QWidget window;
        window.resize(200, 100);
        auto *button =
            new PictureButton(&window, QStringLiteral(":/icons/font.svg"), QSize(45, 45), initial);
        button->setGeometry(10, 10, 49, 50);
        if (changeHint)
            button->setHint(changed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(button->hint(), expected);
        QCOMPARE(button->toolTip(), expected);

        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(20, 20), button->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(button, &help);
        if (expected.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(!QToolTip::isVisible());
        } else {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), expected);
        }
        QToolTip::hideText();
    }

    // The icons the program builds itself: drawn from the vector file at every
    // size asked for, fitted to keep the picture's shape, and offering the window
    // system the picture's own size and twice that.
    void svgPictureDrawsEachSizeAskedFor_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<QSize>("own");
        QTest::newRow("window icon") << QStringLiteral(":/icons/mysletka.svg") << QSize(32, 32)
                                     << QSize(32, 32) << QSize(32, 32);
        QTest::newRow("exit, own size") << QStringLiteral(":/icons/exit.svg") << QSize(55, 45)
                                        << QSize(55, 45) << QSize(55, 45);
        QTest::newRow("exit, squeezed") << QStringLiteral(":/icons/exit.svg") << QSize(45, 45)
                                        << QSize(45, 36) << QSize(55, 45);
        QTest::newRow("page button, short") << QStringLiteral(":/icons/next-page.svg")
                                            << QSize(32, 17) << QSize(17, 17) << QSize(32, 32);
    }

    void svgPictureDrawsEachSizeAskedFor()
    {
        QFETCH(QString, resource);
        QFETCH(QSize, asked);
        QFETCH(QSize, drawn);
        QFETCH(QSize, own);
        const QIcon icon = svgPicture(resource);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.actualSize(asked), drawn);
        QCOMPARE(icon.availableSizes(), (QList<QSize>{own, own * 2}));
        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(asked, dpr);
            // Fitted at the device size, so rounding may differ by a pixel.
            const QSize expected = drawn * dpr;
            QVERIFY2(qAbs(pixmap.width() - expected.width()) <= 1 &&
                         qAbs(pixmap.height() - expected.height()) <= 1,
                     qPrintable(QStringLiteral("%1x%2").arg(pixmap.width()).arg(pixmap.height())));
            const double painted = coverage(pixmap.toImage());
            QVERIFY2(painted > 0.1 && painted < 0.95, qPrintable(QString::number(painted)));
        }
        QCOMPARE(icon.pixmap(own * 4).size(), own * 4);

        // Asked again, the same drawing comes back; a disabled one looks different.
        QCOMPARE(icon.pixmap(asked).cacheKey(), icon.pixmap(asked).cacheKey());
        QVERIFY(icon.pixmap(asked, QIcon::Disabled).toImage() != icon.pixmap(asked).toImage());
    }

    // The bitmaps the build made are the SVG drawn at their size, pixel for
    // pixel, so a picture looks the same whichever way it is drawn.
    void bitmapsAreTheirSvgDrawn()
    {
        int bitmaps = 0;
        QDirIterator it(QStringLiteral(":/pictures"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString svg = QStringLiteral(":/icons/%1.svg").arg(it.fileInfo().dir().dirName());
            const QStringList wh = it.fileInfo().completeBaseName().split('x');
            QCOMPARE(wh.size(), 2);
            const QSize size(wh.first().toInt(), wh.last().toInt());
            QCOMPARE(pictureBitmapPath(svg, size), path);

            QSvgRenderer renderer(svg);
            QVERIFY2(renderer.isValid(), qPrintable(svg));
            QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            renderer.render(&painter);
            painter.end();
            const QImage bitmap = pictureBitmap(svg, size);
            QCOMPARE(bitmap.size(), size);
            QCOMPARE(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(bitmap == drawn, qPrintable(path));
            ++bitmaps;
        }
        // Each of the eleven pictures at its own size and twice that at least.
        QVERIFY2(bitmaps >= 22, qPrintable(QString::number(bitmaps)));
    }

    // A size with a bitmap comes from it; any other is drawn from the SVG.
    void svgPictureTakesTheBitmapOfItsSize_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<bool>("bitmap");
        QTest::newRow("own size") << QSize(50, 50) << true;
        QTest::newRow("own size at 200 %") << QSize(100, 100) << true;
        QTest::newRow("shrunk by the button") << QSize(31, 47) << true;
        QTest::newRow("shrunk at 200 %") << QSize(62, 94) << true;
        QTest::newRow("150 %") << QSize(75, 75) << false;
        QTest::newRow("tray size") << QSize(22, 22) << false;
    }

    void svgPictureTakesTheBitmapOfItsSize()
    {
        QFETCH(QSize, asked);
        QFETCH(bool, bitmap);
        const QString svg = QStringLiteral(":/icons/about.svg");
        const QIcon icon = svgPicture(svg);
        const QSize fitted = icon.actualSize(asked);
        QCOMPARE(QFile::exists(pictureBitmapPath(svg, fitted)), bitmap);

        const PictureStats before = pictureStats();
        const QPixmap pixmap = icon.pixmap(asked);
        QCOMPARE(pixmap.size(), fitted);
        const PictureStats after = pictureStats();
        QCOMPARE(after.fromBitmap - before.fromBitmap, bitmap ? 1 : 0);
        QCOMPARE(after.fromSvg - before.fromSvg, bitmap ? 0 : 1);
        const double painted = coverage(pixmap.toImage());
        QVERIFY2(painted > 0.1 && painted < 0.95, qPrintable(QString::number(painted)));
    }

    void svgPictureOfAMissingFileIsNull()
    {
        QVERIFY(svgPicture(QStringLiteral(":/icons/none.svg")).isNull());
    }

    void missingPictureIsReported()
    {
        QWidget parent;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no picture at :/icons/none.svg"));
        PictureButton button(&parent, QStringLiteral(":/icons/none.svg"), QSize(45, 45));
        QVERIFY(button.hint().isEmpty());
    }
};

QTEST_MAIN(TestPictureButton)
#include "test_picturebutton.moc"
