#pragma once
// The scenes of the build list by name and build index. Saved data, console scripts and the tools load
// scenes by these names, and the boot step and the drive screens rely on the garage being index 1, so
// every name and index is spelled here only:
//   SceneLoader::Load(scenes::kGarage);
//   if (Engine::Current().activeScene().buildIndex == scenes::kGarageIndex) ...

namespace tv::scenes {

inline constexpr const char* kBoot = "0_boot";
inline constexpr const char* kGarage = "1_garage";
inline constexpr const char* kFreeDrive = "2NormalFreeSorunsuzFinish";

inline constexpr int kBootIndex = 0;
inline constexpr int kGarageIndex = 1;
inline constexpr int kFreeDriveIndex = 2;
inline constexpr int kSceneCount = 3;

}  // namespace tv::scenes
