/*
 * Checks that TextView keeps two forms of one text in step: a full text in which CR LF ends each
 * line, the last included, and Qt's document, where a single separator stands between lines. Tests
 * put in lines or a full text, set a caret or selection in full-text offsets, and compare what
 * comes back with the cursor position in Qt's document. Later tests check when a hidden view must
 * have its lines in that document, and what a screen reader is given. Accessibility activation and
 * the clipboard are shared by the whole process, so the tests that use them set or reset them
 * themselves.
 */
#include "tests/gui/failonwarning.h"
#include "widgets/textview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TestTextView : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and again before each data row.
    void init() { failOnAnyWarning(); }

    void fullTextEndsEveryLineWithCrLf();
    void fullTextFillsAsLinesDo_data();
    void fullTextFillsAsLinesDo();
    void offsets_data();
    void offsets();
    void selectionAcrossLineBreaks_data();
    void selectionAcrossLineBreaks();
    void emptyView();
    void readOnlyButCaretMoves();
    void copyPutsSelectionOnClipboard();
    void setSelectionScrollsFarMatchIntoView();
    void setCaretDoesNotScroll();
    void qtDocumentHoldsTheLinesWhenNeeded_data();
    void qtDocumentHoldsTheLinesWhenNeeded();
    void assistiveTechnologyReadsAHiddenView();
    void assistiveTechnologyWaitsForTheFirstFrame();
    void announcesTheSelectionsLine_data();
    void announcesTheSelectionsLine();

private:
    static QStringList sample();
};

// "NEW", an empty line, a Cyrillic line, a last line: offsets 0, 5, 7, 15.
QStringList TestTextView::sample()
{
    return {QStringLiteral("NEW"), QString(), QStringLiteral("Ёжик в"), QStringLiteral("туман")};
}

void TestTextView::fullTextEndsEveryLineWithCrLf()
{
    TextView view;
    view.setLines(sample());
    // The two forms differ in length: 14 characters plus four CR LF pairs make 22, while the
    // document has 14 plus three separators, 17.
    QCOMPARE(view.text(), QStringLiteral("NEW\r\n\r\nЁжик в\r\nтуман\r\n"));
    QCOMPARE(view.filledPlainText(), QStringLiteral("NEW\n\nЁжик в\nтуман"));
    QVERIFY(view.isReadOnly());
}

void TestTextView::fullTextFillsAsLinesDo_data()
{
    QTest::addColumn<QString>("fullText");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("sample") << QStringLiteral("NEW\r\n\r\nЁжик в\r\nтуман\r\n") << sample();
    // The last CR LF ends the empty line and does not begin a third one.
    QTest::newRow("ends with an empty line")
        << QStringLiteral("ab\r\n\r\n") << QStringList{QStringLiteral("ab"), QString()};
    // The view filled from lines gives "ab\r\ncd\r\n", so the missing break must be added to the
    // full text to match it.
    QTest::newRow("last line break missing")
        << QStringLiteral("ab\r\ncd") << QStringList{QStringLiteral("ab"), QStringLiteral("cd")};
    QTest::newRow("a lone CR stays in its line")
        << QStringLiteral("a\rb\r\n") << QStringList{QStringLiteral("a\rb")};
    QTest::newRow("empty") << QString() << QStringList{};
}

