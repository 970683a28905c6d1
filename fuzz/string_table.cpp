// The localisation string table (tab-separated UTF-8), and every cell read back as the game reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/localization/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tv::StringTable::FindInvalidUtf8(text);
    std::vector<tv::StringTableIssue> issues;
    auto table = tv::StringTable::Parse(text, issues);
    if (!table) return 0;
    for (const std::string& key : table->keys()) {
        for (std::size_t language = 0; language <= table->languageCodes().size(); ++language) {
            if (const std::string* cell = table->Find(key, language)) tv::StringTable::Unescape(*cell);
        }
    }
    return 0;
}
