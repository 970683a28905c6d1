#pragma once
// Tyre friction as slip curves: force over load against slip, flat at the extremum and at the
// asymptote, and the combination of forward and sideways slip into one grip budget. Inline: a car's step
// evaluates them some eighty times.
#include <algorithm>
#include <cmath>

namespace tv {

struct FrictionCurve {
    float extremumSlip = 0.10f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.40f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    // Force / load for a slip magnitude (sign ignored).
    float Evaluate(float slip) const;
};

struct TyreForce {
    float longitudinal = 0.0f;  // N, along the wheel's forward axis (traction positive)
    float lateral = 0.0f;       // N, along the wheel's right axis
};

// Combined slip: each slip normalised by its extremum, the pair read as one vector so that a wheel
// spinning or locked loses most of its side grip. forwardSlip > 0 under traction; sideSlip is the
// angle (rad) of the contact velocity, positive when it moves to the right. load in N.
inline TyreForce CombinedTyreForce(const FrictionCurve& forward, const FrictionCurve& sideways,
                                   float forwardSlip, float sideSlip, float load);

inline float FrictionCurve::Evaluate(float slip) const {
    float x = std::fabs(slip);
    float xe = std::max(extremumSlip, 1e-4f);
    float xa = std::max(asymptoteSlip, xe + 1e-4f);
    float y;
    if (x < xe) {
        float u = x / xe;
        y = extremumValue * (1.5f * u - 0.5f * u * u * u);
    } else if (x < xa) {
        float w = (x - xe) / (xa - xe);
        y = extremumValue + (asymptoteValue - extremumValue) * (3.0f * w * w - 2.0f * w * w * w);
    } else {
        y = asymptoteValue;
    }
    return y * stiffness;
}

inline TyreForce CombinedTyreForce(const FrictionCurve& forward, const FrictionCurve& sideways,
                                   float forwardSlip, float sideSlip, float load) {
    TyreForce f;
    if (!(load > 0.0f)) return f;
    float xf = std::max(forward.extremumSlip, 1e-4f);
    float xs = std::max(sideways.extremumSlip, 1e-4f);
    float nx = forwardSlip / xf;
    float ny = sideSlip / xs;
    float rho = std::sqrt(nx * nx + ny * ny);
    if (rho < 1e-9f) return f;
    f.longitudinal = (nx / rho) * forward.Evaluate(rho * xf) * load;
    f.lateral = -(ny / rho) * sideways.Evaluate(rho * xs) * load;
    return f;
}

}  // namespace tv
