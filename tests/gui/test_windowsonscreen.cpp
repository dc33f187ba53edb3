#include "aboutbox/about.h"
#include "reader/Unit1.h"
#include "tests/gui/failonwarning.h"
#include "tests/gui/mainwindowfixture.h"
#include "tests/gui/modalanswerer.h"
#include "widgets/finddialog.h"
#include "widgets/picturebutton.h"
#include "widgets/placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Every window the program opens lies on the screen, whatever the scale: CTest
// runs this at 100 %, 150 % and 200 %, where the offscreen screen is 800,
// 533 and 400 logical pixels square, and the colour chooser (about 520 x 400)
// no longer fits. A dialog larger than the screen shrinks to it, with its
// buttons still in sight.
class TestWindowsOnScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMysletka> w;

    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static void checkInside(QWidget *window)
    {
        const QString what = window->objectName();
        QVERIFY2(area().contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 on a %6x%7 screen")
                                .arg(what)
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(area().width())
                                .arg(area().height())));
        // Its buttons in sight: shown, and inside the window (not scrolled away).
        auto *buttons = window->findChild<QDialogButtonBox *>();
        if (!buttons)
            return;
        const QList<QAbstractButton *> list = buttons->buttons();
        QVERIFY(!list.isEmpty());
        for (QAbstractButton *button : list) {
            QVERIFY2(button->isVisible(), qPrintable(what + ": " + button->text()));
            const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
            QVERIFY2(window->rect().contains(inWindow), qPrintable(what + ": " + button->text()));
            QVERIFY2(button->visibleRegion().boundingRect() == button->rect(),
                     qPrintable(what + ": " + button->text() + " partly hidden"));
        }
    }

    // Presses a toolbar button; a modal window it opens is checked and closed.
    void checkModal(PictureButton *button, const QString &name)
    {
        QString seen;
        ModalAnswerer answerer([&](QWidget *box) {
            seen = box->objectName();
            checkInside(box);
            if (auto *dialog = qobject_cast<QDialog *>(box))
                dialog->reject();
        });
        button->click();
        QCOMPARE(seen, name);
        QCOMPARE(answerer.closedLeftOpen(), 0);
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        QVERIFY(startMainWindow(w));
        qInfo("screen %dx%d", area().width(), area().height());
    }
    void cleanup() { w.reset(); }

    // Fixed at its design size: on a screen narrower than that, its caption
    // and first controls show.
    void mainWindow()
    {
        if (w->width() <= area().width() && w->height() <= area().height())
            checkInside(w.get());
        else
            QCOMPARE(w->pos(), fittedPosition(QRect(QPoint(237, 138), w->size()), area()));
    }

    void findBoxAndQuestion()
    {
        w->SpeedButton3->click();
        auto *box = w->findChild<FindDialog *>("FindDialog1");
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        checkInside(box);
        box->setFindText(QStringLiteral("щъщъ"));
        QString seen;
        ModalAnswerer answerer([&](QWidget *question) {
            seen = question->objectName();
            checkInside(question);
        });
        box->requestFindNext();
        QCOMPARE(seen, QStringLiteral("ConfirmBox"));
    }

    void fontChooser() { checkModal(w->SpeedButton4, QStringLiteral("FontDialog1")); }

    void colourChooser()
    {
        checkModal(w->SpeedButton5, QStringLiteral("ColorDialog1"));
        // Shrunk or not, it still chooses: opened again, OK takes the colour.
        ModalAnswerer answerer([](QWidget *box) {
            checkInside(box);
            auto *buttons = box->findChild<QDialogButtonBox *>();
            QVERIFY(buttons);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        w->SpeedButton5->click();
        QCOMPARE(answerer.closedLeftOpen(), 0);
    }

    void aboutWindowsEllipse()
    {
        TAbou *about = aboutWindow(w.get()); // made after the first frame, or here
        QVERIFY(about);
        about->showInFront();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(area().contains(QRect(133, 119, 275, 181).translated(about->pos())));
    }

    // What the keeper does to a dialog of any kind larger than the screen,
    // each time it shows: a message box fixes its own size anew then.
    void aDialogLargerThanTheScreen_data()
    {
        QTest::addColumn<bool>("messageBox");
        QTest::newRow("a dialog with a button box") << false;
        QTest::newRow("a message box") << true;
    }
    void aDialogLargerThanTheScreen()
    {
        QFETCH(bool, messageBox);
        std::unique_ptr<QDialog> dialog;
        QWidget *big = nullptr;
        if (messageBox) {
            QStringList lines;
            for (int i = 0; i < 100; ++i)
                lines << QStringLiteral("Строка %1 длинного сообщения").arg(i);
            dialog =
                std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("Large"),
                                              lines.join(u'\n'), QMessageBox::Ok, w.get());
        } else {
            dialog = std::make_unique<QDialog>(w.get());
            auto *layout = new QVBoxLayout(dialog.get());
            big = new QWidget;
            big->setMinimumSize(area().size() + QSize(200, 300));
            layout->addWidget(big);
            layout->addWidget(
                new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
        }
        dialog->setObjectName(QStringLiteral("Large"));
        for (int shown = 0; shown < 2; ++shown) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            checkInside(dialog.get());
            if (big)
                QVERIFY(big->isVisible());
            dialog->hide();
        }
    }
};

MYSLETKA_WINDOW_TEST_MAIN(TestWindowsOnScreen)
#include "test_windowsonscreen.moc"
