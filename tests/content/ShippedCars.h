#pragma once
// The shipped car catalogue, read once per test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "content/CarCatalogue.h"

namespace tv::content {

inline const std::vector<CarDescription>& ShippedCars() {
    static const std::vector<CarDescription> cars = [] {
        auto r = LoadCarCatalogue(std::filesystem::path(TARVANO_SOURCE_DIR) / "assets" / "cars.json");
        EXPECT_TRUE(r.ok()) << r.error;
        return r.cars;
    }();
    return cars;
}

}  // namespace tv::content
