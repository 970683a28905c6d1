#pragma once
// What a traffic car looks like: a catalogue car's body in two meshes built once per shape and shared
// by every car of that shape. The paint mesh takes each car's colour through its renderer's property
// block over one shared paint material; everything else (trim, glass, lamps, wheels) is one mesh with
// its colours in the vertices. Two draws a car, however many cars.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/CarCatalogue.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tv {
class GameObject;
}

namespace tv::traffic {

struct TrafficShape {
    std::shared_ptr<Mesh> paint;
    std::shared_ptr<Mesh> rest;
    glm::vec3 size{1.8f, 1.4f, 4.3f};  // width, height, length
};

struct TrafficLooks {
    std::vector<TrafficShape> shapes;
    std::shared_ptr<Material> paint;  // CarPaint, colour per renderer
    std::shared_ptr<Material> rest;   // Lit, vertex colours
};

// The shapes of these cars (through the engine's content cache, so a second call builds nothing).
TrafficLooks BuildTrafficLooks(const std::vector<content::CarDescription>& cars);

// The template the road network's cars are copied from: the first shape of `looks`, its paint coloured
// per car from `colors`, brought down onto the road from the height those cars ride at. It is made
// inactive, so only the copies are seen.
GameObject& MakeRoadCarTemplate(const TrafficLooks& looks, const std::vector<Color>& colors);

}  // namespace tv::traffic
