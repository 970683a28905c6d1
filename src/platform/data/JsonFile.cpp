/*
 * Turns JSON text into either a parsed tree or a single "label:line:column: message" string, and
 * reads typed fields out of such a tree. The two loaders only obtain the text and a label for it;
 * ParseJsonText does the parsing, with a handler that keeps the first error and its byte offset.
 * JsonReader then works on the parsed objects: a bad field adds an entry to errors_ and yields the
 * caller's fallback, so one pass can gather several problems. Callers therefore have to look at
 * ok() or errors() after reading.
 */
#include "platform/data/JsonFile.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/assets/AssetReader.h"

namespace tv {
namespace {

// nlohmann reports a byte offset; people want a line and a column.
std::pair<std::size_t, std::size_t> LineColumn(const std::string& text, std::size_t byte) {
    // The offset counts from 1, so the loop stops just before the offending character. For "{",
    // newline, space, "x" and byte 4 it walks three characters and returns 2:2, the place of "x".
    // Byte 0 gives 1:1. Columns count bytes, so a multi-byte UTF-8 character advances the column
    // by more than one.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

std::string Describe(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a true/false value";
        case nlohmann::json::value_t::string:
            return "text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        // Signed, unsigned and floating values are separate types in the library and share this
        // answer.
        default:
            return "a number";
    }
}

// Keeps where and why parsing stopped, whatever the kind of error: the library throws an out-of-range
// number (1e999) without a position, so the position is taken here instead.
class ErrorKeepingParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  public:
    // The false turns off exceptions in the base handler, so a syntax error ends the parse through
    // a return value.
    explicit ErrorKeepingParser(nlohmann::json& root) : json_sax_dom_parser(root, false) {}

    // Hides the base method rather than overriding it. That works because sax_parse is a template
    // on the handler's own type, so it must be given a pointer to this class and not to the base.
    bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& ex) {
        Record(byte, ex.what());
        return json_sax_dom_parser::parse_error(byte, token, ex);
    }
    void Record(std::size_t byte, std::string what) {
        // The first error wins, since later ones may only follow from it.
        if (failed_) return;
        failed_ = true;
        byte_ = byte;
        // Drop the library's "[json.exception.parse_error.101] " tag and its own position.
        if (what.rfind("[json.exception.", 0) == 0) {
            if (auto tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
        }
        if (what.rfind("parse error at line ", 0) == 0) {
            if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        }
        message_ = what;
    }
    bool failed() const { return failed_; }
    std::size_t byte() const { return byte_; }
    const std::string& message() const { return message_; }

  private:
    bool failed_ = false;
    std::size_t byte_ = 0;
    std::string message_ = "not valid JSON";
};

}  // namespace

JsonLoadResult LoadJsonFile(const std::filesystem::path& path) {
    std::error_code ec;
    // Tested before opening, since some platforms let a folder be opened as a stream. With ec the
    // test does not throw; a missing path gives false here and is caught by the open check below.
    if (std::filesystem::is_directory(path, ec))
        return {std::nullopt, path.string() + ": is a folder, not a file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path.string() + ": cannot be read"};
    std::stringstream buffer;
    // An empty file leaves the buffer empty, and the parser then reports it as a syntax error.
    buffer << in.rdbuf();
    if (in.bad()) return {std::nullopt, path.string() + ": cannot be read"};
    return ParseJsonText(buffer.str(), path.string());
}

JsonLoadResult LoadJsonAsset(std::string_view logicalPath) {
    AssetData asset = Assets().Read(logicalPath);
    if (!asset) return {std::nullopt, asset.error};
    // The label is the location the reader supplied, not the logical path, so the error points at
    // the real source.
    return ParseJsonText(*asset.bytes, asset.location);
}

JsonLoadResult ParseJsonText(const std::string& text, const std::string& fileLabel) {
    nlohmann::json root;
    ErrorKeepingParser sax(root);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text, &sax);
    } catch (const std::exception& e) {
        // The parser reports through the handler; anything else (out of memory) still gets one line.
        sax.Record(text.size(), e.what());
    }
    // Both conditions must hold before the tree is handed out; otherwise a partly filled root is
    // dropped with this function.
    if (parsed && !sax.failed()) return {std::move(root), {}};
    auto [line, column] = LineColumn(text, sax.byte());
    return {std::nullopt,
            fileLabel + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + sax.message()};
}

