#include "platform/data/JsonFile.h"

#include <fstream>
#include <sstream>

namespace tv {
namespace {

// nlohmann reports a byte offset; people want a line and a column.
std::pair<std::size_t, std::size_t> LineColumn(const std::string& text, std::size_t byte) {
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
        default:
            return "a number";
    }
}

}  // namespace

JsonLoadResult LoadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path.string() + ": cannot be read"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try {
        return {nlohmann::json::parse(text), {}};
    } catch (const nlohmann::json::parse_error& e) {
        auto [line, column] = LineColumn(text, e.byte);
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        if (auto colon = what.find(": "); colon != std::string::npos) {
            if (auto second = what.find(": ", colon + 2); second != std::string::npos)
                what = what.substr(second + 2);
        }
        return {std::nullopt,
                path.string() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what};
    }
}

void JsonReader::Fail(const std::string& where, const std::string& what) {
    errors_.push_back(file_ + ": " + where + ": " + what);
}

bool JsonReader::Require(const nlohmann::json& o, const char* field, const std::string& where) {
    if (o.is_object() && o.contains(field)) return true;
    Fail(where, std::string("'") + field + "' is missing");
    return false;
}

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
    if (!v.is_number_integer()) {
        Fail(where, std::string("'") + field + "' should be a whole number, not " + Describe(v));
        return fallback;
    }
    return v.get<int>();
}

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