// A view filled from its full text is the view filled from its lines: the
// same text, document and offsets; and a compiled-in text is kept, not copied.
void TestTextView::fullTextFillsAsLinesDo()
{
    QFETCH(QString, fullText);
    QFETCH(QStringList, lines);
    // fromRawData wraps the characters without copying them, so fullText must outlive the views.
    // It does: it is declared before them and therefore destroyed after them.
    const QString shared = QString::fromRawData(fullText.constData(), fullText.size());
    TextView fromText;
    fromText.setFullText(shared);
    TextView fromLines;
    fromLines.setLines(lines);

    QCOMPARE(fromText.text(), fromLines.text());
    // Equal pointers prove that the buffer was kept. Text without a final CR LF is left out, since
    // a break has to be added to it and the result cannot be the same buffer; so is the empty
    // text.
    if (fullText.endsWith(QLatin1String("\r\n")))
        QCOMPARE(fromText.text().constData(), fullText.constData());
    // One step beyond either end takes in the clamping as well. This runs before the test first
    // asks either view for its filled document.
    for (int offset = -1; offset <= int(fromLines.text().size()) + 1; ++offset)
        QCOMPARE(fromText.toQtPosition(offset), fromLines.toQtPosition(offset));
    // The loop includes the position after the last character, where a cursor can stand too.
    const int positions = int(fromLines.filledPlainText().size());
    for (int position = 0; position <= positions; ++position)
        QCOMPARE(fromText.toOffset(position), fromLines.toOffset(position));
    QCOMPARE(fromText.filledPlainText(), fromLines.filledPlainText());
    QCOMPARE(fromText.filledDocument()->blockCount(), fromLines.filledDocument()->blockCount());
}

void TestTextView::offsets_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("qtPosition");
    // The offset read back from qtPosition. It differs from the offset put in wherever several
    // offsets share one document position.
    QTest::addColumn<int>("readBack");

    // Full text length 22; Qt document "NEW\n\nЁжик в\nтуман", 17 positions + end.
    const QStringList s = sample();
    QTest::newRow("start") << s << 0 << 0 << 0;
    QTest::newRow("inside first line") << s << 2 << 2 << 2;
    QTest::newRow("before CR") << s << 3 << 3 << 3;
    // The document has one separator for CR and LF together, so offset 4 has no position of its
    // own and falls back to the line end, 3.
    QTest::newRow("between CR and LF maps to line end") << s << 4 << 3 << 3;
    QTest::newRow("empty line") << s << 5 << 4 << 5;
    QTest::newRow("empty line's LF") << s << 6 << 4 << 5;
    // Each line break before an offset costs one position: two breaks come before offset 7, so it
    // becomes 5, and three before 15 make it 12.
    QTest::newRow("first Cyrillic entry at 7") << s << 7 << 5 << 7;
    QTest::newRow("inside Cyrillic line") << s << 10 << 8 << 10;
    QTest::newRow("last line start") << s << 15 << 12 << 15;
    QTest::newRow("last line inside") << s << 17 << 14 << 17;
    // Offsets 20, 21 and 22 all land on position 17, as the document has no separator after its
    // last line. Reading 17 back gives the full length, 22.
    QTest::newRow("last line end reads as L") << s << 20 << 17 << 22;
    QTest::newRow("final LF reads as L") << s << 21 << 17 << 22;
    QTest::newRow("text end") << s << 22 << 17 << 22;
    QTest::newRow("beyond the text clamps") << s << 99 << 17 << 22;
    QTest::newRow("negative clamps") << s << -3 << 0 << 0;

    // The laws page ends with an empty line: two line breaks at the end.
    const QStringList trailing{QStringLiteral("ab"), QString()};
    // The full text is "ab\r\n\r\n", length 6, and the document "ab\n". Offset 4 becomes position
    // 3, which is the document's end and so reads back as 6, not 4.
    QTest::newRow("trailing empty line start") << trailing << 4 << 3 << 6;
    QTest::newRow("before trailing empty line") << trailing << 2 << 2 << 2;
    QTest::newRow("one line") << QStringList{QStringLiteral("xyz")} << 1 << 1 << 1;
}

void TestTextView::offsets()
{
    QFETCH(QStringList, lines);
    QFETCH(int, offset);
    QFETCH(int, qtPosition);
    QFETCH(int, readBack);

    TextView view;
    view.setLines(lines);
    // The conversion is checked by itself first, then through the caret, so a failure shows which
    // of the two is wrong.
    QCOMPARE(view.toQtPosition(offset), qtPosition);
    view.setCaret(offset);
    QCOMPARE(view.filledTextCursor().position(), qtPosition);
    QCOMPARE(view.filledTextCursor().hasSelection(), false);
    QCOMPARE(view.selStart(), readBack);
    QCOMPARE(view.selLength(), 0);
    QCOMPARE(view.toOffset(qtPosition), readBack);
}

