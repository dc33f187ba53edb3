#pragma once

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <vector>

// A read-only text view that speaks in offsets into its full text, where each
// line ends with CR LF (two characters). Qt's document holds the lines joined
// by single separators, so an offset maps to a Qt position by subtracting the
// line breaks before it. The last line's CR LF has no counterpart in the
// document: offsets L-2..L all map to its end, which reads back as L.
//
// Qt's document is filled when first needed (shown, focused, its cursor or
// text asked for, assistive technology switched on), not at setLines: a page
// nobody has looked at yet costs only its own copy of the text.
class TextView : public QPlainTextEdit, private QAccessible::ActivationObserver
{
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    // Fills the view; it keeps its own copy of the full text.
    void setLines(const QStringList &lines);
    // The same from the full text, each line followed by CR LF (a missing
    // last CR LF is added). Qt's strings are shared, so a compiled-in text is
    // kept as it is, not copied, and split into lines only when first needed.
    void setFullText(const QString &fullText);

    // The full text, CR LF included.
    QString text() const { return m_text; }

    int selStart() const;
    int selLength() const;
    QString selText() const;

    // Selects [start, start + length), clamped into the text, and scrolls the
    // caret (at the end of the selection) into sight.
    void setSelection(int start, int length);
    // The same, then, where `cover` (another window of the program, over the
    // view: its frame as the window manager draws it) hides part of the
    // selection, scrolls by the fewest lines that bring the whole selection
    // into the view's part above or below it. The text's last lines scroll past
    // the text's end for it, which lasts until `cover` closes. On Wayland a
    // program cannot learn where its windows are: there it does what
    // setSelection does.
    void setSelectionClearOf(int start, int length, QWidget *cover);
    // The whole line the selection starts in, without the blanks around it.
    QString selectionLine() const;
    // Tells assistive technology that line, as a screen reader reads a line
    // the caret moves to. A screen reader reads a selection that no key it
    // knows of made as the selected words alone, or not at all: after a find,
    // the reader hears the match in its context.
    void announceSelectionLine();
    // Collapses the selection to a caret at offset, clamped into the text.
    // Leaves the scroll position alone: a failed search must not jump away.
    void setCaret(int offset);

    // Conversions between full-text offsets and Qt cursor positions.
    int toQtPosition(int offset) const;
    int toOffset(int qtPosition) const;

    // Qt's own views of the text, with the document filled first. Named apart
    // from QPlainTextEdit's, which are not virtual: called through a base
    // pointer, those give the document as it stands, maybe not yet filled.
    QString filledPlainText() const;
    QTextCursor filledTextCursor() const;
    QTextDocument *filledDocument() const;

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    // Fills the document for assistive technology, which reads it itself,
    // hidden pages included; held back while the window's first frame is on
    // its way (see the .cpp).
    void fillForAssistiveTechnology();
    // Puts the text into Qt's document if it is not there yet.
    void fillDocument() const;
    // Finds where the lines of m_text start, if not done yet.
    void findLineStarts() const;
    // The selection's rectangle in the viewport: from its first character to
    // its last, the viewport's whole width when it spans lines.
    QRect selectionRect() const;
    // How many lines the view must scroll in the direction `step` (+1: the
    // text moves up) until the selection lies inside the viewport clear of
    // `covered`; -1 when it would leave the viewport first or the scroll range
    // ends. Tries each line and puts the view back.
    int linesToClear(const QRect &covered, int step);

    QString m_text;
    // Offset of each line's start in m_text, ascending; empty without lines.
    // Found when first needed.
    mutable std::vector<int> m_lineStarts;
    mutable bool m_lineStartsPending = false;
    // The lines are in m_text but not yet in Qt's document.
    mutable bool m_documentPending = false;
    // The window for which the view scrolls past the text's end, while it is open.
    QPointer<QWidget> m_pastEndFor;
};
