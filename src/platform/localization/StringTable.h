#pragma once
// One string table parsed from UTF-8 tab-separated text: a header row "key<TAB>en<TAB>fr...", then one
// row per entry key with one cell per language. Parsing never throws: a bad row is skipped and reported
// as an issue with its line, so the caller can log it with the file's path. Used by Localization.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {

struct StringTableIssue {
    int line = 0;  // 1-based line of the file
    std::string message;
};

class StringTable {
  public:
    // Nullopt when the header row is unusable (the whole table is then unusable); otherwise the good
    // rows, with every skipped or suspicious row listed in issues.
    static std::optional<StringTable> Parse(std::string_view text, std::vector<StringTableIssue>& issues);

    // Cell escapes: "\n" newline, "\t" tab, "\\" backslash; any other backslash stays as written.
    static std::string Unescape(std::string_view cell);
    // Offset of the first byte that is not well-formed UTF-8, or npos.
    static std::size_t FindInvalidUtf8(std::string_view text);

    const std::vector<std::string>& languageCodes() const { return languageCodes_; }
    const std::vector<std::string>& keys() const { return keys_; }  // in file order
    std::size_t size() const { return keys_.size(); }
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    // The cell of key in language (may be empty), or null when the key is absent or the language is
    // out of range.
    const std::string* Find(std::string_view key, std::size_t language) const;

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<std::string> languageCodes_;
    std::vector<std::string> keys_;
    std::vector<std::string> cells_;  // row-major: row * languageCount + language
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace tv
