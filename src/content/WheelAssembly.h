#pragma once
// The wheels of a car model. A wheel model (the node the vehicle package spins, steers and moves) holds:
//   "rim"        its first child: the mounted rim, scale rimScale; it holds "rimMesh" (rim renderer,
//                material slot 0) and "tyre" (tyre renderer), so the combined bounds under "rim" give
//                the wheel's radius
//   "brakeDisc"  spins with the wheel
//   "caliper"    holds still while the wheel spins (CaliperMount), follows steering and travel
// Right-hand wheels turn their parts half a revolution about Y instead of mirroring, so nothing is
// drawn inside out. Game code swapping rims calls MountRim().
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tv::content {

struct WheelFit {
    float radiusM = 0.33f;  // tyre outer radius
    float widthM = 0.22f;
    float rimRadiusM = 0.22f;  // where the tyre meets the rim
    float rimScale = 1.0f;     // the mounted rim's scale (rims bigger than stock grow the wheel)
    bool offRoadTyre = false;  // knobbly tread
    bool rightSide = false;
};

struct WheelMaterials {
    std::shared_ptr<Material> rim;
    std::shared_ptr<Material> caliper;
};

// Shared meshes (per engine). Tyre: unit radius and width, axis X, bore at rimRatio.
std::shared_ptr<Mesh> TyreMesh(float rimRatio, bool offRoad);
std::shared_ptr<Mesh> BrakeDiscMesh();
std::shared_ptr<Mesh> CaliperMesh();
std::shared_ptr<Material> TyreMaterial();
std::shared_ptr<Material> BrakeDiscMaterial();
std::shared_ptr<Material> CreateCaliperMaterial(const std::string& name, Color color);

// Keeps a caliper still while its wheel spins: each LateUpdate it takes the wheel's axle and its
// parent's up and holds the pose it had when built, in that spin-free frame.
class CaliperMount : public Component {
  public:
    void Awake() override;
    void LateUpdate() override;

  private:
    glm::vec3 restPosition_{0};
    glm::quat restRotation_{1, 0, 0, 0};
};

// Creates the wheel model `name` under parent at localPosition with its tyre, rim, disc and caliper.
GameObject& BuildWheel(Transform& parent, const std::string& name, glm::vec3 localPosition,
                       const WheelFit& fit, int rimIndex, const WheelMaterials& materials);
// Puts rim design rimIndex (with a tyre) on wheelModel as its first child "rim", replacing the one
// mounted before (destroyed at the end of the frame, renamed at once so lookups find the new one).
GameObject& MountRim(Transform& wheelModel, int rimIndex, const WheelFit& fit,
                     std::shared_ptr<Material> rimMaterial);

}  // namespace tv::content
