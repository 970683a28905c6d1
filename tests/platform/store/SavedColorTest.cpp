/*
 * Checks that a colour is saved as three floats under a base key plus R, G and B, and that alpha
 * is not stored but comes back as 1.
 */
#include "platform/store/SavedColor.h"

#include <gtest/gtest.h>

#include <string>

#include "core/SavedKeys.h"

namespace tv {
namespace {

TEST(SavedColor, ThreeChannelsWithAlphaOne) {
    auto store = PreferenceStore::InMemory();
    const std::string base = keys::CarBodyColor("FERRARI");
    EXPECT_FALSE(HasSavedColor(*store, base));
    EXPECT_FALSE(LoadColor(*store, base));
    // With nothing saved the fallback is returned whole, its own alpha of 0.4 included.
    EXPECT_EQ(LoadColor(*store, base, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f)), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));

    SaveColor(*store, base, glm::vec4(0.25f, 0.5f, 0.75f, 0.2f));
    EXPECT_EQ(store->GetFloat("FERRARIbodyColorG"), 0.5f);
    EXPECT_FALSE(store->HasKey("FERRARIbodyColorA"));
    EXPECT_EQ(LoadColor(*store, base, glm::vec4(0.0f)), glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));

    // Presence is the "R" key alone.
    store->SetFloat("stickerColorR", 1.0f);
    // The missing G and B keys read as 0.
    EXPECT_EQ(LoadColor(*store, "stickerColor"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

    DeleteSavedColor(*store, base);
    EXPECT_FALSE(store->HasKey("FERRARIbodyColorR") || store->HasKey("FERRARIbodyColorB"));
}

}  // namespace
}  // namespace tv
