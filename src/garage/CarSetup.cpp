/*
 * Gives a car's root object its stats and tuning components, from a catalogue description or, for
 * a car built bare, from the catalogue entry found by name. Both ways meet in one function, which
 * fills the stats and links the number plates before adding the tuning, since the tuning takes the
 * car's name from the stats as it wakes.
 */
#include "garage/CarSetup.h"

#include "garage/CarTuning.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/TextMesh3D.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {
namespace {

// The shipped catalogue read once per engine, for cars that come without their stats.
class CatalogueStats final : public EngineService {
  public:
    // The result points into cars_, which is not changed after the one load.
    const content::CarDescription* Find(const std::string& name) {
        if (!loaded_) {
            // Set before the load, so a catalogue that fails to load is not tried again: later
            // lookups then find nothing.
            loaded_ = true;
            content::CarCatalogueResult r = content::LoadCarCatalogueAsset();
            if (r.ok()) cars_ = std::move(r.cars);
        }
        for (const content::CarDescription& c : cars_) {
            if (c.name == name) return &c;
        }
        return nullptr;
    }

  private:
    bool loaded_ = false;
    std::vector<content::CarDescription> cars_;
};

}  // namespace

CarStatsValues StatsValuesFor(const content::CarDescription& car) {
    CarStatsValues v;
    v.carName = car.name;
    v.speed = car.scores.speed;
    v.handling = car.scores.handling;
    v.offroad = car.scores.offroad;
    v.price = car.price;
    v.isDiamondBuy = car.currency == content::Currency::Diamond;
    return v;
}

void AddCarGameComponents(GameObject& root, const CarStatsValues& values) {
    CarStats& stats = root.AddComponent<CarStats>();
    stats.Apply(values);
    if (Transform* front = root.transform().Find("numberPlateFront")) {
        stats.numberPlate = Ref<TextMesh3D>(front->gameObject().GetComponent<TextMesh3D>());
    }
    if (Transform* back = root.transform().Find("numberPlateBack")) {
        stats.extraNumberPlates.emplace_back(back->gameObject().GetComponent<TextMesh3D>());
    }
    root.AddComponent<CarTuning>();
}

void EnsureCarGameComponents(VehicleController& car) {
    GameObject& root = car.gameObject();
    if (root.GetComponent<CarStats>()) return;
    CarStatsValues values;
    // Kept when the catalogue has no such car, so the stats and the saved tuning still go by its
    // name.
    values.carName = car.carName;
    if (const content::CarDescription* d = Engine::Current().GetService<CatalogueStats>().Find(car.carName)) {
        values = StatsValuesFor(*d);
    }
    // Built without its game components: wake them as a factory would, with the root inactive.
    const bool wasActive = root.activeSelf();
    root.SetActive(false);
    AddCarGameComponents(root, values);
    root.SetActive(wasActive);
}

}  // namespace tv
