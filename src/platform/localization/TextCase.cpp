/*
 * Upper-cases the text between rich-text tags with ICU's locale rules and copies the tags through
 * unchanged. ToUpper scans for '<', asks TagLength whether a tag starts there, and flushes the
 * pending run before each tag and at the end.
 */
#include "platform/localization/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/localization/NumberFormat.h"

namespace tv {
namespace {

// Length of a rich-text tag starting at text[pos] ("<color=#fff>", "</size>", "<#00ff00>"), or 0.
std::size_t TagLength(std::string_view text, std::size_t pos) {
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == '/') ++i;
    if (i >= text.size()) return 0;
    char first = text[i];
    bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    // A '<' followed by something else, as in "<3", is ordinary text.
    if (!letter && first != '#') return 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '>') return i - pos + 1;
        if (c == '<' || c == ' ' || c == '\n' || c == '\t') return 0;
    }
    return 0;
}

void AppendUpper(std::string& out, std::string_view run, const icu::Locale& locale) {
    if (run.empty()) return;
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(run.data(), static_cast<int32_t>(run.size())));
    // The mapping works on whole strings because the length can change.
    s.toUpper(locale);
    s.toUTF8String(out);
}

}  // namespace

std::string ToUpper(std::string_view text, std::string_view culture) {
    icu::Locale locale(NormalizeCulture(culture).c_str());
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        std::size_t tag = TagLength(text, i);
        if (tag == 0) continue;
        AppendUpper(out, text.substr(runStart, i - runStart), locale);
        out.append(text.substr(i, tag));
        // The loop's own increment then lands just after the tag. For "a<b>c", i goes from 1 to 3
        // and the next run starts at 4.
        i += tag - 1;
        runStart = i + 1;
    }
    AppendUpper(out, text.substr(runStart), locale);
    return out;
}

}  // namespace tv
