#include "widgets/textview.h"

#include "platform/windowsystem.h"
#include "widgets/accessiblerole.h"
#include "widgets/announce.h"
#include "widgets/firstframe.h"

#include <QAccessible>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <numeric>

namespace {
constexpr int kBreak = 2; // CR LF in the full text; Qt's block separator counts one
}

TextView::TextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // After setReadOnly, which resets them: keep a caret the keyboard can move.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    QAccessible::installActivationObserver(this);
}

TextView::~TextView()
{
    QAccessible::removeActivationObserver(this);
}

void TextView::setLines(const QStringList &lines)
{
    const qsizetype chars =
        std::accumulate(lines.cbegin(), lines.cend(), qsizetype(0),
                        [](qsizetype sum, const QString &line) { return sum + line.size(); });
    QString text;
    text.reserve(chars + kBreak * lines.size());
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    setFullText(text);
}

void TextView::setFullText(const QString &fullText)
{
    m_text = fullText;
    if (!m_text.isEmpty() && !m_text.endsWith(QLatin1String("\r\n")))
        m_text += QLatin1String("\r\n");
    m_lineStarts.clear();
    m_lineStartsPending = true;
    // Filling Qt's document costs about as much per line as laying it out; a
    // hidden page waits until it is needed. A document that holds earlier
    // lines never goes on showing them.
    m_documentPending = true;
    if (isVisible() || !document()->isEmpty())
        fillDocument();
    else if (QAccessible::isActive())
        fillForAssistiveTechnology();
}

void TextView::findLineStarts() const
{
    if (!m_lineStartsPending)
        return;
    m_lineStartsPending = false;
    m_lineStarts.clear();
    const QStringView text(m_text);
    for (qsizetype start = 0; start < text.size();) {
        m_lineStarts.push_back(int(start));
        const qsizetype end = text.indexOf(QLatin1String("\r\n"), start);
        if (end < 0)
            break; // not so: setFullText ends the text with CR LF
        start = end + kBreak;
    }
}

void TextView::fillDocument() const
{
    if (!m_documentPending)
        return;
    m_documentPending = false;
    // Qt's document takes CR LF for a line break as it takes LF; the last one
    // is left out, since the document's last block needs none. The text is
    // only read, not copied, before the document takes it.
    const qsizetype length = std::max<qsizetype>(m_text.size() - kBreak, 0);
    // Widgets are never const objects; only the document's filling is deferred.
    const_cast<TextView *>(this)->setPlainText(QString::fromRawData(m_text.constData(), length));
}

QString TextView::filledPlainText() const
{
    fillDocument();
    return toPlainText();
}

QTextCursor TextView::filledTextCursor() const
{
    fillDocument();
    return textCursor();
}

QTextDocument *TextView::filledDocument() const
{
    fillDocument();
    return document();
}

void TextView::showEvent(QShowEvent *event)
{
    fillDocument();
    QPlainTextEdit::showEvent(event);
}

void TextView::focusInEvent(QFocusEvent *event)
{
    fillDocument();
    QPlainTextEdit::focusInEvent(event);
}

void TextView::accessibilityActiveChanged(bool active)
{
    if (active)
        fillForAssistiveTechnology();
}

void TextView::fillForAssistiveTechnology()
{
    // Filling a hidden page costs more than the rest of the window's start-up,
    // and a screen reader switched on with the program meets the window only
    // once it is on the screen: while its first frame is on the way, that
    // frame goes first. Whatever needs the document sooner fills it then.
    QWidget *const top = window();
    if (top->isVisible() && !firstFrameShown(top)) {
        afterFirstFrame(top, this, [this] { fillDocument(); });
        return;
    }
    fillDocument();
}

int TextView::toQtPosition(int offset) const
{
    findLineStarts();
    if (m_lineStarts.empty())
        return 0;
    const int clamped = std::clamp(offset, 0, int(m_text.size()));
    // The last line starting at or before the offset.
    const auto next = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), clamped);
    const int line = int(next - m_lineStarts.cbegin()) - 1;
    const int lineStart = m_lineStarts[line];
    const int lineEnd = (next == m_lineStarts.cend() ? int(m_text.size()) : *next) - kBreak;
    // Inside CR LF (or past the last one) means the end of the line.
    return lineStart - line + std::min(clamped, lineEnd) - lineStart;
}

int TextView::toOffset(int qtPosition) const
{
    findLineStarts();
    if (m_lineStarts.empty())
        return 0;
    const int documentEnd = int(m_text.size()) - int(m_lineStarts.size()) - 1;
    const int p = std::clamp(qtPosition, 0, documentEnd);
    if (p == documentEnd)
        return int(m_text.size());
    // Line i starts at Qt position m_lineStarts[i] - i, which rises with i.
    int lo = 0;
    int hi = int(m_lineStarts.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (m_lineStarts[mid] - mid <= p)
            lo = mid;
        else
            hi = mid - 1;
    }
    return p + lo;
}