void TestTextView::selectionAcrossLineBreaks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("selText");

    QTest::newRow("within a Cyrillic line") << 8 << 3 << 8 << 3 << QStringLiteral("жик");
    // Six characters of the full text, offsets 2 to 8, are only four in the document, positions 2
    // to 6. The selected text must still come back with CR LF.
    QTest::newRow("across two breaks") << 2 << 6 << 2 << 6 << QStringLiteral("W\r\n\r\nЁ");
    // The end, 7 + 7 = 14, lies between CR and LF and falls back to 13, which leaves a length of
    // 6.
    QTest::newRow("ending between CR and LF") << 7 << 7 << 7 << 6 << QStringLiteral("Ёжик в");
    // The end, 17 + 3 = 20, is the document's end and reads as 22, so the length grows to 5 and
    // the final CR LF joins the selected text.
    QTest::newRow("match ending the last line reaches L")
        << 17 << 3 << 17 << 5 << QStringLiteral("ман\r\n");
    QTest::newRow("length past the end clamps")
        << 15 << 100 << 15 << 7 << QStringLiteral("туман\r\n");
    // A negative length does not select backwards: the caret stands at the start offset.
    QTest::newRow("negative length is a caret") << 9 << -4 << 9 << 0 << QString();
}

void TestTextView::selectionAcrossLineBreaks()
{
    QFETCH(int, start);
    QFETCH(int, length);

    TextView view;
    view.setLines(sample());
    view.setSelection(start, length);
    // QTEST compares with the named column of the current row, so these three need no QFETCH.
    QTEST(view.selStart(), "selStart");
    QTEST(view.selLength(), "selLength");
    QTEST(view.selText(), "selText");
}

void TestTextView::emptyView()
{
    TextView view;
    // No lines at all give an empty text, without even one CR LF, and start and length both clamp
    // to 0.
    view.setLines({});
    QCOMPARE(view.text(), QString());
    view.setSelection(3, 4);
    QCOMPARE(view.selStart(), 0);
    QCOMPARE(view.selLength(), 0);
    QCOMPARE(view.selText(), QString());
}

void TestTextView::readOnlyButCaretMoves()
{
    TextView view;
    view.setLines(sample());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    view.setCaret(7);

    // Typing, Delete and Backspace must change neither form of the text nor move the caret.
    QTest::keyClicks(&view, QStringLiteral("xyz"));
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QCOMPARE(view.text(), QStringLiteral("NEW\r\n\r\nЁжик в\r\nтуман\r\n"));
    QCOMPARE(view.filledPlainText(), QStringLiteral("NEW\n\nЁжик в\nтуман"));
    QCOMPARE(view.selStart(), 7);

    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(view.selStart(), 8);
    QTest::keyClick(&view, Qt::Key_End);
    // The line starts at 7 and has six characters, so its end is 13.
    QCOMPARE(view.selStart(), 13);
    QTest::keyClick(&view, Qt::Key_Right); // over the line break
    // One key press moves one document position, 11 to 12, but two offsets, 13 to 15, because CR
    // LF counts as two.
    QCOMPARE(view.selStart(), 15);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    // The anchor stays at 15 and the cursor goes back to 13; selStart gives the lower end,
    // whichever way the selection was made.
    QCOMPARE(view.selStart(), 13);
    QCOMPARE(view.selText(), QStringLiteral("\r\n"));
}

void TestTextView::copyPutsSelectionOnClipboard()
{
    TextView view;
    view.setLines(sample());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    // Emptied first, so that text left from before cannot pass for the copied one.
    QApplication::clipboard()->clear();
    view.setSelection(2, 9);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // Nine characters of the full text are selected, with CR LF twice, but the clipboard gets
    // plain LF breaks.
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("W\n\nЁжик"));
}

