#pragma once
// The music player object: a MusicManager with the synthesised tracks of the sound library and its
// AudioSource on the "Music" mixer group. Put one in every scene that may be the first to play music;
// the first one created keeps playing across scene loads and later ones remove themselves.
namespace tv {

class MusicManager;

namespace scenes {

// Creates the root object "MusicManager" in the active scene (or the scene being built).
MusicManager& CreateMusicPlayer();

}  // namespace scenes
}  // namespace tv
