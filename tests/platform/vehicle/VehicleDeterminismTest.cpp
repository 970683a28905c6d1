#include <cmath>
#include <cstdint>
#include <cstring>

#include "VehicleFixture.h"

namespace tv {
namespace {

using test::VehicleFixture;

// FNV-1a over the exact bits of the car's state after every step of a scripted drive.
std::uint64_t HashDrive(VehicleFixture& f, VehicleController& c) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (int i = 0; i < 600; ++i) {
        float t = i * 0.02f;
        DriveControls in;
        in.throttle = t < 8.0f ? 1.0f : 0.0f;
        in.steer = std::sin(t * 0.9f) * (t > 3.0f ? 0.6f : 0.0f);
        in.handbrake = (t > 5.0f && t < 5.5f) ? 1.0f : 0.0f;
        in.brake = t > 10.0f ? 1.0f : 0.0f;
        c.input = in;
        f.Step();
        glm::vec3 p = c.transform().position();
        glm::quat q = c.transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, c.engineRPM}) mix(v);
    }
    return h;
}

TEST_F(VehicleFixture, ScriptedDriveIsDeterministic) {
    Ground();
    VehicleController& a = Car({0, 0, -1000});
    Step(1);
    std::uint64_t first = HashDrive(*this, a);
    // The same drive again in a fresh engine gives the same bits.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    Ground();
    VehicleController& b = Car({0, 0, -1000});
    Step(1);
    std::uint64_t second = HashDrive(*this, b);
    EXPECT_EQ(first, second);
    // Stored from a reference run; a change here means the driving changed.
    constexpr std::uint64_t kStored = 0xdf39f0b83756eb8cull;
    EXPECT_EQ(first, kStored) << std::hex << "0x" << first;
}

}  // namespace
}  // namespace tv
