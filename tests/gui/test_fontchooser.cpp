#include "aboutbox/about.h"
#include "runtime/fonts.h"
#include "tests/gui/failonwarning.h"
#include "widgets/fontchooser.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

using Steps = std::function<void(FontChooser &)>;

enum class Finish
{
    Ok,
    Cancel,
    Enter
};

// Opens the chooser, lets `steps` work its controls while it is on screen, then
// closes it. The close happens even when a step failed, so a failure cannot hang.
bool run(FontChooser &chooser, const Steps &steps, Finish finish = Finish::Ok)
{
    bool shown = false;
    QTimer::singleShot(0, &chooser, [&] {
        shown = chooser.isVisible() && chooser.isModal();
        steps(chooser);
        if (finish == Finish::Enter)
            QTest::keyClick(chooser.findChild<QLineEdit *>("SizeEdit"), Qt::Key_Return);
        else
            QTest::mouseClick(chooser.findChild<QPushButton *>(
                                  finish == Finish::Ok ? "OkButton" : "CancelButton"),
                              Qt::LeftButton);
        if (chooser.isVisible())
            chooser.reject(); // the finishing action did not close it
    });
    const bool accepted = chooser.execute();
    if (!shown)
        qWarning("the chooser was not shown modally");
    return accepted && shown;
}

void clickItem(FontChooser &chooser, const char *listName, const QString &text)
{
    auto *list = chooser.findChild<QListWidget *>(listName);
    QVERIFY(list);
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    QCOMPARE(list->currentItem(), items.first());
}

