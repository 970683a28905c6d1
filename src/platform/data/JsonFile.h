#pragma once
// Reading designers' data files (car catalogue, maps, settings): shipped ones through the asset
// reader, the player's own (the settings override) as plain files. A malformed file is reported with its
// path, line and what is wrong; readers then stop or fall back to defaults, never half-load silently.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct JsonLoadResult {
    std::optional<nlohmann::json> json;
    std::string error;  // "path:line:column: what is wrong"
};

// Never throws: a folder, an unreadable file and every kind of JSON error (syntax, a number out of
// range, bad UTF-8) give one error text naming the file, and the line where the parser stopped.
JsonLoadResult LoadJsonFile(const std::filesystem::path& path);
// A shipped data file by its logical asset path ("cars.json", "config/settings.json"), read through
// Assets(); errors name the file where the reader looked for it.
JsonLoadResult LoadJsonAsset(std::string_view logicalPath);
// The same for text already in memory; fileLabel names it in the error.
JsonLoadResult ParseJsonText(const std::string& text, const std::string& fileLabel);

// Typed field reads that collect every problem as "path: field: what".
class JsonReader {
  public:
    JsonReader(std::string fileLabel, const nlohmann::json& root)
        : file_(std::move(fileLabel)), root_(&root) {}

    bool Require(const nlohmann::json& object, const char* field, const std::string& where);
    double Number(const nlohmann::json& object, const char* field, double fallback, const std::string& where,
                  bool required = false);
    int Int(const nlohmann::json& object, const char* field, int fallback, const std::string& where,
            bool required = false);
    std::string String(const nlohmann::json& object, const char* field, const std::string& fallback,
                       const std::string& where, bool required = false);
    bool Bool(const nlohmann::json& object, const char* field, bool fallback, const std::string& where);
    void Fail(const std::string& where, const std::string& what);

    const nlohmann::json& root() const { return *root_; }
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    std::string FirstError() const { return errors_.empty() ? std::string() : errors_.front(); }

  private:
    std::string file_;
    const nlohmann::json* root_;
    std::vector<std::string> errors_;
};

}  // namespace tv
