#pragma once
// Sets up the engine and its services for one run of the game and runs the frame loop.
#include "Options.h"

namespace tv {

int RunGame(const Options& options);

}  // namespace tv
