/*
 * Converts between UTF-8 and code points and cuts tagged text into runs of one style.
 * ParseRichText scans the text once, asks ParseTag about each short bracketed piece, and keeps the
 * open colors and sizes on stacks, with a depth count for bold. Text between recognized tags goes
 * through Builder, which joins neighbors of equal style. What ParseTag does not recognize stays in
 * the text as written.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tv::ui {

// Broken bytes follow Unicode's "maximal subpart" rule: each longest prefix of a valid sequence, or each
// byte that cannot start one, becomes one U+FFFD, and decoding resumes at the byte that broke it. The UI and
// the world's 3-D text both decode through here, so a name shows the same everywhere.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller must keep i below s.size(), as this read is unchecked. Every path below moves i
    // forward by at least one byte, so decoding loops end.
    const unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte; later ones are 80..BF
    // C0 and C1 are left out because they could only start overlong forms of ASCII; they fall to
    // the last branch with stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2, cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3, cp = c & 0x07;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        ++i;
        return 0xFFFD;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        const unsigned char lo = n == 0 ? low : 0x80, hi = n == 0 ? high : 0xBF;
        if (k >= s.size() || byte(k) < lo || byte(k) > hi) {
            // The bytes E2 82 41 thus give one U+FFFD, and the next call returns the letter A.
            i = k;
            return 0xFFFD;
        }
        // Each later byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    return cp;
}

// Does not check cp, so callers pass a valid code point such as DecodeUtf8 returns. U+00E9 takes
// the two-byte branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Each broken piece counts as one, like the U+FFFD it decodes to. Tags are counted as ordinary
// characters.
std::size_t CountCodepoints(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

namespace {

struct Style {
    std::optional<Color> color;
    // A size tag sets either the scale or the units; the other keeps its default, 1 or 0.
    float sizeScale = 1.0f;
    float sizeUnits = 0.0f;
    bool bold = false;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative char values, which UTF-8 bytes can
        // be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from matching itself as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseNamedColor(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},       {"orange", {1, 0.647f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNames) {
        if (EqualsIgnoreCase(n.name, name)) {
            out = n.color;
            return true;
        }
    }
    return false;
}

bool ParseNumber(std::string_view v, float& out) {
    if (v.empty()) return false;
    const char* end = v.data() + v.size();
    auto [ptr, ec] = std::from_chars(v.data(), end, out);
    // The whole value must be used up, so 12px fails, and the words inf and nan, which from_chars
    // accepts, are turned down too.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

enum class TagKind { None, Color, CloseColor, Size, CloseSize, Bold, CloseBold };

struct Tag {
    TagKind kind = TagKind::None;
    Color color{1.0f};
    float scale = 1.0f;
    float units = 0.0f;
};

// Reads the tag body between '<' and '>'; kind None when it is not one of ours (shown as text).
Tag ParseTag(std::string_view body) {
    Tag t;
    if (body.empty()) return t;
    if (body.front() == '#') {
        // A bad hex value leaves the kind None, so the piece is shown as text.
        if (ParseHexColor(body, t.color)) t.kind = TagKind::Color;
        return t;
    }
    if (EqualsIgnoreCase(body, "b")) return {TagKind::Bold};
    if (EqualsIgnoreCase(body, "/b")) return {TagKind::CloseBold};
    if (EqualsIgnoreCase(body, "/color")) return {TagKind::CloseColor};
    if (EqualsIgnoreCase(body, "/size")) return {TagKind::CloseSize};
    auto eq = body.find('=');
    if (eq == std::string_view::npos) return t;
    std::string_view name = body.substr(0, eq);
    std::string_view value = Unquote(body.substr(eq + 1));
    if (EqualsIgnoreCase(name, "color")) {
        if ((!value.empty() && value.front() == '#' && ParseHexColor(value, t.color)) ||
            ParseNamedColor(value, t.color)) {
            t.kind = TagKind::Color;
        }
        return t;
    }
    if (EqualsIgnoreCase(name, "size")) {
        float n = 0.0f;
        if (!value.empty() && value.back() == '%') {
            // A value of 150% gives scale 1.5. Zero, negative and oversized values leave the kind
            // None.
            if (ParseNumber(value.substr(0, value.size() - 1), n) && n > 0.0f && n <= 10000.0f) {
                t.kind = TagKind::Size;
                t.scale = n / 100.0f;
            }
        } else if (ParseNumber(value, n) && n > 0.0f && n <= 4096.0f) {
            t.kind = TagKind::Size;
            t.units = n;
        }
        return t;
    }
    return t;
}

class Builder {
  public:
    explicit Builder(std::vector<TextRun>& out) : out_(out) {}
    void Append(std::string_view text, const Style& s) {
        if (text.empty()) return;
        if (!out_.empty()) {
            TextRun& last = out_.back();
            // Exact float comparison is enough, because sizes from the same tag are copies of one
            // value.
            if (last.color == s.color && last.sizeScale == s.sizeScale && last.sizeUnits == s.sizeUnits &&
                last.bold == s.bold) {
                last.text.append(text);
                return;
            }
        }
        out_.push_back({std::string(text), s.color, s.sizeScale, s.sizeUnits, s.bold});
    }

  private:
    std::vector<TextRun>& out_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool bold) {
    std::vector<TextRun> runs;
    Builder out(runs);
    std::vector<std::optional<Color>> colors;
    std::vector<std::pair<float, float>> sizes;
    int boldDepth = 0;
    // The innermost open tag wins and sizes are not multiplied: 50% inside 200% gives 0.5. With no
    // tag open, the color stays empty.
    auto style = [&] {
        Style s;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) {
            s.sizeScale = sizes.back().first;
            s.sizeUnits = sizes.back().second;
        }
        // Bold asked for by the caller holds throughout; a closing tag cannot switch it off.
        s.bold = bold || boldDepth > 0;
        return s;
    };

    std::size_t plainStart = 0;
    std::size_t i = 0;
    auto flush = [&](std::size_t end) { out.Append(text.substr(plainStart, end - plainStart), style()); };
    // Tags are short; a '<' with no '>' before the next '<' or within this distance is text.
    constexpr std::size_t kMaxTag = 64;
    while (i < text.size()) {
        char c = text[i];
        // A backslash and an n, two characters in the text, become a real line break. It carries
        // the current style, so it joins the run around it.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            flush(i);
            out.Append("\n", style());
            i += 2;
            plainStart = i;
            continue;
        }
        if (c != '<') {
            // Stepping by bytes is fine here, since no byte of a multi-byte UTF-8 character equals
            // an ASCII one.
            ++i;
            continue;
        }
        std::size_t close = std::string_view::npos;
        for (std::size_t k = i + 1; k < text.size() && k - i <= kMaxTag; ++k) {
            if (text[k] == '<') break;
            if (text[k] == '>') {
                close = k;
                break;
            }
        }
        if (close == std::string_view::npos) {
            // Only the bracket is passed over and plainStart stays put, so it comes out with the
            // plain text, and a tag starting later is still found.
            ++i;
            continue;
        }
        Tag tag = ParseTag(text.substr(i + 1, close - i - 1));
        if (tag.kind == TagKind::None) {
            ++i;
            continue;
        }
        // Must come before the stacks change, because flush reads the style at the moment it is
        // called.
        flush(i);
        switch (tag.kind) {
            case TagKind::Color:
                colors.push_back(tag.color);
                break;
            case TagKind::CloseColor:
                // A closing tag with nothing open has no effect but is still removed from the
                // text. Colors, sizes and bold are tracked apart, so their tags may overlap
                // without nesting.
                if (!colors.empty()) colors.pop_back();
                break;
            case TagKind::Size:
                sizes.push_back({tag.scale, tag.units});
                break;
            case TagKind::CloseSize:
                if (!sizes.empty()) sizes.pop_back();
                break;
            case TagKind::Bold:
                ++boldDepth;
                break;
            case TagKind::CloseBold:
                boldDepth = std::max(0, boldDepth - 1);
                break;
            case TagKind::None:
                break;
        }
        i = close + 1;
        plainStart = i;
    }
    // Writes the text after the last tag; tags left open simply apply to the end.
    flush(text.size());
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Going through the parser keeps this in step with the runs: unrecognized tags remain and
    // escaped line breaks become real ones.
    for (const TextRun& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace tv::ui
