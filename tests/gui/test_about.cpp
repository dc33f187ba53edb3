#include "aboutbox/about.h"

#include "tests/gui/failonwarning.h"
#include "tests/gui/linkfixture.h"
#include "tests/gui/modalanswerer.h"
#include "widgets/accessiblerole.h"
#include "widgets/colortaglabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace {

const QString authorName = QString::fromUtf8(MYSLETKA_AUTHOR_NAME);
const QString authorEmail = QString::fromUtf8(MYSLETKA_AUTHOR_EMAIL);
const QString authorWeb = QString::fromUtf8(MYSLETKA_AUTHOR_WEB);

// Stands in for the desktop: records the links it is asked to open.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened.append(url.toString()); }
};

QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        return box->title();
    if (auto *button = qobject_cast<QToolButton *>(widget))
        return button->text();
    if (auto *tagged = qobject_cast<ColorTagLabel *>(widget))
        return tagged->caption();
    return {};
}

// How often an interface was made for each named object: consulted before
// the program's own factory, it makes none itself.
QHash<QString, int> interfacesMade;

QAccessibleInterface *countingFactory(const QString &, QObject *object)
{
    if (object && !object->objectName().isEmpty())
        ++interfacesMade[object->objectName()];
    return nullptr;
}

int visibleAboutWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<TAbou *>(widget) && widget->isVisible();
    return count;
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void windowIsAFramelessEllipse();
    void looksGreenInsideOnly_data();
    void looksGreenInsideOnly();
    void shapeFollowsTheDesktop();
    void controls_data();
    void controls();
    void showInFrontLeavesOneWindowInFront();
    void closeButtonHidesIt();
    void dragByBackground_data();
    void dragByBackground();
    void pressOnControlDoesNotDrag_data();
    void pressOnControlDoesNotDrag();
    void linksOpen_data();
    void linksOpen();
    void noProgramForTheLink_data();
    void noProgramForTheLink();
    void keyboard();
    void accessiblePressOpensTheLink();
    void interfacesMadeOnceForAScreenReader();
    void linkUrls_data();
    void linkUrls();

private:
    LinkCatcher m_catcher;
    // A mail program and a browser installed, which the catcher stands in for.
    std::optional<LinkDesktop> m_desktop;
};

void TestAbout::initTestCase()
{
    m_desktop.emplace();
    m_desktop->addProgram(QStringLiteral("xdg-open"));
    m_desktop->addHandler(QStringLiteral("mailer"), "x-scheme-handler/mailto;");
    m_desktop->addHandler(QStringLiteral("browser"), "x-scheme-handler/http;");
    QDesktopServices::setUrlHandler("mailto", &m_catcher, "open");
    QDesktopServices::setUrlHandler("http", &m_catcher, "open");
}

void TestAbout::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("mailto");
    QDesktopServices::unsetUrlHandler("http");
    m_desktop.reset();
}

void TestAbout::init()
{
    failOnAnyWarning();
    m_catcher.opened.clear();
}

