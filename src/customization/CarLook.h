#pragma once
// The look components of a catalogue car, for whoever assembles one (the car factory, the showroom),
// and the one-line read-out of a car's look for the console and tests.
#include <string>

#include "content/CarCatalogue.h"
#include "content/CarModel.h"

namespace tv {

class GameObject;
class VehicleController;

// Adds CarCustomization and CarWheels to the car built under root from `car` with `parts`. Call with the
// root inactive, after the model is built (the restore runs when the car first becomes active).
void AddCarLookComponents(GameObject& root, const content::CarDescription& car,
                          const content::CarModelParts& parts);

// "paint=#RRGGBB gloss=0.50 glass=#RRGGBBAA tint=0.50 sticker=3 slot=1 location=1 stickerColor=#RRGGBB
//  camouflage=- hologram=- proCamouflage=22 rim=4 rimColor=#RRGGBB caliperColor=#RRGGBB
//  proWheel=- frontCamber=... rearCamber=... frontRide=... rearRide=... plate=VELK", as the car shows
// it now (materials and wheels), "-" for what it does not wear. Empty for a car without its look.
std::string DescribeLook(VehicleController& car);

}  // namespace tv
