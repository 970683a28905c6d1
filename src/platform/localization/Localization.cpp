/*
 * Holds the active string table, the selected language index and the cached device locale, and
 * tells listeners when shown texts must be read again. Both load paths end in Install, which
 * parses first and replaces the table only on success, then rebuilds the language list, corrects
 * the selection and notifies. The selection is an index into both the language list and the
 * table's columns, so these have to change together.
 */
#include "platform/localization/Localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/ranges.h>

#include "platform/assets/AssetReader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/localization/TextCase.h"

namespace tv {
namespace {

struct BuiltinLanguage {
    const char* code;
    const char* name;
};
// The order the saved "language" index refers to; a table's header must keep it.
constexpr BuiltinLanguage kBuiltinLanguages[] = {
    {"en", "English"},  {"fr", "Français"}, {"de", "Deutsch"},
    {"it", "Italiano"}, {"es", "Español"},  {"tr", "Türkçe"},
};

std::string BuiltinName(std::string_view code) {
    for (const auto& l : kBuiltinLanguages) {
        if (code == l.code) return l.name;
    }
    // A code outside the built-in list serves as its own display name.
    return std::string(code);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error =
            ec ? ec.message() : (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open for reading";
        return std::nullopt;
    }
    std::ostringstream buffer;
    // An empty file inserts nothing and sets failbit on the buffer, not on the input stream. It
    // therefore comes back as empty text, and the parser then rejects it for lacking a header.
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    return std::move(buffer).str();
}

}  // namespace

Localization::Localization() {
    RebuildLanguages();
}
Localization::~Localization() = default;

std::filesystem::path Localization::DefaultTablePath() {
    return Assets().Locate(kDefaultTableAsset);
}

bool Localization::Load(const std::filesystem::path& path) {
    std::string error;
    auto text = ReadWholeFile(path, error);
    if (!text) {
        Log::Error("localization: cannot read string table {}: {}; texts show their keys", path.string(),
                   error);
        return false;
    }
    return Install(*text, path.string());
}

bool Localization::LoadAsset(std::string_view logicalPath) {
    AssetData asset = Assets().Read(logicalPath);
    if (!asset) {
        Log::Error("localization: cannot read string table: {}; texts show their keys", asset.error);
        return false;
    }
    return Install(*asset.bytes, asset.location);
}

bool Localization::Install(const std::string& text, const std::string& label) {
    std::vector<StringTableIssue> issues;
    auto table = StringTable::Parse(text, issues);
    if (!table) {
        // When Parse gives up, the issue that stopped it is the last one it added, so back() is
        // the reason to log.
        const auto& why = issues.empty() ? StringTableIssue{0, "unusable"} : issues.back();
        Log::Error("{}:{}: {}; string table not loaded", label, why.line, why.message);
        return false;
    }
    for (const auto& issue : issues) Log::Error("{}:{}: {}", label, issue.line, issue.message);

    // The order matters: the language list is built from the new table, the selection is checked
    // against the new list, and listeners run last, when Get already reads the new texts.
    table_ = std::move(*table);
    RebuildLanguages();
    // A table with fewer languages can leave the index past the end. With index 5 selected and a
    // new table of three languages, the selection becomes 0, the first column.
    if (selected_ >= static_cast<int>(languages_.size())) selected_ = 0;
    Log::Info("localization: {} entries in {} from {}{}", table_->size(),
              fmt::join(table_->languageCodes(), ","), label,
              issues.empty() ? "" : fmt::format(" ({} problems reported above)", issues.size()));
    // Fires even if the index is unchanged, since the texts behind it may differ.
    NotifyListeners();
    return true;
}

void Localization::RebuildLanguages() {
    languages_.clear();
    if (!table_) {
        for (const auto& l : kBuiltinLanguages) languages_.push_back({l.code, l.name});
        return;
    }
    const auto& codes = table_->languageCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Each column can name its own language through this entry. If the entry is absent or its
        // cell is empty, the built-in name for the code is used.
        const std::string* own = table_->Find(kLanguageNameKey, i);
        languages_.push_back({codes[i], own && !own->empty() ? *own : BuiltinName(codes[i])});
    }
}