void TestAbout::windowIsAFramelessEllipse()
{
    QWidget main;
    TAbou abou(&main);
    QVERIFY(abou.isWindow());
    QVERIFY(abou.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(abou.windowModality(), Qt::NonModal);
    QCOMPARE(abou.geometry(), QRect(192, 107, 544, 375));
    QVERIFY(abou.isHidden()); // created hidden; the about button shows it
    // What window switchers and task lists show of it: never the design's "Abou".
    QCOMPARE(abou.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(abou.windowIconText(), QStringLiteral("О программе"));

    const QRegion shape = abou.mask();
    QCOMPARE(shape.boundingRect(), QRect(133, 119, 275, 181));
    QVERIFY(shape.contains(QPoint(270, 209)));
    // Inside the bounding box but outside the ellipse: the corners, and points
    // just off the ends of the axes.
    for (const QPoint outside :
         {QPoint(133, 119), QPoint(407, 119), QPoint(133, 299), QPoint(407, 299), QPoint(140, 130),
          QPoint(132, 209), QPoint(270, 118), QPoint(408, 209), QPoint(270, 300)})
        QVERIFY2(!shape.contains(outside),
                 qPrintable(QString("%1,%2 is inside").arg(outside.x()).arg(outside.y())));
    for (const QPoint inside :
         {QPoint(134, 209), QPoint(406, 209), QPoint(270, 120), QPoint(270, 298)})
        QVERIFY2(shape.contains(inside),
                 qPrintable(QString("%1,%2 is outside").arg(inside.x()).arg(inside.y())));
}

void TestAbout::looksGreenInsideOnly_data()
{
    QTest::addColumn<TAbou::Shape>("shape");
    QTest::newRow("masked (X11 without compositing)") << TAbou::Shape::Masked;
    QTest::newRow("painted (composited)") << TAbou::Shape::Painted;
}

void TestAbout::looksGreenInsideOnly()
{
    QFETCH(TAbou::Shape, shape);
    TAbou abou(nullptr, shape);
    abou.show();
    QCOMPARE(abou.shape(), shape); // showing keeps a shape given
    QCOMPARE(abou.testAttribute(Qt::WA_TranslucentBackground), shape == TAbou::Shape::Painted);
    const QImage image = abou.grab().toImage();
    const QColor lime(0x00FF00);
    // Background inside the ellipse, clear of any control.
    QCOMPARE(image.pixelColor(145, 180), lime);
    QCOMPARE(image.pixelColor(270, 290), lime);
    // The mask keeps the mouse inside the ellipse either way.
    const QRegion mask = abou.mask();
    QCOMPARE(mask, QRegion(QRect(133, 119, 275, 181), QRegion::Ellipse));

    const auto describe = [&image](QPoint p) {
        return QString("%1,%2 is %3")
            .arg(p.x())
            .arg(p.y())
            .arg(image.pixelColor(p).name(QColor::HexArgb))
            .toUtf8();
    };
    int checked = 0;
    if (shape == TAbou::Shape::Masked) {
        // Up to the shape's very edge: no half-transparent rim, which an X
        // server without a compositor shows as dark pixels.
        for (int y = 119; y < 300; ++y) {
            int left = 133;
            while (left < 408 && !mask.contains(QPoint(left, y)))
                ++left;
            int right = 407;
            while (right > left && !mask.contains(QPoint(right, y)))
                --right;
            for (const QPoint edge : {QPoint(left, y), QPoint(right, y)}) {
                if (left >= 408 || abou.childAt(edge))
                    continue;
                QVERIFY2(image.pixelColor(edge) == lime, describe(edge).constData());
                ++checked;
            }
        }
    } else {
        // Clear more than a pixel and a half outside the ellipse, solid as far
        // inside it; the edge between is the painter's to smooth.
        const QPointF centre(133 + 275 / 2.0, 119 + 181 / 2.0);
        const double a = 275 / 2.0;
        const double b = 181 / 2.0;
        for (int y = 115; y < 304; ++y) {
            for (int x = 129; x < 412; ++x) {
                const double dx = (x + 0.5 - centre.x()) / a;
                const double dy = (y + 0.5 - centre.y()) / b;
                const double r = std::hypot(dx, dy);
                const double distance = (r - 1) * r / std::hypot(dx / a, dy / b);
                const QPoint p(x, y);
                if (distance > 1.5) {
                    QVERIFY2(image.pixelColor(p).alpha() == 0, describe(p).constData());
                    ++checked;
                } else if (distance < -1.5 && distance > -4 && !abou.childAt(p)) {
                    QVERIFY2(image.pixelColor(p) == lime, describe(p).constData());
                    ++checked;
                }
            }
        }
    }
    QVERIFY(checked > 300);
    // The rest of the rectangle: the window's own lime under a mask, nothing at all
    // where the window is see-through.
    for (const QPoint corner : {QPoint(0, 0), QPoint(543, 0), QPoint(0, 374), QPoint(543, 374),
                                QPoint(135, 121), QPoint(405, 297)}) {
        if (shape == TAbou::Shape::Masked)
            QVERIFY2(image.pixelColor(corner) == lime, describe(corner).constData());
        else
            QVERIFY2(image.pixelColor(corner).alpha() == 0, describe(corner).constData());
    }
}

void TestAbout::shapeFollowsTheDesktop()
{
    // The offscreen platform composites nothing: the mask alone gives the shape.
    TAbou abou;
    abou.showInFront();
    QCOMPARE(abou.shape(), TAbou::Shape::Masked);
    QVERIFY(!abou.testAttribute(Qt::WA_TranslucentBackground));
}

void TestAbout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // in window coordinates
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");

    // Design client coordinates plus the old client origin (4, 23).
    auto row = [](const char *name, int left, int top, int width, int height) -> QTestData & {
        return QTest::newRow(name) << QString(name) << QRect(left + 4, top + 23, width, height);
    };
    row("RAhtLabel1", 184, 112, 156, 37)
        << "<c:Red>М<c:Green>ы<c:Blue>с<c:Black>л<c:Gray>е<c:Purple>т<c:Teal>к<c:Red>а"
        << "#000000" << 32 << false << true;
    row("Label4", 152, 152, 236, 13) << "В программе около 2000 отобраных афоризм,"
                                     << "#000000" << 11 << false << false;
    row("Label5", 184, 168, 155, 13) << "высказываний Кащеева и др."
                                     << "#000000" << 11 << false << false;
    // Four pixels in from the design's 129, where the ellipse cut its first letter.
    row("Label6", 133, 184, 268, 13) << "И собрание самых дурацких законов со всего света"
                                     << "#000000" << 11 << false << false;
    row("Bevel2", 152, 200, 241, 9) << "" << QString() << 11 << false << false;
    row("Label3", 184, 208, 155, 13) << "Автор: " + authorName << "#0000ff" << 11 << false << false;
    row("GroupBox2", 208, 222, 121, 43) << "Связь"
                                        << "#000000" << 11 << false << false;
    // Inside GroupBox2 at (8, 11) and (8, 24).
    // Widened from 81 so that the default address fits.
    row("Label2", 208 + 8, 222 + 11, 106, 13) << authorEmail << "#0000ff" << 11 << false << false;
    row("Label1", 208 + 8, 222 + 24, 106, 13) << authorWeb << "#0000ff" << 11 << false << false;
    row("SpeedButton1", 336, 232, 23, 22) << "X"
                                          << "#000000" << 11 << true << false;
}

void TestAbout::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, color);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, underline);

    TAbou abou;
    auto *control = abou.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(QRect(control->mapTo(&abou, QPoint(0, 0)), control->size()), geometry);
    QCOMPARE(textOf(control), text);
    if (!color.isEmpty())
        QCOMPARE(control->palette().color(control->foregroundRole()).name(), color);
    QCOMPARE(control->font().family(), QString("MS Sans Serif"));
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().underline(), underline);
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->wordWrap());
    }
}

