#pragma once
// Tyre friction as slip curves: force over load against slip, flat at the extremum and at the
// asymptote, and the combination of forward and sideways slip into one grip budget.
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
TyreForce CombinedTyreForce(const FrictionCurve& forward, const FrictionCurve& sideways, float forwardSlip,
                            float sideSlip, float load);

}  // namespace tv