void typeSize(FontChooser &chooser, const QString &text)
{
    auto *edit = chooser.findChild<QLineEdit *>("SizeEdit");
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void toggle(FontChooser &chooser, const char *name)
{
    auto *box = chooser.findChild<QCheckBox *>(name);
    QVERIFY(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

void pickColor(FontChooser &chooser, const QString &name)
{
    auto *combo = chooser.findChild<QComboBox *>("ColorList");
    QVERIFY(combo);
    const int index = combo->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    // Step to it with the keyboard, as a reader without a mouse would.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), index);
}

// Qt 6.4 tells screen readers no selection of a closed list's popup.
constexpr bool descriptionTellsColor = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);

QColor windowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

class TestFontChooser : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void initTestCase() { Platform::installFontSubstitutions(aboutLabelTexts()); }

    // A screen reader names each list and field by its label and finds the
    // current item chosen; each label has a letter (Alt+letter) for its list.
    void listsAndFieldsAreNamedByTheirLabels()
    {
        FontChooser chooser;
        QVERIFY(run(chooser, [](FontChooser &c) {
            const struct
            {
                const char *object;
                const char *name;
                const char *label;
            } controls[] = {{"FaceList", "Шрифт", "&Шрифт:"},
                            {"StyleList", "Начертание", "&Начертание:"},
                            {"SizeEdit", "Размер", "&Размер:"},
                            {"SizeList", "Размер", nullptr},
                            {"ColorList", "Цвет", "&Цвет:"}};
            for (const auto &control : controls) {
                auto *widget = c.findChild<QWidget *>(QLatin1String(control.object));
                QVERIFY2(widget, control.object);
                QCOMPARE(widget->accessibleName(), QString::fromUtf8(control.name));
                if (!control.label)
                    continue;
                QLabel *label = nullptr;
                for (QLabel *l : c.findChildren<QLabel *>())
                    if (l->buddy() == widget)
                        label = l;
                QVERIFY2(label, control.object);
                QCOMPARE(label->text(), QString::fromUtf8(control.label));
            }
            // A list reads its own name only; the item chosen is its selection.
            for (const char *name : {"FaceList", "StyleList", "SizeList"}) {
                auto *list = c.findChild<QListWidget *>(QLatin1String(name));
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
                QCOMPARE(iface->text(QAccessible::Name), list->accessibleName());
                QAccessibleTableInterface *table = iface->tableInterface();
                QVERIFY(table);
                const QList<QAccessibleInterface *> selected = table->selectedCells();
                QCOMPARE(selected.size(), 1);
                QCOMPARE(selected.first()->text(QAccessible::Name), list->currentItem()->text());
            }
            // The colour list is named by its label through the label relation.
            QAccessibleInterface *colors =
                QAccessible::queryAccessibleInterface(c.findChild<QComboBox *>("ColorList"));
            bool labelled = false;
            for (const auto &[other, relation] : colors->relations(QAccessible::Label))
                labelled |= other->text(QAccessible::Name) == QStringLiteral("Цвет:");
            QVERIFY(labelled);
        }));
        QVERIFY(!QTest::currentTestFailed());
    }

    // A screen reader reads the closed colour list's value as the item
    // selected in its popup list (Orca with Qt 6.4, as its description): the
    // colour shown, as the chooser opens on it and after each step of the arrows.
    void colorListTellsItsValue()
    {
        FontChooser chooser;
        chooser.setChosenColor(QColor(0x00, 0x00, 0x80));
        QVERIFY(run(chooser, [](FontChooser &c) {
            auto *combo = c.findChild<QComboBox *>("ColorList");
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
            QVERIFY(iface && iface->childCount() >= 1);
            const auto told = [iface] {
                QAccessibleTableInterface *popup = iface->child(0)->tableInterface();
                QStringList names;
                for (QAccessibleInterface *cell :
                     popup ? popup->selectedCells() : QList<QAccessibleInterface *>())
                    names << cell->text(QAccessible::Name);
                // Qt 6.4 passes no selection on: the description says it.
                if (descriptionTellsColor)
                    names << iface->text(QAccessible::Description);
                return names;
            };
            const auto shown = [combo] {
                return descriptionTellsColor
                           ? QStringList{combo->currentText(), combo->currentText()}
                           : QStringList{combo->currentText()};
            };
            QCOMPARE(combo->currentText(), QStringLiteral("Тёмно-синий"));
            QCOMPARE(told(), shown());
            combo->setFocus();
            for (Qt::Key key :
                 {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End}) {
                QTest::keyClick(combo, key);
                QCOMPARE(told(), shown());
            }
            QCOMPARE(combo->currentText(), QStringLiteral("Белый"));
        }));
        QVERIFY(!QTest::currentTestFailed());
    }

    void firstAcceptUnchangedGivesDesignFontInWindowText()
    {
        FontChooser chooser;
        QVERIFY(run(chooser, [](FontChooser &c) {
            QCOMPARE(c.findChild<QListWidget *>("FaceList")->currentItem()->text(),
                     QStringLiteral("MS Sans Serif"));
            QCOMPARE(c.findChild<QListWidget *>("StyleList")->currentRow(), 0);
            QCOMPARE(c.findChild<QLineEdit *>("SizeEdit")->text(), QStringLiteral("8"));
            QVERIFY(!c.findChild<QCheckBox *>("Underline")->isChecked());
            QVERIFY(!c.findChild<QCheckBox *>("StrikeOut")->isChecked());
        }));
        QVERIFY(!QTest::currentTestFailed());

        const QFont font = chooser.chosenFont();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
        QVERIFY(!font.underline());
        QVERIFY(!font.strikeOut());
        QCOMPARE(chooser.chosenColor(), windowText());
    }

    void colorListHoldsTheSixteenStandardColours()
    {
        FontChooser chooser;
        auto *combo = chooser.findChild<QComboBox *>("ColorList");
        QVERIFY(combo);
        const QStringList expected = {
            "#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#808080",
            "#c0c0c0", "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff"};
        QStringList listed;
        for (int i = 0; i < expected.size() && i < combo->count(); ++i) {
            listed << combo->itemData(i).value<QColor>().name();
            QVERIFY(!combo->itemText(i).isEmpty());
            QVERIFY(!combo->itemIcon(i).isNull());
        }
        QCOMPARE(listed, expected);
    }

    void editedValuesComeBackAndReopenStartsFromThem()
    {
        FontChooser chooser;
        QVERIFY(run(chooser, [](FontChooser &c) {
            clickItem(c, "FaceList", "DejaVu Sans");
            clickItem(c, "StyleList", "Полужирный курсив");
            clickItem(c, "SizeList", "14");
            toggle(c, "Underline");
            toggle(c, "StrikeOut");
            pickColor(c, "Синий");
            // The sample follows the edits.
            auto *sample = c.findChild<QLabel *>("Sample");
            QCOMPARE(sample->font().family(), QStringLiteral("DejaVu Sans"));
            QVERIFY(sample->font().underline());
            QCOMPARE(sample->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        }));
        QVERIFY(!QTest::currentTestFailed());

        const auto check = [&] {
            const QFont font = chooser.chosenFont();
            QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
            QCOMPARE(font.pixelSize(), 19); // 14 pt at 96 dpi
            QCOMPARE(font.weight(), QFont::Bold);
            QVERIFY(font.italic());
            QVERIFY(font.underline());
            QVERIFY(font.strikeOut());
            QCOMPARE(chooser.chosenColor(), QColor(0, 0, 255));
        };
        check();

        QVERIFY(run(chooser, [](FontChooser &c) {
            QCOMPARE(c.findChild<QListWidget *>("FaceList")->currentItem()->text(),
                     QStringLiteral("DejaVu Sans"));
            QCOMPARE(c.findChild<QListWidget *>("StyleList")->currentItem()->text(),
                     QStringLiteral("Полужирный курсив"));
            QCOMPARE(c.findChild<QLineEdit *>("SizeEdit")->text(), QStringLiteral("14"));
            QVERIFY(c.findChild<QCheckBox *>("Underline")->isChecked());
            QVERIFY(c.findChild<QCheckBox *>("StrikeOut")->isChecked());
            QCOMPARE(c.findChild<QComboBox *>("ColorList")->currentText(), QStringLiteral("Синий"));
        }));
        QVERIFY(!QTest::currentTestFailed());
        check();
    }

    void cancelKeepsOwnValues()
    {
        FontChooser chooser;
        QVERIFY(run(chooser, [](FontChooser &c) { clickItem(c, "StyleList", "Полужирный"); }));
        const QFont accepted = chooser.chosenFont();
        const QColor acceptedColor = chooser.chosenColor();
        QCOMPARE(accepted.weight(), QFont::Bold);

        QVERIFY(!run(
            chooser,
            [](FontChooser &c) {
                clickItem(c, "FaceList", "Liberation Sans");
                clickItem(c, "StyleList", "Курсив");
                typeSize(c, "30");
                toggle(c, "Underline");
                pickColor(c, "Красный");
            },
            Finish::Cancel));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(chooser.chosenFont(), accepted);
        QCOMPARE(chooser.chosenColor(), acceptedColor);

        // The next opening shows the kept values, not the cancelled edits.
        QVERIFY(run(chooser, [](FontChooser &c) {
            QCOMPARE(c.findChild<QListWidget *>("FaceList")->currentItem()->text(),
                     QStringLiteral("MS Sans Serif"));
            QCOMPARE(c.findChild<QListWidget *>("StyleList")->currentItem()->text(),
                     QStringLiteral("Полужирный"));
            QCOMPARE(c.findChild<QLineEdit *>("SizeEdit")->text(), QStringLiteral("8"));
            QVERIFY(!c.findChild<QCheckBox *>("Underline")->isChecked());
        }));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(chooser.chosenFont(), accepted);
    }

    void typedSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("whole points") << "12" << false << 16 << "12";
        QTest::newRow("comma decimal, Enter") << "10,5" << true << 14 << "10.5";
        QTest::newRow("point decimal") << "10.5" << false << 14 << "10.5";
        QTest::newRow("huge clamped") << "100000" << false << 533 << "400";
        QTest::newRow("huge clamped, Enter") << "99999999" << true << 533 << "400";
        QTest::newRow("zero clamped") << "0" << false << 1 << "1";
        QTest::newRow("negative clamped") << "-5" << false << 1 << "1";
        QTest::newRow("not a number ignored") << "abc" << false << 11 << "8";
        QTest::newRow("empty ignored") << "" << true << 11 << "8";
    }

    void typedSize()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(int, pixels);
        QFETCH(QString, shownAfter);

        FontChooser chooser;
        QVERIFY(run(
            chooser, [&](FontChooser &c) { typeSize(c, typed); },
            enter ? Finish::Enter : Finish::Ok));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(chooser.chosenFont().pixelSize(), pixels);

        QString shown;
        QVERIFY(run(chooser,
                    [&](FontChooser &c) { shown = c.findChild<QLineEdit *>("SizeEdit")->text(); }));
        QCOMPARE(shown, shownAfter);
        QCOMPARE(chooser.chosenFont().pixelSize(), pixels);
    }

    void givenValuesAreKept()
    {
        FontChooser chooser;
        chooser.setChosenFont(QFont(QStringLiteral("DejaVu Sans"), 12)); // in points
        chooser.setChosenColor(QColor(0x12, 0x34, 0x56));                // not a standard one
        QCOMPARE(chooser.chosenFont().pixelSize(), 16);

        QString sizeShown, colorShown;
        QVERIFY(run(chooser, [&](FontChooser &c) {
            sizeShown = c.findChild<QLineEdit *>("SizeEdit")->text();
            colorShown = c.findChild<QComboBox *>("ColorList")->currentText();
        }));
        QCOMPARE(sizeShown, QStringLiteral("12"));
        QVERIFY(!colorShown.isEmpty());
        QCOMPARE(chooser.chosenFont().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(chooser.chosenFont().pixelSize(), 16);
        QCOMPARE(chooser.chosenColor(), QColor(0x12, 0x34, 0x56));

        QVERIFY(run(chooser, [](FontChooser &c) { pickColor(c, "Зелёный"); }));
        QCOMPARE(chooser.chosenColor(), QColor(0, 0x80, 0));
    }
};

QTEST_MAIN(TestFontChooser)
#include "test_fontchooser.moc"