void TestAbout::showInFrontLeavesOneWindowInFront()
{
    QWidget main;
    main.setGeometry(237, 138, 417, 346);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TAbou abou(&main);

    abou.showInFront();
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));
    QCOMPARE(visibleAboutWindows(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), &abou);
    QVERIFY(main.isVisible()); // not modal: the main window stays as it was
    QCOMPARE(abou.pos(), QPoint(192, 107));

    // Brought back to the front after the main window took it.
    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    abou.showInFront();
    QTRY_COMPARE(QApplication::activeWindow(), &abou);
    QCOMPARE(visibleAboutWindows(), 1);
}

void TestAbout::closeButtonHidesIt()
{
    TAbou abou;
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));
    QTest::mouseClick(abou.findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    QTRY_VERIFY(abou.isHidden());
    QCOMPARE(abou.findChild<QToolButton *>("SpeedButton1")->toolTip(), QString("Выход"));

    abou.showInFront();
    QVERIFY(abou.isVisible());
}

void TestAbout::dragByBackground_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestAbout::dragByBackground()
{
    QFETCH(Qt::MouseButton, button);
    TAbou abou;
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));
    const QPoint start = abou.pos();
    const QPoint grip(145, 180); // green background, left of the texts

    QTest::mousePress(&abou, button, {}, grip);
    QTest::mouseMove(&abou, grip + QPoint(30, -20));
    QCOMPARE(abou.pos(), start + QPoint(30, -20));
    // The window has moved under the pointer: the grip is where it was.
    QTest::mouseMove(&abou, grip + QPoint(-50, 10));
    QCOMPARE(abou.pos(), start + QPoint(-20, -10));
    QTest::mouseRelease(&abou, button, {}, grip);

    // Released: the pointer no longer carries it.
    QTest::mousePress(&abou, Qt::LeftButton, {}, QPoint(270, 290));
    QTest::mouseRelease(&abou, Qt::LeftButton, {}, QPoint(270, 290));
    QCOMPARE(abou.pos(), start + QPoint(-20, -10));

    // Closed and shown again where it was left.
    QTest::mouseClick(abou.findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    QTRY_VERIFY(abou.isHidden());
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));
    QCOMPARE(abou.pos(), start + QPoint(-20, -10));
}

