/*
 * Parses tab-separated text line by line into a table addressed by key and language index. The
 * first line that is neither blank nor a comment must be the header; it fixes the languages and
 * the column count against which later rows are checked. Faults in the header end parsing, while a
 * faulty row costs just that row. Accepted rows add to the key list, the cells and the index
 * together, and Find relies on these staying in step.
 */
#include "platform/localization/StringTable.h"

#include <fmt/format.h>

namespace tv {
namespace {

// Returns at least one cell, even for an empty line, so callers may read cells[0] unchecked. Empty
// cells are kept: "a", tab, tab, "b" gives three. The views point into the given line.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 16) return false;
    for (char c : code) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::size_t StringTable::FindInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        char32_t cp;
        // C0 and C1 are left out because they could only start overlong two-byte forms, so the
        // range check below needs no two-byte case.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;  // stray continuation byte, overlong lead (C0/C1) or beyond F4
        }
        // The sequence is cut off by the end of the text; testing this first keeps the loop below
        // within the buffer.
        if (i + len > n) return i;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) ||
            cp > 0x10FFFF) {
            return i;
        }
        i += len;
    }
    return std::string_view::npos;
}

std::string StringTable::Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        char c = cell[i];
        if (c == '\\' && i + 1 < cell.size()) {
            char next = cell[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
                // Skips the escaped character so that it is not read again. Two backslashes
                // followed by "n" thus give one backslash and the letter "n", not a newline. A
                // lone backslash at the end of the cell is copied.
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::optional<StringTable> StringTable::Parse(std::string_view text, std::vector<StringTableIssue>& issues) {
    // Left in place, the mark would become part of the first cell, which would then not equal
    // "key".
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // byte-order mark from spreadsheets

    StringTable table;
    bool haveHeader = false;
    std::size_t columns = 0;
    // Holds views into the input, which stay valid for the length of this call. Only accepted rows
    // enter it, so a row skipped for another fault doesn't block a later good row with the same
    // key.
    std::unordered_map<std::string_view, int> firstLineOf;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts Windows line ends; otherwise the carriage return would stay in the last cell.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank test comes first because front() needs a non-empty line. Skipped lines still
        // count in lineNo, so reported numbers match the file. A row whose key starts with '#' is
        // taken as a comment.
        if (IsBlank(line) || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }

        auto report = [&](std::string message) { issues.push_back({lineNo, std::move(message)}); };
        // Checked before splitting, so the cells and any key quoted in a message are valid UTF-8.
        // The byte position is reported from 1, within the line.
        if (std::size_t bad = FindInvalidUtf8(line); bad != std::string_view::npos) {
            if (!haveHeader) {
                report(fmt::format("header row is not valid UTF-8 (byte {})", bad + 1));
                return std::nullopt;
            }
            report(fmt::format("row skipped: not valid UTF-8 (byte {})", bad + 1));
        } else if (!haveHeader) {
            auto cells = SplitTabs(line);
            if (cells[0] != "key" || cells.size() < 2) {
                report("header row must be \"key\" followed by one language code per column, tab-separated");
                return std::nullopt;
            }
            for (std::size_t i = 1; i < cells.size(); ++i) {
                std::string code(cells[i]);
                if (!IsLanguageCode(code)) {
                    report(fmt::format("header column {} is not a language code: \"{}\"", i + 1, code));
                    return std::nullopt;
                }
                for (const auto& seen : table.languageCodes_) {
                    if (seen == code) {
                        report(fmt::format("header lists language \"{}\" twice", code));
                        return std::nullopt;
                    }
                }
                table.languageCodes_.push_back(std::move(code));
            }
            columns = cells.size();
            haveHeader = true;
        } else {
            auto cells = SplitTabs(line);
            std::string_view key = cells[0];
            if (cells.size() != columns) {
                report(fmt::format("row \"{}\" skipped: expected {} columns (key + {} languages), found {}",
                                   key, columns, columns - 1, cells.size()));
            } else if (key.empty()) {
                report("row skipped: empty key");
            } else if (key.front() == ' ' || key.back() == ' ') {
                // Such a key would look right in a spreadsheet but never match a lookup for the
                // trimmed one.
                report(fmt::format("row \"{}\" skipped: key has leading or trailing spaces", key));
            } else if (auto it = firstLineOf.find(key); it != firstLineOf.end()) {
                report(fmt::format("row skipped: duplicate key \"{}\" (first on line {})", key, it->second));
            } else {
                firstLineOf.emplace(key, lineNo);
                // The row is kept in spite of the report, since its other languages may have text.
                if (cells[1].empty()) {
                    report(fmt::format("key \"{}\" has no {} text, the fallback language", key,
                                       table.languageCodes_[0]));
                }
                std::size_t row = table.keys_.size();
                table.keys_.emplace_back(key);
                // Exactly one cell per language is added, which the column check above ensures.
                // Keys are stored as written; only cells are unescaped.
                for (std::size_t i = 1; i < cells.size(); ++i) table.cells_.push_back(Unescape(cells[i]));
                table.index_.emplace(std::string(key), row);
            }
        }
        if (end == text.size()) break;
    }
    if (!haveHeader) {
        issues.push_back({lineNo, "no header row: the table is empty"});
        return std::nullopt;
    }
    return table;
}

const std::string* StringTable::Find(std::string_view key, std::size_t language) const {
    if (language >= languageCodes_.size()) return nullptr;
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // With three languages, row 2 and language 1 give cell 2 * 3 + 1 = 7. The pointer refers to
    // the table's own storage, so it must not be kept after the table is replaced.
    return &cells_[it->second * languageCodes_.size() + language];
}

}  // namespace tv
