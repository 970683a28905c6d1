/*
 * Turns locale strings from several sources into a language and culture pair. DetectDeviceLocale
 * tries its sources in turn and returns at the first string that parses, so a source with unusable
 * text falls through to the next one. ParseLocaleName does the validation for all of them, and a
 * fixed English pair ends the chain, so the caller gets a usable result either way.
 */
#include "platform/localization/DeviceLocale.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace tv {
namespace {

bool IsAlpha(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool AllOf(std::string_view s, bool (*pred)(unsigned char)) {
    for (unsigned char c : s) {
        if (!pred(c)) return false;
    }
    // An empty view fails, so an empty field can't pass as letters or digits.
    return !s.empty();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The first entry of a colon-separated list (LANGUAGE style) that parses.
std::optional<LocaleName> ParseList(std::string_view list) {
    // In "C:de_DE:en" the entry "C" is rejected and "de_DE" is returned, so "en" is not looked at.
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t colon = list.find(':', start);
        if (colon == std::string_view::npos) colon = list.size();
        if (auto parsed = ParseLocaleName(list.substr(start, colon - start))) return parsed;
        start = colon + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LocaleName> ParseLocaleName(std::string_view name) {
    // Drop the codeset and modifier: "de_DE.UTF-8@euro".
    name = name.substr(0, name.find_first_of(".@"));
    std::string_view parts[4];
    int count = 0;
    std::size_t start = 0;
    // Both separators count, even mixed: "zh-hant_TW" gives "zh", "hant" and "TW". Fields after
    // the fourth are ignored.
    while (count < 4) {
        std::size_t sep = name.find_first_of("_-", start);
        parts[count++] =
            name.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    std::string_view lang = parts[0];
    if (lang.size() < 2 || lang.size() > 3 || !AllOf(lang, IsAlpha)) return std::nullopt;  // "C", "POSIX"
    LocaleName out;
    out.language = Lower(lang);
    out.culture = out.language;
    // A script lets the loop go on, because a region may follow it; a region or an unrecognised
    // field ends it, which drops variants. So "zh-hant-tw" becomes "zh_Hant_TW".
    for (int i = 1; i < count; ++i) {
        std::string_view p = parts[i];
        if (p.size() == 4 && AllOf(p, IsAlpha)) {
            out.culture += "_" + Upper(p.substr(0, 1)) + Lower(p.substr(1));  // script: "Hant"
        } else if ((p.size() == 2 && AllOf(p, IsAlpha)) || (p.size() == 3 && AllOf(p, IsDigit))) {
            out.culture += "_" + Upper(p);  // region: "DE", "419"
            break;
        } else {
            break;
        }
    }
    return out;
}

std::optional<LocaleName> LocaleFromEnvironment(const EnvLookup& getEnv) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv(var);
        if (!value || !*value) continue;
        // "C.UTF-8" in a container says nothing about the player's language; keep looking.
        if (auto parsed = ParseLocaleName(value)) return parsed;
    }
    return std::nullopt;
}

LocaleName DetectDeviceLocale() {
    if (const char* forced = std::getenv("TARVANO_LOCALE"); forced && *forced) {
        if (auto parsed = ParseList(forced)) return *parsed;
    }
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::optional<LocaleName> found;
        // SDL ends the array with an entry whose language is null. The order is the user's
        // preference, so the first name that parses wins.
        for (const SDL_Locale* l = locales; l->language && !found; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            found = ParseLocaleName(name);
        }
        // The caller owns the array. The parsed result holds its own strings, so it outlives this
        // call.
        SDL_free(locales);
        if (found) return *found;
    }
#endif
    if (auto env = LocaleFromEnvironment([](const char* v) { return std::getenv(v); })) return *env;
    return {"en", "en"};
}

}  // namespace tv
