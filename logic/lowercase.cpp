#include "logic/lowertable.h"

#include <QChar>

char16_t LowerCase::of(char16_t unit)
{
    if (QChar::isSurrogate(unit))
        return unit;
    const char32_t lower = QChar::toLower(char32_t(unit));
    return QChar::requiresSurrogates(lower) ? unit : char16_t(lower);
}
