/*
 * Saves a colour as three float preferences, one per channel, whose keys are the base key plus a
 * letter. Writing and deleting each group their three steps in one transaction, and the red key
 * alone decides whether a colour exists. Alpha is not stored.
 */
#include "platform/store/SavedColor.h"

namespace tv {

// A base key of "Sky" gives "SkyR", "SkyG" and "SkyB", in the order of the vector's components.
std::array<std::string, 3> SavedColorKeys(std::string_view baseKey) {
    std::array<std::string, 3> keys;
    const char channels[] = {'R', 'G', 'B'};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i].reserve(baseKey.size() + 1);
        keys[i].append(baseKey).push_back(channels[i]);
    }
    return keys;
}

void SaveColor(PreferenceStore& store, std::string_view baseKey, const glm::vec3& rgb) {
    const auto keys = SavedColorKeys(baseKey);
    PreferenceStore::Transaction tx(store);
    for (int i = 0; i < 3; ++i) store.SetFloat(keys[i], rgb[i]);
    tx.Commit();
}

// Drops alpha: (0.2, 0.4, 0.6, 0.5) loads back with alpha 1.
void SaveColor(PreferenceStore& store, std::string_view baseKey, const glm::vec4& rgba) {
    SaveColor(store, baseKey, glm::vec3(rgba));
}

bool HasSavedColor(const PreferenceStore& store, std::string_view baseKey) {
    return store.HasKey(SavedColorKeys(baseKey)[0]);
}

std::optional<glm::vec4> LoadColor(const PreferenceStore& store, std::string_view baseKey) {
    const auto keys = SavedColorKeys(baseKey);
    if (!store.HasKey(keys[0])) return std::nullopt;
    return glm::vec4(store.GetFloat(keys[0]), store.GetFloat(keys[1]), store.GetFloat(keys[2]), 1.0f);
}

// The fallback is returned whole, with its own alpha.
glm::vec4 LoadColor(const PreferenceStore& store, std::string_view baseKey, const glm::vec4& fallback) {
    return LoadColor(store, baseKey).value_or(fallback);
}

void DeleteSavedColor(PreferenceStore& store, std::string_view baseKey) {
    const auto keys = SavedColorKeys(baseKey);
    PreferenceStore::Transaction tx(store);
    for (const auto& key : keys) store.DeleteKey(key);
    tx.Commit();
}

}  // namespace tv
