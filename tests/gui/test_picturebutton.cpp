#include "platform/picturebutton.h"

#include <QFile>
#include <QHelpEvent>
#include <QIcon>
#include <QRegularExpression>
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