void TestAbout::pressOnControlDoesNotDrag_data()
{
    QTest::addColumn<QString>("control"); // empty: the point itself, on the window
    QTest::addColumn<QPoint>("point");    // in the control's coordinates
    QTest::newRow("label") << "Label4" << QPoint(5, 6);
    QTest::newRow("title") << "RAhtLabel1" << QPoint(40, 20);
    QTest::newRow("group box frame") << "GroupBox2" << QPoint(100, 35);
    QTest::newRow("group box title") << "GroupBox2" << QPoint(15, 3);
    QTest::newRow("link") << "Label2" << QPoint(5, 6);
    QTest::newRow("bevel") << "Bevel2" << QPoint(100, 0);
    QTest::newRow("close button") << "SpeedButton1" << QPoint(11, 11);
    QTest::newRow("outside the ellipse") << "" << QPoint(136, 122);
}

void TestAbout::pressOnControlDoesNotDrag()
{
    QFETCH(QString, control);
    QFETCH(QPoint, point);
    TAbou abou;
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));
    const QPoint start = abou.pos();
    QWidget *target = control.isEmpty() ? &abou : abou.findChild<QWidget *>(control);
    QVERIFY(target);

    QTest::mousePress(target, Qt::LeftButton, {}, point);
    // The moves reach the window, as they would once the control ignored them.
    QTest::mouseMove(&abou, target->mapTo(&abou, point) + QPoint(40, 30));
    QTest::mouseRelease(&abou, Qt::LeftButton, {}, target->mapTo(&abou, point) + QPoint(40, 30));
    QCOMPARE(abou.pos(), start);
    QVERIFY(m_catcher.opened.isEmpty());
}

void TestAbout::linksOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("e-mail") << "Label2" << Qt::LeftButton << QStringList{"mailto:" + authorEmail};
    QTest::newRow("web") << "Label1" << Qt::LeftButton << QStringList{"http://" + authorWeb};
    QTest::newRow("e-mail, right button") << "Label2" << Qt::RightButton << QStringList{};
    QTest::newRow("web, right button") << "Label1" << Qt::RightButton << QStringList{};
}

void TestAbout::linksOpen()
{
    QFETCH(QString, link);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, opened);
    TAbou abou;
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));
    auto *label = abou.findChild<QLabel *>(link);
    QVERIFY(label);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

    const QPoint start = abou.pos();
    QTest::mouseClick(label, button);
    QCOMPARE(m_catcher.opened, opened);
    QCOMPARE(abou.pos(), start);
    QVERIFY(abou.isVisible());
}

// With nothing installed that opens the link's kind, the reader is told so,
// with the address to copy, and the link is not handed on: Qt would only print
// a line on stderr, or start xdg-open to print one (the catcher stands in for
// both, and must hear nothing).
void TestAbout::noProgramForTheLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("text");
    QTest::newRow("e-mail") << "Label2"
                            << "Почтовые ссылки здесь нечем открыть: не найдено почтовой "
                               "программы.\nАдрес автора: " +
                                   authorEmail;
    QTest::newRow("web") << "Label1"
                         << "Ссылки на сайты здесь нечем открыть: не найдено браузера.\nАдрес "
                            "сайта: http://" +
                                authorWeb;
}

void TestAbout::noProgramForTheLink()
{
    QFETCH(QString, link);
    QFETCH(QString, text);
    const LinkDesktop bare;
    TAbou abou;
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));

    QString shown;
    ModalAnswerer answerer([&](QWidget *box) {
        auto *message = qobject_cast<QMessageBox *>(box);
        QVERIFY(message);
        QCOMPARE(message->objectName(), QStringLiteral("NoticeBox"));
        QCOMPARE(message->parentWidget(), &abou);
        QCOMPARE(message->icon(), QMessageBox::Information);
        shown = message->text();
        message->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(abou.findChild<QLabel *>(link), Qt::LeftButton);
    QCOMPARE(shown, text);
    QCOMPARE(answerer.closedLeftOpen(), 0);
    QVERIFY(abou.isVisible());
    QVERIFY(m_catcher.opened.isEmpty());
}

// Tab goes from the e-mail link (focused as the window opens) to the web link
// and the close button; Enter or Space opens a link; Esc closes the window,
// even though the main window has an Esc shortcut of its own.
void TestAbout::keyboard()
{
    QWidget main;
    int mainEscapes = 0;
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), &main), &QShortcut::activated,
            [&mainEscapes] { ++mainEscapes; });
    main.show();
    TAbou abou(&main);
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowActive(&abou));
    auto *email = abou.findChild<QLabel *>("Label2");
    auto *web = abou.findChild<QLabel *>("Label1");
    QTRY_COMPARE(QApplication::focusWidget(), email);
    QVERIFY(email->font().underline());
    QVERIFY(!web->font().underline());

    QTest::keyClick(email, Qt::Key_Return);
    QCOMPARE(m_catcher.opened, QStringList{"mailto:" + authorEmail});
    QTest::keyClick(email, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), web);
    QVERIFY(!email->font().underline());
    QTest::keyClick(web, Qt::Key_Space);
    QCOMPARE(m_catcher.opened, (QStringList{"mailto:" + authorEmail, "http://" + authorWeb}));
    QTest::keyClick(web, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), abou.findChild<QToolButton *>("SpeedButton1"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(abou.isHidden());
    QCOMPARE(mainEscapes, 0);
    QCOMPARE(m_catcher.opened.size(), 2);
}

