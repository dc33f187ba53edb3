#include "documents/documents.h"

#include "documents/pagetexts.h"

using namespace Qt::StringLiterals;

namespace Documents {

QStringList lines(TReaderPage page)
{
    QStringList result = fullText(page).split(u"\r\n"_s);
    result.removeLast(); // after the last line's break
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
