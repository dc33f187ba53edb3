/*
 * Checks the question box behind confirmBox(): which answer each button or key gives, and how the
 * box looks and where it stands. confirmBox() returns only once the box is closed, so a test
 * cannot touch the box from the outside. runBox() therefore hands a callback to a ModalAnswerer,
 * which runs it while the box is open; the callback presses something or copies out what it sees,
 * and the comparisons mostly follow after the return.
 */
#include "tests/gui/failonwarning.h"
#include "tests/gui/modalanswerer.h"
#include "widgets/confirmbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>

class TestConfirmBox : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnAnyWarning(); }

    void answers_data();
    void answers();
    void lookAndPlace();

private:
    // Runs inspect on the box once it is up, from inside its event loop; sets
    // leftOpen to whether the box was still open after it.
    static ConfirmAnswer runBox(const QString &text, std::function<void(QMessageBox *)> inspect,
                                bool *leftOpen = nullptr);
};

ConfirmAnswer TestConfirmBox::runBox(const QString &text,
                                     std::function<void(QMessageBox *)> inspect, bool *leftOpen)
{
    // Must be alive before confirmBox() is called, because that call blocks until the box is
    // answered. The callback may capture by reference, since the answerer is gone when this
    // function returns.
    const ModalAnswerer answerer([&](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box))
            inspect(message);
    });
    const ConfirmAnswer answer = confirmBox(text);
    if (leftOpen)
        *leftOpen = answerer.closedLeftOpen() > 0;
    return answer;
}

void TestConfirmBox::answers_data()
{
    QTest::addColumn<QString>("press"); // a button's text, or "Esc" / "Enter"
    QTest::addColumn<ConfirmAnswer>("answer");
    // Compared with the raw text of the button, so the ampersand that marks the shortcut letter is
    // part of it.
    QTest::newRow("Yes") << QStringLiteral("&Yes") << ConfirmAnswer::Yes;
    QTest::newRow("No") << QStringLiteral("&No") << ConfirmAnswer::No;
    QTest::newRow("Cancel") << QStringLiteral("Cancel") << ConfirmAnswer::Cancel;
    QTest::newRow("Esc") << QStringLiteral("Esc") << ConfirmAnswer::Cancel;
    QTest::newRow("Enter takes the default") << QStringLiteral("Enter") << ConfirmAnswer::Yes;
}

void TestConfirmBox::answers()
{
    QFETCH(QString, press);
    bool pressed = false;
    // Both flags start at the failing value, so the test also fails if the callback never runs.
    bool leftOpen = true;
    const ConfirmAnswer answer = runBox(
        QStringLiteral("?"),
        [&](QMessageBox *box) {
            if (press == QLatin1String("Esc")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (press == QLatin1String("Enter")) {
                // The key goes to the box itself and not to a button, so it tests the dialog's
                // default button.
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                // If no button carries the text, nothing is clicked and pressed still becomes
                // true; the check on leftOpen is what catches that.
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == press)
                        QTest::mouseClick(button, Qt::LeftButton);
                }
            }
            pressed = true;
        },
        &leftOpen);
    QVERIFY(pressed);
    // The press itself answered: a box left open would read as Cancel.
    QVERIFY(!leftOpen);
    QTEST(answer, "answer");
}

void TestConfirmBox::lookAndPlace()
{
    // The find text goes into the message as typed: markup stays text.
    // An active window off the screen's centre: the box must not centre on it.
    QWidget main;
    // The window's centre is near (218, 182), so on a clearly larger screen a box centred on the
    // window would miss the screen's centre by far more than the tolerance below.
    main.setGeometry(10, 10, 417, 346);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    const QString text = QStringLiteral("Текст \"<b>ёж</b>\" не найден. Продолжать диалог?");
    QString title, shown, defaultText, escapeText;
    QStringList order;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    bool modal = false;
    QPoint centre, screenCentre;
    // The values are copied out and compared later because a failing QCOMPARE inside the lambda
    // leaves only the lambda, not the test. Nothing is pressed here, so the answerer has to close
    // the box.
    runBox(text, [&](QMessageBox *box) {
        QCOMPARE(box->objectName(), QStringLiteral("ConfirmBox"));
        title = box->windowTitle();
        shown = box->text();
        format = box->textFormat();
        icon = box->icon();
        modal = box->isModal();
        QList<QAbstractButton *> buttons = box->buttons();
        // buttons() does not promise the order on the screen, which depends on the platform's
        // style, so the buttons are sorted by their global x position.
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton *button : buttons)
            order << button->text();
        // A missing default or escape button becomes an empty string, which fails the comparison
        // below instead of dereferencing null.
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        centre = box->frameGeometry().center();
        screenCentre = box->screen()->availableGeometry().center();
    });
    QCOMPARE(title, QStringLiteral("Confirm"));
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::Question);
    QVERIFY(modal);
    QCOMPARE(order, (QStringList{"&Yes", "&No", "Cancel"}));
    QCOMPARE(defaultText, QStringLiteral("&Yes"));
    QCOMPARE(escapeText, QStringLiteral("Cancel"));
    // manhattanLength() adds the horizontal and vertical distance: one pixel off in both
    // directions passes, two and one do not.
    QVERIFY2((centre - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box centre %1,%2, screen centre %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
}

QTEST_MAIN(TestConfirmBox)
#include "test_confirmbox.moc"
