/*
 * Bakes catalogue cars into pairs of merged meshes and builds the template object that road cars
 * are copied from. For each car, BuildTrafficLooks has BuildShape put up the full model under an
 * inactive root, append its submeshes to the paint or the rest mesh with transforms and colours
 * baked in, and destroy the model again. The meshes sit in the content cache under the car's name,
 * so two descriptions with the same name share one pair. MakeRoadCarTemplate then hangs the first
 * pair on an object with a body, a collider and a colour component.
 */
#include "traffic/TrafficCarLook.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "content/CarModel.h"
#include "content/ContentCache.h"
#include "content/WorldDressing.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "traffic/TrafficData.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficVehicle.h"
#include "traffic/VehicleSetColor.h"

namespace tv::traffic {

namespace {

// The walk starts at t itself, so a renderer sitting directly on the ancestor counts as under it.
bool Under(const Transform& t, const GameObject* ancestor) {
    for (const Transform* p = &t; p; p = p->parent())
        if (&p->gameObject() == ancestor) return true;
    return false;
}

// Adds one submesh to a merged mesh, with m applied to its vertices and the tint multiplied into
// their colours, so that parts with different transforms and materials can share one draw. It
// works on a copy because the source is const and may need normals worked out first. A null tint
// keeps the vertex colours as they are, or white where there are none.
void Append(Mesh& into, const Mesh& from, const SubMesh& part, const glm::mat4& m, const Color* tint) {
    Mesh local = from;
    if (local.normals.size() != local.positions.size()) local.RecalculateNormals();
    // The inverse transpose keeps normals at right angles to the surface when m scales unevenly;
    // the normalize below restores their length.
    const glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
    std::uint32_t base = static_cast<std::uint32_t>(into.positions.size());
    // Only the part's own vertices are copied, each once.
    std::vector<std::int64_t> remap(local.positions.size(), -1);
    // remap gives a source vertex's index in the target, or -1 until it is first met. With 100
    // vertices already in the target, source indices 5, 6, 5 add two vertices and write 100, 101,
    // 100.
    for (std::uint32_t k = 0; k < part.indexCount; ++k) {
        std::uint32_t v = local.indices[part.indexOffset + k];
        if (remap[v] < 0) {
            remap[v] = into.positions.size();
            into.positions.push_back(glm::vec3(m * glm::vec4(local.positions[v], 1.0f)));
            into.normals.push_back(glm::normalize(n * local.normals[v]));
            Color c =
                local.colors.size() == local.positions.size() ? UnpackRgba8(local.colors[v]) : colors::kWhite;
            if (tint) c *= *tint;
            c.a = 1.0f;
            into.colors.push_back(PackRgba8(c));
        }
        into.indices.push_back(static_cast<std::uint32_t>(remap[v]));
    }
    (void)base;
}

TrafficShape BuildShape(const content::CarDescription& car) {
    TrafficShape shape;
    shape.size = {car.dimensions.widthM, car.dimensions.heightM, car.dimensions.lengthM};
    content::ContentCache& cache = content::ContentCache::Get();
    const std::string key = "traffic/" + car.name;
    shape.paint = cache.GetMesh(key + "/paint", [] { return Mesh::Create(); });
    shape.rest = cache.GetMesh(key + "/rest", [] { return Mesh::Create(); });
    // The same key gives back the same mesh objects, so appending to filled ones would double the
    // geometry.
    if (!shape.paint->positions.empty()) return shape;  // built before
    shape.paint->name = key + "/paint";
    shape.rest->name = key + "/rest";

    GameObject& root = GameObject::Create("trafficShape");
    root.SetActive(false);  // a quarry for meshes: nothing on it may wake
    content::CarModelParts parts = content::BuildCarModel(car, root);
    const GameObject* interior = parts.interior ? &parts.interior->gameObject() : nullptr;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh() || (interior && Under(r->transform(), interior))) continue;
        if (r->GetComponent<TextMesh3D>()) continue;
        const Mesh& mesh = *r->mesh();
        const glm::mat4 m = r->transform().localToWorldMatrix();
        for (std::size_t i = 0; i < mesh.submeshCount(); ++i) {
            const SubMesh part = mesh.submesh(i);
            // Only this slot stays untinted, because its colour comes later from each car's
            // renderer.
            if (r == parts.body.get() && i == static_cast<std::size_t>(content::kBodyPaintSlot)) {
                Append(*shape.paint, mesh, part, m, nullptr);
                continue;
            }
            std::shared_ptr<Material> material = r->MaterialForSubmesh(i);
            Color tint = material ? material->GetColor("_Color") : colors::kWhite;
            // The rest mesh is drawn with a single Lit material and full alpha, so glass can only
            // be told apart by a darker colour: a channel of 0.8 becomes 0.52.
            if (material && material->shader() == ShaderKind::Glass)
                tint = glm::mix(tint, colors::kBlack, 0.35f);
            Append(*shape.rest, mesh, part, m, &tint);
        }
    }
    Destroy(root);
    // The appends wrote straight into the vertex and index arrays, so each mesh is notified once,
    // after the last of them.
    shape.paint->Changed();
    shape.rest->Changed();
    return shape;
}

}  // namespace

