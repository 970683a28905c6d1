#pragma once
// Colours in the saved game state: three float keys, the base key followed by "R", "G" and "B"
// (0 to 1). Alpha is not stored and reads back as 1; a colour counts as present when its "R" key exists.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/store/PreferenceStore.h"

namespace tv {

// base + "R", base + "G", base + "B".
std::array<std::string, 3> SavedColorKeys(std::string_view baseKey);

// The three channels commit together, so a kill never leaves half a colour. Alpha is dropped.
void SaveColor(PreferenceStore& store, std::string_view baseKey, const glm::vec3& rgb);
void SaveColor(PreferenceStore& store, std::string_view baseKey, const glm::vec4& rgba);

bool HasSavedColor(const PreferenceStore& store, std::string_view baseKey);
// nullopt when absent; a channel missing beside a present "R" reads 0, as a plain float read would.
std::optional<glm::vec4> LoadColor(const PreferenceStore& store, std::string_view baseKey);
glm::vec4 LoadColor(const PreferenceStore& store, std::string_view baseKey, const glm::vec4& fallback);

void DeleteSavedColor(PreferenceStore& store, std::string_view baseKey);

}  // namespace tv