std::string Localization::Get(std::string_view key) {
    if (table_) {
        // A null result means the key is absent, because the selection is kept within the table's
        // columns. An empty cell is a different case: the key exists but lacks a translation.
        if (const std::string* text = table_->Find(key, static_cast<std::size_t>(selected_))) {
            if (!text->empty()) return *text;
            // Can't be null here: the key was just found, and a parsed table has at least one
            // language column.
            const std::string* fallback = table_->Find(key, 0);
            // An empty fallback was already reported at load.
            return fallback->empty() ? std::string(key) : *fallback;
        }
    }
    // Remembers each missing key, so a screen that asks for it every frame logs it once.
    if (reportedMissing_.find(key) == reportedMissing_.end()) {
        reportedMissing_.emplace(key);
        Log::Error("localization: no entry \"{}\" in the UI table{}; showing the key", key,
                   table_ ? "" : " (no table loaded)");
    }
    return std::string(key);
}

std::vector<std::string> Localization::keys() const {
    return table_ ? table_->keys() : std::vector<std::string>{};
}

int Localization::IndexOfLanguage(std::string_view code) const {
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        // The match is exact: "de" does not find a column named "de_DE" or "DE".
        if (languages_[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

void Localization::SetLanguage(int index) {
    const int last = static_cast<int>(languages_.size()) - 1;
    if (index < 0 || index > last) {
        // With six languages, 9 becomes 5 and -1 becomes 0. The clamped index still goes through
        // the equality test below, so listeners stay quiet if it is already selected.
        int clamped = std::clamp(index, 0, last);
        Log::Error("localization: language index {} out of range 0..{}; using {}", index, last, clamped);
        index = clamped;
    }
    if (index == selected_) return;
    selected_ = index;
    NotifyListeners();
}

Localization::ListenerId Localization::AddLanguageListener(LanguageListener listener) {
    // Ids count up and are not reused, so a stale id can't remove a later listener.
    ListenerId id = nextListenerId_++;
    listeners_.push_back({id, std::make_shared<LanguageListener>(std::move(listener))});
    return id;
}

bool Localization::RemoveLanguageListener(ListenerId id) {
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

void Localization::NotifyListeners() {
    // A listener may add or remove listeners (a screen closing itself): walk a snapshot, and skip the
    // ones removed meanwhile.
    auto snapshot = listeners_;
    const int language = selected_;
    for (const auto& l : snapshot) {
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Listener& cur) { return cur.id == l.id; });
        if (stillThere && *l.fn) (*l.fn)(language);
    }
}

const std::string& Localization::DeviceLanguageCode() {
    // Detection runs on first use and the result is kept. The returned reference points into that
    // cached value, so it must not be held across SetDeviceLocaleOverride.
    if (!device_) device_ = DetectDeviceLocale();
    return device_->language;
}

const std::string& Localization::DeviceCulture() {
    if (!device_) device_ = DetectDeviceLocale();
    return device_->culture;
}

void Localization::SetDeviceLocaleOverride(std::string_view localeName) {
    if (localeName.empty()) {
        // The next query for the device's language or culture detects again.
        device_.reset();
        return;
    }
    if (auto parsed = ParseLocaleName(localeName)) {
        device_ = *parsed;
    } else {
        Log::Error("localization: \"{}\" is not a locale name (expected e.g. de_DE); keeping the device's",
                   localeName);
    }
}

std::string Localization::ToUpper(std::string_view text) const {
    // The tv:: qualifier is needed: without it, name lookup stops at this one-argument member.
    return tv::ToUpper(text, selectedLanguageCode());
}

Localization& Loc() {
    return Engine::Current().GetService<Localization>();
}

}  // namespace tv
