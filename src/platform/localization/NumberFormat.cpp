/*
 * Formats integers through ICU formatters that are built on first use of a culture string and then
 * reused. Format looks up the cache, builds a formatter on a miss, and falls back to ungrouped
 * digits if ICU reports an error.
 */
#include "platform/localization/NumberFormat.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <map>

#include "platform/engine/Log.h"

namespace tv {

struct N0Formatter::Impl {
    // Keyed by the culture as callers pass it, so the hot path does no normalising.
    std::map<std::string, icu::number::LocalizedNumberFormatter, std::less<>> byCulture;
};

N0Formatter::N0Formatter() : impl_(std::make_unique<Impl>()) {}
N0Formatter::~N0Formatter() = default;

std::size_t N0Formatter::cachedCultures() const {
    return impl_->byCulture.size();
}

std::string NormalizeCulture(std::string_view culture) {
    culture = culture.substr(0, culture.find_first_of(".@"));
    std::string id(culture);
    for (char& c : id) {
        if (c == '-') c = '_';
    }
    // Tested after the suffix is cut, so ".UTF-8" also gives "en".
    return id.empty() ? "en" : id;
}

std::string N0Formatter::Format(long long value, std::string_view culture) {
    auto it = impl_->byCulture.find(culture);
    if (it == impl_->byCulture.end()) {
        icu::Locale locale(NormalizeCulture(culture).c_str());
        if (locale.isBogus()) locale = icu::Locale::getEnglish();
        // Always group: CLDR's minimum grouping would print Spanish 2500 as "2500".
        auto formatter = icu::number::NumberFormatter::withLocale(locale)
                             .precision(icu::number::Precision::integer())
                             .grouping(UNUM_GROUPING_ON_ALIGNED);
        it = impl_->byCulture.emplace(std::string(culture), std::move(formatter)).first;
    }
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = it->second.formatInt(static_cast<int64_t>(value), status);
    std::string out;
    // Both formatting and the conversion to text can set status, so it is checked again before the
    // text is returned. For "de", 1234567 gives "1.234.567".
    if (U_SUCCESS(status)) formatted.toString(status).toUTF8String(out);
    if (U_FAILURE(status)) {
        Log::Error("number format: ICU failed for culture \"{}\" ({}); showing plain digits", culture,
                   u_errorName(status));
        return std::to_string(value);
    }
    return out;
}

}  // namespace tv
