#pragma once
// The device's language and culture: from the TARVANO_LOCALE override, SDL's preferred locales, or the
// POSIX locale variables, in that order; English when none names a real language. Localization caches
// the result; the parsing helpers are public so that tests can feed them strings.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

struct LocaleName {
    std::string language;  // lower-case ISO 639 code: "de"
    std::string culture;   // language plus region when known: "de_DE", or just "de"
    bool operator==(const LocaleName&) const = default;
};

// "de_DE.UTF-8" → {de, de_DE}; "pt-BR" → {pt, pt_BR}; "fr" → {fr, fr}; "C", "POSIX", "" → nullopt.
std::optional<LocaleName> ParseLocaleName(std::string_view name);

// The first of LC_ALL, LC_MESSAGES, LANG that names a real language; getenv-like lookup.
using EnvLookup = std::function<const char*(const char*)>;
std::optional<LocaleName> LocaleFromEnvironment(const EnvLookup& getEnv);

// The full detection: TARVANO_LOCALE, then SDL_GetPreferredLocales, then the environment, then "en".
LocaleName DetectDeviceLocale();

}  // namespace tv
