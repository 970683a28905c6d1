/*
 * Adds the console command that prints DescribeLook's line for the player's vehicle, or an error
 * when there is no vehicle or that line is empty.
 */
#include "customization/CarLook.h"
#include "platform/automation/Console.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "session/ConsoleCommands.h"

namespace tv {

void RegisterLookCommands(Console& c) {
    c.Register("look", "look", 0, 0, [](const CommandArgs&) {
        // Looked up on each call, so no vehicle is held between commands.
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        if (!car) return CommandResult::Error("no car");
        std::string line = DescribeLook(*car);
        if (line.empty()) return CommandResult::Error("car '" + car->carName + "' has no look components");
        return CommandResult::Text(line);
    });
}

}  // namespace tv