void TestTextView::setSelectionScrollsFarMatchIntoView()
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("Строка номер %1").arg(i);
    TextView view;
    view.resize(407, 241);
    view.setLines(lines);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The view starts at the top, so any scrolling found later comes from setSelection.
    QCOMPARE(view.verticalScrollBar()->value(), 0);

    const int far = int(view.text().indexOf(QStringLiteral("номер 1500")));
    view.setSelection(far, 10);
    QCOMPARE(view.selText(), QStringLiteral("номер 1500"));
    QVERIFY(view.verticalScrollBar()->value() > 0);
    // cursorRect is in viewport coordinates, so this shows that the match's end is really in
    // sight, not merely that the view has moved.
    QVERIFY(view.viewport()->rect().contains(view.cursorRect()));
    QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestTextView::setCaretDoesNotScroll()
{
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("line %1").arg(i);
    TextView view;
    view.resize(300, 200);
    view.setLines(lines);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The caret goes to the far end of the text, yet the view stays at the top, unlike with
    // setSelection.
    view.setCaret(int(view.text().size()));
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QCOMPARE(view.selStart(), int(view.text().size()));
}

// Qt's own document, as painting, the keyboard and assistive technology read it
// (not through TextView's filled* calls).
static QString qtDocumentText(const TextView &view)
{
    // Reading the document directly matters: a filled* call could put the lines in itself and hide
    // that they were not there.
    return view.document()->toPlainText();
}

void TestTextView::qtDocumentHoldsTheLinesWhenNeeded_data()
{
    QTest::addColumn<QString>("need");
    for (const char *need : {"show", "focus", "selection", "caret", "cursor", "plain text"})
        QTest::newRow(need) << QString(need);
}

// A hidden view may leave its lines out of Qt's document, but whatever comes
// first, the document then holds exactly the lines, the latest ones set.
void TestTextView::qtDocumentHoldsTheLinesWhenNeeded()
{
    QFETCH(QString, need);
    QWidget window;
    auto *view = new TextView(&window);
    view->setLines({QStringLiteral("старое")});
    // The second call replaces the first, so the older line must not turn up in the document.
    view->setLines(sample());
    window.show();
    view->hide();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    if (need == "show") {
        view->show();
    } else if (need == "focus") {
        view->show();
        // Shown first, because a hidden widget does not take the keyboard focus at once.
        view->setFocus();
    } else if (need == "selection") {
        view->setSelection(7, 4);
        QCOMPARE(view->selText(), QStringLiteral("Ёжик"));
    } else if (need == "caret") {
        view->setCaret(15);
        QCOMPARE(view->selStart(), 15);
    } else if (need == "cursor") {
        QCOMPARE(view->filledTextCursor().document()->toPlainText(),
                 QStringLiteral("NEW\n\nЁжик в\nтуман"));
    } else {
        QCOMPARE(view->filledPlainText(), QStringLiteral("NEW\n\nЁжик в\nтуман"));
    }
    QCOMPARE(qtDocumentText(*view), QStringLiteral("NEW\n\nЁжик в\nтуман"));
    QCOMPARE(view->text(), QStringLiteral("NEW\r\n\r\nЁжик в\r\nтуман\r\n"));

    // Set again once filled: the document follows at once.
    view->setLines({QStringLiteral("другое")});
    QCOMPARE(qtDocumentText(*view), QStringLiteral("другое"));
}

void TestTextView::assistiveTechnologyReadsAHiddenView()
{
    TextView view;
    view.setLines(sample());
    // What the platform's accessibility bridge does when a screen reader starts.
    QAccessible::setActive(true);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(iface && iface->textInterface());
    QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
             QStringLiteral("NEW\n\nЁжик в\nтуман"));
    // Activation holds for the whole process, so it is switched off again for the tests that
    // follow.
    QAccessible::setActive(false);
}

