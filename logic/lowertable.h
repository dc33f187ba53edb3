#pragma once

#include <array>

// The lower case of every UTF-16 unit, as lowerCaseInPlace maps it
// (logic/findstep.h): generated at build time by logic/lowertablegen.cpp from
// Qt's own case data, so that nothing builds it at run time. Surrogates, and
// units whose lower case would take two, map to themselves.
namespace LowerCase {

extern const std::array<char16_t, 0x10000> table;

// The mapping itself, for the generator and the tests.
char16_t of(char16_t unit);

} // namespace LowerCase
