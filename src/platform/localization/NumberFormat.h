#pragma once
// Culture-correct whole numbers ("N0": thousands grouped, no decimals) through ICU, with one formatter
// kept per culture because counters format every frame. Not thread-safe: one cache per owner (the
// Localization service holds the game's).
#include <memory>
#include <string>
#include <string_view>

namespace tv {

class N0Formatter {
  public:
    N0Formatter();
    ~N0Formatter();
    N0Formatter(const N0Formatter&) = delete;
    N0Formatter& operator=(const N0Formatter&) = delete;

    // culture: "de", "de_DE", "de-DE", "de_DE.UTF-8"; empty or unknown falls back to English grouping.
    std::string Format(long long value, std::string_view culture);
    std::size_t cachedCultures() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// ICU locale id for a culture string: "de-DE.UTF-8" → "de_DE"; empty → "en".
std::string NormalizeCulture(std::string_view culture);

}  // namespace tv
