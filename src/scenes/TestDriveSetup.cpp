#include "scenes/TestDriveSetup.h"

namespace tv::scenes {

void AddTestDrive() {}

}  // namespace tv::scenes
