// What every test file includes on top of the game's common headers (TARVANO_PCH).
#pragma once
#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
