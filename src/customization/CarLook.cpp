// Placeholder definitions; the real ones replace this file.
#include "customization/CarLook.h"

namespace tv {

void AddCarLookComponents(GameObject&, const content::CarDescription&, const content::CarModelParts&) {}
std::string DescribeLook(VehicleController&) {
    return {};
}

}  // namespace tv
