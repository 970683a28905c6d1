/*
 * Resolves logical asset paths to bytes through a replaceable source, either a folder on disk or a
 * map in memory. AssetReader checks the path first, then takes its mutex and asks the source, so
 * the sources do no checking of their own. Read also notes each request in a record under that
 * same mutex. Failures come back as text in the result, not as exceptions. Assets picks the reader
 * of the running engine, or a shared one when there is no engine.
 */
#include "platform/assets/AssetReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"

namespace tv {

std::string ValidateAssetPath(std::string_view p) {
    if (p.empty()) return "the path is empty";
    // Joining an absolute path to the root would discard the root altogether, and a colon could
    // name a Windows drive, so both are refused before the parts are looked at.
    if (p.front() == '/' || p.find('\\') != std::string_view::npos || p.find(':') != std::string_view::npos)
        return "an asset path is relative, with forward slashes";
    if (p.find('\0') != std::string_view::npos) return "the path holds a NUL byte";
    std::size_t start = 0;
    // The bound includes p.size() so that a trailing slash is caught: for "maps/" the second round
    // starts at 5, finds an empty part and refuses it. For "maps" start also becomes 5, which is
    // past the size of 4, and the loop ends.
    while (start <= p.size()) {
        std::size_t end = std::min(p.find('/', start), p.size());
        std::string_view part = p.substr(start, end - start);
        if (part.empty() || part == ".") return "the path has an empty or '.' part";
        if (part == "..") return "'..' would leave the asset folder";
        start = end + 1;
    }
    return {};
}

bool FolderAssetSource::Read(std::string_view logicalPath, std::string& bytes, std::string& why) const {
    std::filesystem::path file = root_ / std::filesystem::path(std::string(logicalPath));
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        why = "no such file";
        return false;
    }
    // Checked separately because some systems let a folder be opened as a file and fail only on
    // reading.
    if (std::filesystem::is_directory(status)) {
        why = "is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A status error other than a missing file is not reported above; it is kept until here,
        // where it explains why the open failed.
        why = ec ? ec.message() : "cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    // An empty file sets the fail bit on buffer, not on in, so it still counts as a successful
    // read of zero bytes.
    buffer << in.rdbuf();
    if (in.bad()) {
        why = "read error";
        return false;
    }
    bytes = std::move(buffer).str();
    return true;
}

// Tests only for a regular file and does not open it, so Read can still fail on a path that
// exists. Errors count as absent.
bool FolderAssetSource::Exists(std::string_view logicalPath) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / std::filesystem::path(std::string(logicalPath)), ec);
}

std::vector<std::string> FolderAssetSource::List(std::string_view folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path dir = folder.empty() ? root_ : root_ / std::filesystem::path(std::string(folder));
    // The error_code forms keep this from throwing: a missing folder gives an empty list, and an
    // error midway ends the list with what was gathered.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        // Puts the folder back in front, so "town.json" in "maps" becomes "maps/town.json" and can
        // be passed straight to Read.
        out.push_back(folder.empty() ? name : std::string(folder) + "/" + name);
    }
    // Directory iteration has no defined order; sorting makes the result the same on each system.
    std::sort(out.begin(), out.end());
    return out;
}

std::string FolderAssetSource::Locate(std::string_view logicalPath) const {
    return (root_ / std::filesystem::path(std::string(logicalPath))).string();
}

// Replaces the bytes of a path added before, and returns the source itself so that calls can be
// chained.
MemoryAssetSource& MemoryAssetSource::Add(std::string logicalPath, std::string bytes) {
    files_[std::move(logicalPath)] = std::move(bytes);
    return *this;
}

bool MemoryAssetSource::Read(std::string_view logicalPath, std::string& bytes, std::string& why) const {
    auto it = files_.find(logicalPath);
    if (it == files_.end()) {
        why = "no such file";
        return false;
    }
    bytes = it->second;
    return true;
}

bool MemoryAssetSource::Exists(std::string_view logicalPath) const {
    return files_.find(logicalPath) != files_.end();
}

std::vector<std::string> MemoryAssetSource::List(std::string_view folder) const {
    std::vector<std::string> out;
    std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    for (const auto& [path, bytes] : files_) {
        // Keeps direct children only: for "maps" the prefix is "maps/", so "maps/a.json" stays
        // while "maps/old/b.json" has a further slash and is dropped. The map is ordered by path,
        // so no sort is needed.
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
            out.push_back(path);
    }
    return out;
}

std::string MemoryAssetSource::Locate(std::string_view logicalPath) const {
    return "memory:" + std::string(logicalPath);
}

AssetReader::AssetReader() : AssetReader(std::make_unique<FolderAssetSource>(Paths::FindAssetsDir())) {}
AssetReader::AssetReader(std::unique_ptr<AssetSource> source) : source_(std::move(source)) {}
AssetReader::~AssetReader() = default;

// Waits for a read in progress on another thread before the old source is destroyed. The new
// source must not be null, as later reads use it unchecked.
void AssetReader::SetSource(std::unique_ptr<AssetSource> source) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
}

AssetData AssetReader::Read(std::string_view logicalPath) {
    AssetData out;
    // A refused path never reaches the source, but it is still recorded as not found.
    if (std::string bad = ValidateAssetPath(logicalPath); !bad.empty()) {
        out.location = std::string(logicalPath);
        out.error = "asset '" + std::string(logicalPath) + "' refused: " + bad;
        std::lock_guard lock(mutex_);
        opened_.push_back({std::string(logicalPath), false});
        return out;
    }
    // Held through the read itself, so reads run one at a time and the record follows their order.
    std::lock_guard lock(mutex_);
    out.location = source_->Locate(logicalPath);
    std::string bytes, why;
    bool found = source_->Read(logicalPath, bytes, why);
    opened_.push_back({std::string(logicalPath), found});
    if (found) {
        // Set only on success, which lets a caller tell an empty asset, with zero bytes present,
        // from a failed one.
        out.bytes = std::move(bytes);
    } else {
        out.error = "asset '" + std::string(logicalPath) + "': " + why + " (looked for " + out.location + ")";
    }
    return out;
}

bool AssetReader::Exists(std::string_view logicalPath) const {
    if (!ValidateAssetPath(logicalPath).empty()) return false;
    std::lock_guard lock(mutex_);
    return source_->Exists(logicalPath);
}

std::vector<std::string> AssetReader::List(std::string_view folder) const {
    // The empty folder means the root, but the validator refuses empty paths, so it bypasses the
    // check.
    if (!folder.empty() && !ValidateAssetPath(folder).empty()) return {};
    std::lock_guard lock(mutex_);
    return source_->List(folder);
}

std::string AssetReader::Locate(std::string_view logicalPath) const {
    std::lock_guard lock(mutex_);
    return source_->Locate(logicalPath);
}

// Returns a copy, so the caller can walk it while other threads go on reading.
std::vector<AssetReader::Opened> AssetReader::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

void AssetReader::ClearRecord() {
    std::lock_guard lock(mutex_);
    opened_.clear();
}

AssetReader& Assets() {
    if (Engine* engine = Engine::TryCurrent()) return engine->GetService<AssetReader>();
    // Tools and benchmarks that run no engine still read the shipped files.
    static AssetReader standalone;
    return standalone;
}

}  // namespace tv
