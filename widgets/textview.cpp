#include "widgets/textview.h"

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
    m_text.clear();
    m_text.reserve(chars + kBreak * lines.size());
    m_lineStarts.clear();
    m_lineStarts.reserve(lines.size());
    for (const QString &line : lines) {
        m_lineStarts.push_back(int(m_text.size()));
        m_text += line;
        m_text += QLatin1String("\r\n");
    }
    // Filling Qt's document costs about as much per line as laying it out; a
    // hidden page waits until it is needed. Assistive technology reads the
    // document itself, so while it is on every view is filled at once, and a
    // document that holds earlier lines never goes on showing them.
    m_documentPending = true;
    if (isVisible() || QAccessible::isActive() || !document()->isEmpty())
        fillDocument();
}

void TextView::fillDocument() const
{
    if (!m_documentPending)
        return;
    m_documentPending = false;
    // The lines joined by single line breaks, as Qt's document holds them.
    QString plain;
    plain.reserve(m_text.size() - qsizetype(m_lineStarts.size()));
    for (size_t i = 0; i < m_lineStarts.size(); ++i) {
        const int end = (i + 1 < m_lineStarts.size() ? m_lineStarts[i + 1] : int(m_text.size()));
        if (i > 0)
            plain += QLatin1Char('\n');
        plain += QStringView(m_text).sliced(m_lineStarts[i], end - kBreak - m_lineStarts[i]);
    }
    // Widgets are never const objects; only the document's filling is deferred.
    const_cast<TextView *>(this)->setPlainText(plain);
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
        fillDocument();
}

int TextView::toQtPosition(int offset) const
{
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

void TextView::setCaret(int offset)
{
    QTextCursor cursor = filledTextCursor();
    cursor.setPosition(toQtPosition(offset));
    // setTextCursor scrolls to the caret; put the view back where it was.
    const int scrolled = verticalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(scrolled);
}
