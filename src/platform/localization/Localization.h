#pragma once
// Localization: the game's string table "UI Table" (assets/localization/ui_table.tsv), the list of
// languages with the selected one, the device's language and culture, and culture-correct number
// formats and upper-casing. One service per engine; any game or UI code may call it through Loc().
//
// Text lookup never fails loudly in play: an empty cell shows the first (English) column, and a key the
// table lacks shows the key itself with one error line per key. Screens that show texts add a language
// listener and re-read their texts when it fires (language change or table reload); remove it by id in
// OnDestroy, since the service outlives scenes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/localization/DeviceLocale.h"
#include "platform/localization/NumberFormat.h"
#include "platform/localization/StringTable.h"

namespace tv {

struct LanguageInfo {
    std::string code;         // "de"
    std::string displayName;  // in the language itself: "Deutsch"
};

class Localization : public EngineService {
  public:
    using LanguageListener = std::function<void(int languageIndex)>;
    using ListenerId = std::uint64_t;

    Localization();
    ~Localization() override;

    // ---- table
    // Replaces the table. Bad rows are skipped with one error line each ("path:line: what"); an
    // unreadable or headerless file changes nothing and logs one error line. True when a table loaded.
    bool Load(const std::filesystem::path& path);
    // The same for a table shipped with the game, read through the asset reader.
    bool LoadAsset(std::string_view logicalPath);
    bool LoadDefaultTable() { return LoadAsset(kDefaultTableAsset); }
    static constexpr std::string_view kDefaultTableAsset = "localization/ui_table.tsv";
    static std::filesystem::path DefaultTablePath();  // where the reader finds it, for tools
    bool isLoaded() const { return table_.has_value(); }

    // Text of key in the selected language; see the header comment for the fallbacks.
    std::string Get(std::string_view key);
    bool Has(std::string_view key) const { return table_ && table_->Contains(key); }
    std::vector<std::string> keys() const;

    // ---- languages: the table's columns in order (the six built-in ones before any load)
    const std::vector<LanguageInfo>& languages() const { return languages_; }
    int selectedLanguage() const { return selected_; }
    const std::string& selectedLanguageCode() const {
        return languages_[static_cast<std::size_t>(selected_)].code;
    }
    int IndexOfLanguage(std::string_view code) const;  // -1 when absent
    // Out of range clamps to the nearest valid index and logs an error. Listeners fire on a change.
    void SetLanguage(int index);

    ListenerId AddLanguageListener(LanguageListener listener);
    bool RemoveLanguageListener(ListenerId id);  // false when the id is unknown
    std::size_t listenerCount() const { return listeners_.size(); }

    // ---- device locale (detected once; the override is for tests and the command line)
    const std::string& DeviceLanguageCode();
    const std::string& DeviceCulture();
    // A locale name such as "de_DE.UTF-8"; empty goes back to detection.
    void SetDeviceLocaleOverride(std::string_view localeName);

    // ---- numbers and case
    std::string FormatN0(long long value) { return FormatN0(value, DeviceCulture()); }
    std::string FormatN0(long long value, std::string_view culture) { return n0_.Format(value, culture); }
    // Upper case in the selected language's rules (Turkish i → İ).
    std::string ToUpper(std::string_view text) const;

  private:
    bool Install(const std::string& text, const std::string& fileLabel);
    void RebuildLanguages();
    void NotifyListeners();

    std::optional<StringTable> table_;
    std::vector<LanguageInfo> languages_;
    int selected_ = 0;

    struct Listener {
        ListenerId id;
        std::shared_ptr<LanguageListener> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId nextListenerId_ = 1;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> reportedMissing_;

    std::optional<LocaleName> device_;
    N0Formatter n0_;
};

inline constexpr const char* kLanguageNameKey = "languageName";

// The current engine's localization service.
Localization& Loc();

}  // namespace tv