int TextView::selStart() const
{
    return toOffset(filledTextCursor().selectionStart());
}

int TextView::selLength() const
{
    const QTextCursor cursor = filledTextCursor();
    return toOffset(cursor.selectionEnd()) - toOffset(cursor.selectionStart());
}

QString TextView::selText() const
{
    const QTextCursor cursor = filledTextCursor();
    const int start = toOffset(cursor.selectionStart());
    return m_text.mid(start, toOffset(cursor.selectionEnd()) - start);
}

void TextView::setSelection(int start, int length)
{
    const int textLength = int(m_text.size());
    const int from = std::clamp(start, 0, textLength);
    const int to = std::clamp(qint64(from) + std::max(length, 0), qint64(from), qint64(textLength));
    QTextCursor cursor = filledTextCursor();
    cursor.setPosition(toQtPosition(from));
    cursor.setPosition(toQtPosition(int(to)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextView::setSelectionClearOf(int start, int length, QWidget *cover)
{
    setSelection(start, length);
    if (!cover || !cover->isVisible() || cover == window() || Platform::onWayland())
        return;
    const QRect frame = cover->frameGeometry();
    const QRect covered =
        QRect(viewport()->mapFromGlobal(frame.topLeft()), frame.size()) & viewport()->rect();
    if (!selectionRect().intersects(covered))
        return;
    QScrollBar *bar = verticalScrollBar();
    // Above the cover or below it, whichever is nearer; above on a tie, where
    // the reader's eye goes on down to the next match.
    const int up = linesToClear(covered, +1);
    const int down = linesToClear(covered, -1);
    if (up > 0 && (down < 0 || up <= down)) {
        bar->setValue(bar->value() + up);
        return;
    }
    if (down > 0) {
        bar->setValue(bar->value() - down);
        return;
    }
    // Near the end of the text only scrolling past its end clears the cover.
    if (centerOnScroll())
        return;
    setCenterOnScroll(true);
    const int pastEnd = linesToClear(covered, +1);
    if (pastEnd < 0) {
        setCenterOnScroll(false);
        ensureCursorVisible();
        return;
    }
    bar->setValue(bar->value() + pastEnd);
    m_pastEndFor = cover;
    cover->installEventFilter(this);
}

QRect TextView::selectionRect() const
{
    const QTextCursor selection = textCursor();
    QTextCursor first = selection;
    first.setPosition(selection.selectionStart());
    QTextCursor last = selection;
    last.setPosition(selection.selectionEnd());
    const QRect from = cursorRect(first);
    const QRect to = cursorRect(last);
    if (from.top() == to.top())
        return from | to;
    return QRect(QPoint(0, from.top()), QPoint(viewport()->width() - 1, to.bottom()));
}

int TextView::linesToClear(const QRect &covered, int step)
{
    QScrollBar *bar = verticalScrollBar();
    const int start = bar->value();
    const QRect inside = viewport()->rect();
    for (int value = start + step; value >= bar->minimum() && value <= bar->maximum();
         value += step) {
        bar->setValue(value);
        const QRect selection = selectionRect();
        if (!inside.contains(selection))
            break;
        if (!selection.intersects(covered)) {
            bar->setValue(start);
            return (value - start) * step;
        }
    }
    bar->setValue(start);
    return -1;
}

bool TextView::eventFilter(QObject *watched, QEvent *event)
{
    // The window the view scrolled past the end for has closed: the text's
    // end goes back to the view's bottom.
    if (watched == m_pastEndFor && event->type() == QEvent::Hide) {
        watched->removeEventFilter(this);
        m_pastEndFor = nullptr;
        setCenterOnScroll(false);
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

QString TextView::selectionLine() const
{
    findLineStarts();
    if (m_lineStarts.empty())
        return {};
    const auto next = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), selStart());
    const int lineStart = *std::prev(next);
    const int lineEnd = (next == m_lineStarts.cend() ? int(m_text.size()) : *next) - kBreak;
    return m_text.mid(lineStart, lineEnd - lineStart).trimmed();
}

void TextView::announceSelectionLine()
{
    announce(this, selectionLine());
}

void TextView::setCaret(int offset)
{
    QTextCursor cursor = filledTextCursor();
    cursor.setPosition(toQtPosition(offset));
    // setTextCursor scrolls to the caret; put the view back where it was.
    const int scrolled = verticalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(scrolled);
}
