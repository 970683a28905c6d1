/*
 * Turns slip into tyre force: Evaluate reads one curve, and CombinedTyreForce scales two of them
 * by a shared slip vector.
 */
#include "platform/vehicle/FrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace tv {

float FrictionCurve::Evaluate(float slip) const {
    float x = std::fabs(slip);
    // These floors keep both divisions below away from zero.
    float xe = std::max(extremumSlip, 1e-4f);
    float xa = std::max(asymptoteSlip, xe + 1e-4f);
    float y;
    if (x < xe) {
        float u = x / xe;
        // Slope 0 at u = 1, so the pieces join smoothly; default slip 0.05 gives 0.6875.
        y = extremumValue * (1.5f * u - 0.5f * u * u * u);
    } else if (x < xa) {
        float w = (x - xe) / (xa - xe);
        y = extremumValue + (asymptoteValue - extremumValue) * (3.0f * w * w - 2.0f * w * w * w);
    } else {
        y = asymptoteValue;
    }
    return y * stiffness;
}

TyreForce CombinedTyreForce(const FrictionCurve& forward, const FrictionCurve& sideways, float forwardSlip,
                            float sideSlip, float load) {
    TyreForce f;
    if (!(load > 0.0f)) return f;
    float xf = std::max(forward.extremumSlip, 1e-4f);
    float xs = std::max(sideways.extremumSlip, 1e-4f);
    float nx = forwardSlip / xf;
    float ny = sideSlip / xs;
    float rho = std::sqrt(nx * nx + ny * ny);
    if (rho < 1e-9f) return f;
    // With default curves, slips 0.4 and 0.1 give rho 4.12, and side force drops from 1 to about
    // 0.18 of load.
    f.longitudinal = (nx / rho) * forward.Evaluate(rho * xf) * load;
    f.lateral = -(ny / rho) * sideways.Evaluate(rho * xs) * load;
    return f;
}

}  // namespace tv
