#pragma once
// Culture-aware upper-casing through ICU (Turkish i → İ, German ß → SS). Rich-text tags such as
// <color=#ff0000> are kept as written, since the label parser reads them in lower case.
#include <string>
#include <string_view>

namespace tv {

std::string ToUpper(std::string_view text, std::string_view culture);

}  // namespace tv
