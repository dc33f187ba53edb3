#pragma once

#include "documents/readerpage.h"

#include <iterator>
#include <string_view>

// The full texts of the pages (lines each followed by CR LF), generated at build
// time into the build tree. Constant data, so handing them out costs nothing.
namespace PageTexts {

extern const std::u16string_view fullText[std::size(AllReaderPages)];

} // namespace PageTexts
