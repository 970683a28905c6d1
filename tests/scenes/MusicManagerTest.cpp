/*
 * Checks that one music player and its playlist carry on across scene loads. Two of the three
 * scenes create a player and the third has no builder. Load switches between them and waits for
 * the loader, after which the tests read MusicManager::instance(), its source and its playlist
 * sequence. Counting the running sequences reveals a second playlist that the player's own state
 * would not show.
 */
#include <gtest/gtest.h>

#include "core/MusicManager.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/SceneLoader.h"
#include "scenes/MusicPlayer.h"
#include "support/TestEngine.h"

// The core tests do not link the scenes library; the one builder they need is compiled in here.

namespace tv {
namespace {

void BuildMusicScene(SceneBuild&) {
    scenes::CreateMusicPlayer();
    GameObject::Create("sceneMarker");
}

class MusicManagerTest : public test::EngineFixture {
  protected:
    MusicManagerTest() {
        engine().SetBuildList({{"garage", BuildMusicScene}, {"drive", BuildMusicScene}, {"empty", nullptr}});
    }
    // The wait stops after 30 frames so that a stuck load cannot hang the test. Two more frames
    // then give the new scene's objects time to start and a surplus player time to go.
    void Load(const std::string& name) {
        ASSERT_TRUE(SceneLoader::Load(name));
        for (int i = 0; i < 30 && engine().GetService<SceneLoader>().isLoading(); ++i) Frames(1);
        Frames(2);
    }
};

TEST_F(MusicManagerTest, PlaysTheLibraryTracksOnTheMusicGroupFromTheFirstFrame) {
    Load("garage");
    MusicManager* music = MusicManager::instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->musicClips.size(), SoundLibrary::Get().MusicTracks().size());
    EXPECT_FALSE(music->musicClips.empty());
    ASSERT_TRUE(music->musicSource);
    AudioSource& source = *music->musicSource;
    EXPECT_EQ(source.outputGroup(), "Music");
    EXPECT_FALSE(source.loop) << "the queue, not the source, moves on to the next track";
    ASSERT_TRUE(source.clip);
    EXPECT_TRUE(std::find(music->musicClips.begin(), music->musicClips.end(), source.clip) !=
                music->musicClips.end());
    EXPECT_TRUE(music->isMusicRunning());
}

TEST_F(MusicManagerTest, APlayerInALaterSceneRemovesItselfAndTheFirstKeepsPlaying) {
    Load("garage");
    MusicManager* first = MusicManager::instance();
    ASSERT_NE(first, nullptr);
    // The id, clip and sequence handle are kept as values, so they can still be compared if the
    // first player has been destroyed.
    const ObjectId firstId = first->objectId();
    const AudioClipPtr playing = first->musicSource->clip;
    const SequenceHandle loop = first->musicLoop;
    // Covers another scene with a player, the first scene again, and one that creates no player,
    // where the music has to survive by itself.
    for (const char* scene : {"drive", "garage", "empty"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        auto all = FindObjectsOfType<MusicManager>();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0]->objectId(), firstId);
        EXPECT_EQ(MusicManager::instance(), all[0]);
        EXPECT_EQ(all[0]->musicSource->clip, playing) << "the track in progress was not interrupted";
        EXPECT_EQ(all[0]->musicLoop.id, loop.id);
    }
    EXPECT_EQ(engine().runningSequenceCount(), 1u) << "the discarded players started no playlist";
}

TEST_F(MusicManagerTest, StopMusicEndsThePlaylistAndStartMusicBeginsAgain) {
    Load("garage");
    MusicManager& music = *MusicManager::instance();
    music.StopMusic();
    EXPECT_FALSE(music.isMusicRunning());
    // The playlist is the one sequence running in this scene, so the count drops to exactly zero.
    EXPECT_EQ(engine().runningSequenceCount(), 0u);
    music.StartMusic();
    music.StartMusic();  // twice: still one playlist
    Frames(1);
    EXPECT_TRUE(music.isMusicRunning());
    EXPECT_EQ(engine().runningSequenceCount(), 1u);
}

TEST_F(MusicManagerTest, APlayerWithoutASourceGetsOneOnTheMusicGroup) {
    test::LogCapture log;
    MusicManager& music = GameObject::Create("bare").AddComponent<MusicManager>();
    Frames(1);
    ASSERT_TRUE(music.musicSource);
    EXPECT_EQ(music.musicSource->outputGroup(), "Music");
    // The missing source is made good, yet it is still reported as an error, and just once.
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
}  // namespace tv