// A screen reader's press action on a link opens it, as a click does.
// A screen reader listening while the window is made: every control's
// interface is made once, in its own role. One made by Qt and then replaced
// leaves the reader asking about an object that is gone.
void TestAbout::interfacesMadeOnceForAScreenReader()
{
    installAccessibleFactory();
    QAccessible::installFactory(countingFactory);
    interfacesMade.clear();
    QAccessible::setActive(true);
    {
        TAbou abou;
        for (const auto &[name, role] :
             {std::pair{"Abou", QAccessible::Dialog}, std::pair{"Label1", QAccessible::Link},
              std::pair{"Label2", QAccessible::Link}}) {
            QObject *object = QLatin1String(name) == QLatin1String("Abou")
                                  ? static_cast<QObject *>(&abou)
                                  : abou.findChild<QLabel *>(QLatin1String(name));
            QAccessibleInterface *made = QAccessible::queryAccessibleInterface(object);
            QVERIFY2(made && made->role() == role, name);
            QVERIFY2(interfacesMade.value(QLatin1String(name)) == 1,
                     qPrintable(QStringLiteral("%1: %2 interfaces made")
                                    .arg(QLatin1String(name))
                                    .arg(interfacesMade.value(QLatin1String(name)))));
        }
    }
    QAccessible::setActive(false);
    QAccessible::removeFactory(countingFactory);
}

void TestAbout::accessiblePressOpensTheLink()
{
    TAbou abou;
    abou.showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&abou));
    QAccessibleInterface *link =
        QAccessible::queryAccessibleInterface(abou.findChild<QLabel *>("Label1"));
    QVERIFY(link && link->actionInterface());
    QCOMPARE(link->role(), QAccessible::Link);
    QVERIFY(
        link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(m_catcher.opened, QStringList{"http://" + authorWeb});
}

void TestAbout::linkUrls_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::newRow("mail") << true << "author@example.org"
                          << "mailto:author@example.org";
    QTest::newRow("mail with dots and plus") << true << "a.b+c@mail.example.org"
                                             << "mailto:a.b+c@mail.example.org";
    QTest::newRow("mail with a query") << true << "a@example.org?cc=x@example.org"
                                       << "";
    QTest::newRow("mail with a space") << true << "a b@example.org"
                                       << "";
    QTest::newRow("mail, percent-encoded line break") << true << "a%0A@example.org"
                                                      << "";
    QTest::newRow("mail without @") << true << "example.org"
                                    << "";
    QTest::newRow("mail, empty") << true << ""
                                 << "";
    QTest::newRow("web") << false << "www.example.org"
                         << "http://www.example.org";
    QTest::newRow("web with a path") << false << "example.org/~me/index.html"
                                     << "http://example.org/~me/index.html";
    QTest::newRow("web with a user") << false << "evil.org@example.org"
                                     << "";
    QTest::newRow("web with a port") << false << "example.org:8080"
                                     << "";
    QTest::newRow("web with a query") << false << "example.org/?a=b"
                                      << "";
    QTest::newRow("web with a second scheme") << false << "http://example.org"
                                              << "";
    QTest::newRow("web with a quote") << false << "example.org/\"x"
                                      << "";
    QTest::newRow("web, empty") << false << ""
                                << "";
}

void TestAbout::linkUrls()
{
    QFETCH(bool, mail);
    QFETCH(QString, address);
    QFETCH(QString, url);
    const QUrl link = mail ? mailtoUrl(address) : webUrl(address);
    QCOMPARE(link.isValid() ? link.toString() : QString(), url);
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