// A screen reader switched on while the window's first frame is on its way
// (as at start) gets a hidden view's text right after that frame, not before.
void TestTextView::assistiveTechnologyWaitsForTheFirstFrame()
{
    QWidget window;
    auto *hidden = new TextView(&window);
    hidden->hide();
    hidden->setLines(sample());
    window.resize(200, 100);
    // A starting value that no document here has, so that a window never painted is told apart
    // from one painted while the document was empty.
    QString atFirstPaint = QStringLiteral("not painted");
    struct PaintSpy : QObject
    {
        std::function<void()> onPaint;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The callback is taken out before it is called, so only the first paint is recorded
            // and later ones cannot overwrite it.
            if (event->type() == QEvent::Paint && onPaint)
                std::exchange(onPaint, nullptr)();
            return false;
        }
    } spy;
    spy.onPaint = [&] { atFirstPaint = qtDocumentText(*hidden); };
    window.installEventFilter(&spy);
    window.show();
    QAccessible::setActive(true);
    // Nothing has run the event loop since show(), so the first frame is still to come and the
    // document must still be empty.
    QCOMPARE(qtDocumentText(*hidden), QString());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(qtDocumentText(*hidden), QStringLiteral("NEW\n\nЁжик в\nтуман"));
    QCOMPARE(atFirstPaint, QString());

    // Set again with the window up, the lines go in at once.
    hidden->setLines({QStringLiteral("другое")});
    QCOMPARE(qtDocumentText(*hidden), QStringLiteral("другое"));
    QAccessible::setActive(false);
}

void TestTextView::announcesTheSelectionsLine_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("line");
    // "Первая строка" CR LF, CR LF, "  вторая с отступом  " CR LF, "последняя" CR LF.
    const QString first = QStringLiteral("Первая строка");
    // The lines start at offsets 0, 15, 17 and 40. The third has two blanks at each end, so its
    // first word starts at 19.
    QTest::newRow("inside the first line") << 7 << 6 << first;
    QTest::newRow("at a line's start") << 0 << 6 << first;
    QTest::newRow("across line breaks: the line it starts in") << 7 << 20 << first;
    QTest::newRow("an indented line, without its blanks")
        << 19 << 6 << QStringLiteral("вторая с отступом");
    QTest::newRow("the last line") << 40 << 4 << QStringLiteral("последняя");
    // An empty line gives nothing to announce.
    QTest::newRow("a caret on an empty line") << 15 << 0 << QString();
}

// After a find a screen reader hears the line the match stands in, whatever
// has the keyboard. (Qt 6.8 sends an announcement, which only an active
// screen reader receives: the end-to-end test with Orca hears it.)
void TestTextView::announcesTheSelectionsLine()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, line);
    QWidget window;
    auto *view = new TextView(&window);
    view->setLines({QStringLiteral("Первая строка"), QString(),
                    QStringLiteral("  вторая с отступом  "), QStringLiteral("последняя")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view->setSelection(start, length);
    QCOMPARE(view->selectionLine(), line);
    view->announceSelectionLine();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // A notification that shows with the line for its name, each time anew,
    // and hides at once, so that the window shown again does not repeat it.
    auto *notification = window.findChild<QWidget *>(QStringLiteral("Announcement"));
    // For an empty line the notification widget must not even be created.
    if (line.isEmpty()) {
        QVERIFY(!notification);
        return;
    }
    QVERIFY(notification);
    QCOMPARE(notification->accessibleName(), line);
    QVERIFY(!notification->isVisible());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(notification);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Notification);
    // The notification hides again before the call returns, so its visibility cannot show that it
    // appeared; Show events are counted instead.
    int shows = 0;
    struct ShowSpy : QObject
    {
        int *shows;
        bool eventFilter(QObject *, QEvent *event) override
        {
            *shows += event->type() == QEvent::Show;
            return false;
        }
    } spy;
    spy.shows = &shows;
    // Installed after the first announcement, so only the second is counted. It has the same line
    // and must still show once more.
    notification->installEventFilter(&spy);
    view->announceSelectionLine();
    QCOMPARE(shows, 1);
    QVERIFY(!notification->isVisible());
#endif
}

// Makes a main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestTextView)
#include "test_textview.moc"
