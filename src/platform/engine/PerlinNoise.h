#pragma once
// Smooth two-dimensional gradient noise in 0..1 (about 0.5 on average), the same values on every run and
// platform: camera shake and other small jitters read it along a line through time.
namespace tv {

// Gradient noise on the unit grid; exactly 0.5 at every whole-number point, continuous with a continuous
// slope everywhere. Not a NaN for any finite input; very large coordinates wrap with the grid's period.
float PerlinNoise(float x, float y);

}  // namespace tv
