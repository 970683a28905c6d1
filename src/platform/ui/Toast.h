#pragma once
// A short message over everything else (an advert that could not load, a saved plate): a glass
// panel near the bottom of the top-most canvas that fades in, stays and fades out on unscaled time, so
// it also shows while the game is paused. A new toast replaces the one on screen. Headless it is laid
// out like any other UI; without an engine or a canvas it does nothing.
#include <string_view>

namespace tv {

void ShowToast(std::string_view text, float seconds = 2.5f);

}  // namespace tv
