#include "documents/documents.h"

#include "documents/pagetexts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Documents {

QStringList lines(TReaderPage page)
{
    // Each line refers to the compiled-in text rather than a copy of it: the
    // views' start-up reads every line of every page once.
    Q_ASSERT(page >= 0 && page < std::size(PageTexts::fullText));
    const std::u16string_view text = PageTexts::fullText[page];
    QStringList result;
    result.reserve(std::count(text.begin(), text.end(), u'\n'));
    std::size_t start = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == u'\n' && text[i - 1] == u'\r') {
            result.append(QString::fromRawData(reinterpret_cast<const QChar *>(text.data() + start),
                                               qsizetype(i - 1 - start)));
            start = i + 1;
        }
    }
    return result;
}

QString fullText(TReaderPage page)
{
    Q_ASSERT(page >= 0 && page < std::size(PageTexts::fullText));
    // The compiled-in text itself: no copy and no decoding at start-up.
    const std::u16string_view text = PageTexts::fullText[page];
    return QString::fromRawData(reinterpret_cast<const QChar *>(text.data()),
                                qsizetype(text.size()));
}

} // namespace Documents
