#pragma once
// The test drive of a driving scene: its controller and finish screen.
namespace tv::scenes {

// Called once by the driving scene's builder, after AddDriveLoop and AddMissions.
void AddTestDrive();

}  // namespace tv::scenes