// Only records the problem and lets reading go on. Nothing in the class clears errors_, so one
// call makes ok() false for good.
void JsonReader::Fail(const std::string& where, const std::string& what) {
    errors_.push_back(file_ + ": " + where + ": " + what);
}

// Checks presence only: a field holding null passes, and its type is left to the typed reads. An
// object that is not a JSON object is reported as lacking the field.
bool JsonReader::Require(const nlohmann::json& o, const char* field, const std::string& where) {
    if (o.is_object() && o.contains(field)) return true;
    Fail(where, std::string("'") + field + "' is missing");
    return false;
}

// The required flag matters only when the field is absent. A present field of the wrong type, null
// included, is reported either way. Whole numbers are accepted and converted.
double JsonReader::Number(const nlohmann::json& o, const char* field, double fallback,
                          const std::string& where, bool required) {
    if (!o.is_object() || !o.contains(field)) {
        if (required) Fail(where, std::string("'") + field + "' is missing");
        return fallback;
    }
    const auto& v = o[field];
    if (!v.is_number()) {
        Fail(where, std::string("'") + field + "' should be a number, not " + Describe(v));
        return fallback;
    }
    return v.get<double>();
}

int JsonReader::Int(const nlohmann::json& o, const char* field, int fallback, const std::string& where,
                    bool required) {
    if (!o.is_object() || !o.contains(field)) {
        if (required) Fail(where, std::string("'") + field + "' is missing");
        return fallback;
    }
    const auto& v = o[field];
    // Goes by how the number was written: 5 passes, while 5.0 is stored as floating point and
    // refused.
    if (!v.is_number_integer()) {
        Fail(where, std::string("'") + field + "' should be a whole number, not " + Describe(v));
        return fallback;
    }
    // A wider number would wrap round silently (a car priced 2^32 + 5 would cost 5).
    bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                       : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                             v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    // Unsigned values are compared separately above because reading a huge one as signed would
    // turn it negative: 2^64 - 1 would become -1 and pass the range test.
    if (!fits) {
        Fail(where, std::string("'") + field + "' is " + v.dump() + "; it must lie between " +
                        std::to_string(std::numeric_limits<int>::min()) + " and " +
                        std::to_string(std::numeric_limits<int>::max()));
        return fallback;
    }
    return v.get<int>();
}

// An empty string counts as a value and is returned as it is; the fallback covers only an absent
// or wrongly typed field.
std::string JsonReader::String(const nlohmann::json& o, const char* field, const std::string& fallback,
                               const std::string& where, bool required) {
    if (!o.is_object() || !o.contains(field)) {
        if (required) Fail(where, std::string("'") + field + "' is missing");
        return fallback;
    }
    const auto& v = o[field];
    if (!v.is_string()) {
        Fail(where, std::string("'") + field + "' should be text, not " + Describe(v));
        return fallback;
    }
    return v.get<std::string>();
}

// An absent field is never an error here, as there is no required flag. Numbers and text are not
// converted, so 1 or "true" is reported and gives the fallback.
bool JsonReader::Bool(const nlohmann::json& o, const char* field, bool fallback, const std::string& where) {
    if (!o.is_object() || !o.contains(field)) return fallback;
    const auto& v = o[field];
    if (!v.is_boolean()) {
        Fail(where, std::string("'") + field + "' should be true or false, not " + Describe(v));
        return fallback;
    }
    return v.get<bool>();
}

}  // namespace tv
