// The interior a player sees through the windows: seats with headrests, the dashboard with its
// binnacle, the centre console and a rear bench on four-door cars. The body's shell closes at the belt
// line, so everything is sized to show above it. The steering wheel is its own object so it can turn.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/CarParts.h"
#include "platform/render/MeshBuilder.h"

namespace tv::content {
namespace {

const Color kSeat{1, 1, 1, 1};
const Color kSeatSide{0.75f, 0.75f, 0.78f, 1};
const Color kDash{0.45f, 0.45f, 0.48f, 1};
const Color kDark{0.16f, 0.16f, 0.17f, 1};

// z of the inside of the windscreen at height y.
float WindscreenZ(const CarShape& s, float y) {
    float t = std::clamp((y - s.beltY) / std::max(0.05f, s.roofY - s.beltY), 0.0f, 1.0f);
    return s.zA - t * (s.zA - s.zB);
}

float FrontSeatZ(const CarShape& s) {
    float z = s.zB - std::clamp((s.zB - s.zC) * 0.55f, 0.3f, 0.6f);
    return std::max(z, s.zD + 0.25f);
}

void Seat(SurfaceBuilder& b, const CarShape& s, float x, float z, float width) {
    const float cushionY = s.beltY - 0.18f;
    const float headTop = s.roofY - 0.09f;
    const float backTop = headTop - 0.2f;
    const float backH = std::max(0.2f, backTop - cushionY);
    b.SetColor(kSeat);
    b.SetSmooth(false);
    b.BeveledBox({x, cushionY - 0.06f, z + 0.25f}, {width, 0.12f, 0.5f}, 0.03f);
    // The back leans 14 degrees; side bolsters a shade darker.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, cushionY, z)) *
                  glm::rotate(glm::mat4(1.0f), glm::radians(-14.0f), glm::vec3(1, 0, 0));
    b.SetTransform(m);
    b.BeveledBox({0, backH * 0.5f, 0}, {width * 0.8f, backH, 0.11f}, 0.03f);
    b.SetColor(kSeatSide);
    for (float side : {-1.0f, 1.0f})
        b.BeveledBox({side * width * 0.45f, backH * 0.45f, -0.01f}, {width * 0.12f, backH * 0.85f, 0.14f},
                     0.02f);
    b.SetColor(kSeat);
    b.BeveledBox({0, backH + 0.11f, -0.01f}, {width * 0.5f, 0.16f, 0.09f}, 0.03f);
    b.SetColor(kDark);
    b.Box({0, backH + 0.02f, -0.01f}, {0.03f, 0.05f, 0.03f});
    b.ResetTransform();
    b.SetColor(kSeat);
}

}  // namespace

glm::vec3 SteeringWheelPosition(const CarShape& s) {
    float y = s.beltY + std::min(0.1f, (s.roofY - s.beltY) * 0.22f);
    float dashRear = WindscreenZ(s, s.beltY + 0.08f) - 0.42f;
    return {-s.beltHalfWidth * 0.48f, y, dashRear - 0.1f};
}

glm::vec3 DriverEyePosition(const CarShape& s) {
    const glm::vec3 wheel = SteeringWheelPosition(s);
    const float z = FrontSeatZ(s) + 0.12f;
    // The height that leaves as much windscreen above the line of sight (to the roof's front edge) as
    // below it (to the top of the steering wheel's rim or of the instrument hood, whichever is worse).
    const glm::vec2 header(s.zB, s.roofY - 0.04f);
    const float dashTop = s.beltY + 0.07f;
    const float hoodRear = WindscreenZ(s, dashTop) - 0.42f + 0.02f;
    const glm::vec2 lows[] = {{wheel.z + 0.08f, wheel.y + 0.19f}, {hoodRear, dashTop + 0.05f}};
    float y = s.beltY;
    for (glm::vec2 low : lows) {
        const float up = std::max(header.x - z, 0.05f), down = std::max(low.x - z, 0.05f);
        y = std::max(y, (header.y * down + low.y * up) / (up + down));
    }
    return {wheel.x, std::clamp(y, s.beltY + 0.1f, s.roofY - 0.08f), z};
}

float SteeringWheelTiltDeg(const CarShape&) {
    return 24.0f;
}

void BuildInterior(const CarShape& s, SurfaceBuilder& b) {
    const float wb = s.beltHalfWidth - 0.04f;
    // Dashboard under the windscreen, with a hood over the instruments on the driver's side.
    float dashTop = s.beltY + 0.07f;
    float front = WindscreenZ(s, dashTop) - 0.02f;
    float rear = front - 0.4f;
    b.SetColor(kDash);
    b.SetSmooth(false);
    glm::vec3 p[8] = {
        {-wb, s.beltY - 0.25f, front}, {wb, s.beltY - 0.25f, front},  {wb, s.beltY - 0.25f, rear},
        {-wb, s.beltY - 0.25f, rear},  {-wb, dashTop, front - 0.05f}, {wb, dashTop, front - 0.05f},
        {wb, dashTop - 0.04f, rear},   {-wb, dashTop - 0.04f, rear},
    };
    b.Hexahedron(p);
    glm::vec3 wheel = SteeringWheelPosition(s);
    b.SetColor(kDark);
    b.BeveledBox({wheel.x, dashTop + 0.02f, rear + 0.12f}, {0.36f, 0.06f, 0.2f}, 0.03f);
    // Centre console between the front seats.
    float seatZ = FrontSeatZ(s);
    b.SetColor(kDash);
    b.BeveledBox({0, s.beltY - 0.12f, (rear + seatZ) * 0.5f}, {0.22f, 0.2f, std::max(0.2f, rear - seatZ)},
                 0.03f);

    float seatW = std::min(0.52f, wb * 0.78f);
    for (float side : {-1.0f, 1.0f}) Seat(b, s, side * wb * 0.48f, seatZ, seatW);
    // A rear bench where there is room for one.
    float benchZ = seatZ - 0.85f;
    if (s.fourDoors && benchZ > s.zD + 0.15f && s.style != BodyStyle::Pickup) {
        for (float side : {-1.0f, 1.0f}) Seat(b, s, side * wb * 0.45f, benchZ, std::min(0.6f, wb * 0.85f));
    }
    // Rear parcel shelf or cab back wall.
    b.SetColor(kDark);
    b.Box({0, s.beltY - 0.02f, s.zD + 0.12f}, {2 * wb, 0.04f, 0.2f});
    b.SetColor(kSeat);
}

std::shared_ptr<Mesh> BuildSteeringWheelMesh() {
    SurfaceBuilder b;
    const float radius = 0.19f, grip = 0.017f;
    // The rim: a torus about the local Z axis (a lathe about X, turned).
    std::vector<glm::vec2> circle;
    for (int i = 0; i < 6; ++i) {
        float a = glm::two_pi<float>() * i / 6;
        circle.push_back({radius + grip * std::cos(a), grip * std::sin(a)});
    }
    MeshBuilder torus;
    torus.AddLathe(circle, 16, 70.0f);
    b.SetColor(kDark);
    b.SetTransform(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    b.AppendMesh(*torus.Build());
    b.ResetTransform();
    // Spokes to the left, right and bottom, and the hub with its badge.
    b.SetSmooth(false);
    b.Box({-radius * 0.5f, -0.01f, 0.01f}, {radius, 0.04f, 0.02f});
    b.Box({radius * 0.5f, -0.01f, 0.01f}, {radius, 0.04f, 0.02f});
    b.Box({0, -radius * 0.5f, 0.01f}, {0.05f, radius, 0.02f});
    b.BeveledBox({0, -0.01f, 0.02f}, {0.1f, 0.08f, 0.05f}, 0.01f);
    b.SetColor(kDash);
    b.Box({0, -0.01f, -0.004f}, {0.03f, 0.02f, 0.005f});
    b.SetColor(kDark);
    MeshBuilder column;
    column.AddCylinder({0, 0, 0}, 0.025f, 0.26f, 8);
    b.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 0.15f)) *
                   glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    b.AppendMesh(*column.Build());
    b.ResetTransform();
    return b.Build("steeringWheel", 50.0f);
}

}  // namespace tv::content
