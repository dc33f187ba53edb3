#include "reader/Unit1.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"
#include "widgets/bevel.h"
#include "widgets/picturebutton.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

// The toolbar under its bevel: every button takes clicks up to its top row,
// and the bevel is a line along its own top edge.
class TestToolbar : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMysletka> w;

private slots:
    void init()
    {
        failOnAnyWarning();
        QVERIFY(startMainWindow(w));
    }

    void cleanup() { w.reset(); }

    void stackedAsDesigned()
    {
        // Bottom to top; QObject's child list is the stacking order.
        const QStringList designed = {
            "Memo2",        "Memo1",        "Memo3",        "Button2",      "Button1",
            "Bevel1",       "SpeedButton3", "SpeedButton8", "SpeedButton4", "SpeedButton5",
            "SpeedButton7", "SpeedButton6", "SpeedButton2", "SpeedButton1"};
        QStringList stacked;
        for (QObject *child : w->clientArea()->children())
            if (designed.contains(child->objectName()))
                stacked << child->objectName();
        QCOMPARE(stacked, designed);
    }

    // A click on the button's top rows, where the bevel lies too, through the
    // window as the window system delivers it.
    void topRowsTakeClicks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("before");
        for (const char *name : {"SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6",
                                 "SpeedButton2", "SpeedButton1"})
            QTest::newRow(name) << QString(name) << QStringList{};
        QTest::newRow("SpeedButton7") << "SpeedButton7" << QStringList{"SpeedButton6"};
        QTest::newRow("SpeedButton8") << "SpeedButton8" << QStringList{"SpeedButton6"};
    }
    void topRowsTakeClicks()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, before);
        for (const QString &name : before)
            QTest::mouseClick(w->findChild<QWidget *>(name), Qt::LeftButton);
        auto *b = w->findChild<PictureButton *>(button);
        QVERIFY(b && b->isVisible() && b->isEnabled());
        // Keep the click's effect from opening anything.
        b->disconnect(w.get());
        QSignalSpy clicked(b, &QAbstractButton::clicked);
        for (int row : {0, 1, 2}) {
            const QPoint at = b->mapTo(w.get(), QPoint(b->width() / 2, row));
            QVERIFY(w->Bevel1->geometry().contains(w->clientArea()->mapFrom(w.get(), at)));
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(clicked.count(), 3);
    }

    // A dark row over a light one at the top, nothing in the middle.
    void bevelLineAlongItsTopEdge()
    {
        QWidget *bevel = w->Bevel1;
        QCOMPARE(bevel->geometry(), QRect(8, 263, 393, 9));
        const QImage image = bevel->grab().toImage();
        const QPalette &p = bevel->palette();
        const QColor background = w->clientArea()->palette().color(QPalette::Window);
        for (int x : {0, bevel->width() / 2, bevel->width() - 1}) {
            QCOMPARE(image.pixel(x, 0), p.color(QPalette::Dark).rgb());
            QCOMPARE(image.pixel(x, 1), p.color(QPalette::Light).rgb());
            for (int y = 2; y < bevel->height(); ++y)
                QCOMPARE(image.pixel(x, y), background.rgb());
        }
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestToolbar)
#include "test_toolbar.moc"
