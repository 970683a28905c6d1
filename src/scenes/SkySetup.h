#pragma once
// The driving scene's sun, sky and haze.
namespace tv::scenes {

void SetUpSky();

}  // namespace tv::scenes