TrafficLooks BuildTrafficLooks(const std::vector<content::CarDescription>& cars) {
    TrafficLooks looks;
    content::ContentCache& cache = content::ContentCache::Get();
    looks.paint = cache.GetMaterial("traffic/paint", [] {
        auto m = Material::Create(ShaderKind::CarPaint, "TrafficPaint");
        m->SetFloat("_Glossiness", 0.6f);
        return m;
    });
    looks.rest =
        cache.GetMaterial("traffic/rest", [] { return Material::Create(ShaderKind::Lit, "TrafficTrim"); });
    for (const content::CarDescription& car : cars) looks.shapes.push_back(BuildShape(car));
    return looks;
}

// Needs at least one shape in looks, since front() on an empty vector is undefined.
GameObject& MakeRoadCarTemplate(const TrafficLooks& looks, const std::vector<Color>& colors) {
    GameObject& templ = GameObject::Create("TrafficCarTemplate");
    templ.SetActive(false);
    templ.AddComponent<TrafficData>();
    const TrafficShape& shape = looks.shapes.front();
    // These cars glide on their own, but the player's car they meet is pushed aside, never driven
    // through. The traffic system's cars keep their distance from them instead: a glider ploughing
    // into a queue would only shove its cars into one another.
    const int layer = std::max(content::WorldLayer(kRoadCarLayerName), 0);
    Physics::IgnoreLayerCollision(layer, std::max(content::WorldLayer(kTrafficCarLayerName), 0));
    Physics::IgnoreLayerCollision(layer, layer);
    templ.SetLayer(layer);
    auto& body = templ.AddComponent<Rigidbody>();
    // A kinematic body is moved by code and not by contacts, so a collision does not knock the car
    // off its lane.
    body.isKinematic = true;
    body.mass = 1200.0f;
    auto& box = templ.AddComponent<BoxCollider>();
    box.size = shape.size;
    // The object's origin rides kRideHeight above the road, so the box and both meshes are lowered
    // by that much. For a height of 1.4 the centre is at 0.7 - kRideHeight, which puts the bottom
    // face at -kRideHeight, level with the origin of the meshes.
    box.center = {0.0f, shape.size.y * 0.5f - kRideHeight, 0.0f};
    auto& colour = templ.AddComponent<VehicleSetColor>();
    colour.colors = colors;
    for (bool paint : {true, false}) {
        GameObject& g = GameObject::Create(paint ? "paint" : "rest", &templ.transform());
        g.transform().SetLocalPosition({0.0f, -kRideHeight, 0.0f});
        auto& r = g.AddComponent<MeshRenderer>();
        r.SetMesh(paint ? shape.paint : shape.rest);
        r.SetSharedMaterial(paint ? looks.paint : looks.rest);
        if (paint) colour.bodyRenderer.emplace_back(r);
    }
    return templ;
}

}  // namespace tv::traffic
