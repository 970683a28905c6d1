/*
 * Checks how trigger volumes switch the terrain and tree-rock layers in a camera's culling mask.
 * Two tests call the handlers directly with bare colliders, so only the layer of the shape
 * matters; the third drives a real car through physics and then uses the respawn. The fixture
 * names both layers and makes the one camera that the volumes share, so the mask carries over from
 * one step to the next within a test. The last test never sets the respawn's terrain callback
 * itself, so its final check also proves that the respawn and the volume get connected.
 */
#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/render/RenderLayers.h"
#include "platform/vehicle/Vehicle.h"
#include "support/TestEngine.h"
#include "world/CarReSpawn.h"
#include "world/SetTerrainObject.h"

namespace tv::test {
namespace {

constexpr int kTerrain = 8, kTreeRock = 9;
// One bit for each layer number: 0x100 | 0x200 = 0x300.
constexpr std::uint32_t kBoth = (1u << kTerrain) | (1u << kTreeRock);

class SetTerrainObjectTest : public EngineFixture {
  protected:
    // The names have to be registered before a volume acts, because the bits to switch are looked
    // up by name.
    SetTerrainObjectTest() {
        engine().GetService<PhysicsWorld>();
        RenderLayers::Get().SetLayerName(kTerrain, "Terrain");
        RenderLayers::Get().SetLayerName(kTreeRock, "TreeRock");
        camera_ = &GameObject::Create("MainCamera").AddComponent<Camera>();
    }
    SetTerrainObject& Volume(bool shows, glm::vec3 at = {0, 0, 0}) {
        GameObject& g = GameObject::Create(shows ? "ShowTerrain" : "HideTerrain");
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {10, 10, 10};
        auto& v = g.AddComponent<SetTerrainObject>();
        v.cam = Ref<Camera>(camera_);
        v.isOpenTerrainMask = shows;
        return v;
    }
    // Never placed inside a volume; it is passed straight to OnTriggerEnter to stand for something
    // that entered.
    static Collider& Shape(int layer) {
        GameObject& g = GameObject::Create("Shape");
        g.SetLayer(layer);
        return g.AddComponent<BoxCollider>();
    }
    // Not owned here: the component belongs to its game object.
    Camera* camera_ = nullptr;
};

TEST_F(SetTerrainObjectTest, OnlyThePlayerCarSwitchesBothLayersAndNothingElse) {
    SetTerrainObject& hide = Volume(false);
    SetTerrainObject& show = Volume(true);
    // 0xfffffcff, the full mask without bits 8 and 9. Comparing the whole mask shows that no other
    // layer is touched.
    const std::uint32_t others = ~kBoth;
    hide.OnTriggerEnter(Shape(0));
    hide.OnTriggerEnter(Shape(7));
    EXPECT_EQ(camera_->cullingMask, 0xffffffffu) << "shapes off layer 21 do nothing";
    hide.OnTriggerEnter(Shape(21));
    EXPECT_EQ(camera_->cullingMask, others);
    show.OpenTerrainRender();
    EXPECT_EQ(camera_->cullingMask, others) << "only a hiding volume opens on request";
    show.OnTriggerEnter(Shape(21));
    EXPECT_EQ(camera_->cullingMask, 0xffffffffu);
    // Starting from an empty mask shows that opening adds the two bits and doesn't simply set them
    // all.
    camera_->cullingMask = 0;
    hide.OpenTerrainRender();
    EXPECT_EQ(camera_->cullingMask, kBoth);
    camera_->cullingMask = 0;
    // Unlike OpenTerrainRender, this call also works on a showing volume.
    show.OpenTerrainRenderUpDown();
    EXPECT_EQ(camera_->cullingMask, kBoth);
}

TEST_F(SetTerrainObjectTest, LayersNobodyRegisteredLeaveTheMaskAlone) {
    // Replaces the names set by the fixture, so the volume finds neither layer and has no bits to
    // clear.
    RenderLayers::Get().SetLayerName(kTerrain, "");
    RenderLayers::Get().SetLayerName(kTreeRock, "");
    Volume(false).OnTriggerEnter(Shape(21));
    EXPECT_EQ(camera_->cullingMask, 0xffffffffu);
    SetTerrainObject& unset = Volume(false);
    unset.cam = nullptr;
    unset.OnTriggerEnter(Shape(21));  // no camera: nothing to switch, nothing crashes
}

TEST_F(SetTerrainObjectTest, TheCarDrivingIntoAVolumeHidesAndTheRespawnShowsAgainEastOfTheLine) {
    Physics::SetGravity({0, 0, 0});
    // Ten wide around z = 20, so it spans z from 15 to 25: clear of the car's start at the origin
    // and around the place it is moved to later.
    Volume(false, {0, 0, 20});
    GameObject& root = GameObject::Create("car");
    VehicleController& car = BuildVehicle(DefaultVehicleDef(), root);
    VehicleRegistry::Get().RegisterPlayerVehicle(car);
    CarReSpawn& respawn = GameObject::Create("CarReSpawn").AddComponent<CarReSpawn>();
    GameObject& east = GameObject::Create("east");
    east.transform().SetPosition({100, 1, 0});
    GameObject& west = GameObject::Create("west");
    west.transform().SetPosition({-1000, 1, 0});
    // Gives the respawn time to take the registered car; CarTeleport below acts on that car.
    Seconds(0.4);
    ASSERT_EQ(respawn.PlayerCar.get(), &car);
    car.Transport({0, 1, 20}, glm::quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_EQ(camera_->cullingMask & kBoth, 0u) << "the car's shapes entered the hiding volume";

    respawn.pointArray = {Ref<GameObject>(west)};
    // No frame runs between here and the end, so the mask can change only through CarTeleport
    // itself. The first target, x = -1000, is past the line; the second, x = 100, is not.
    respawn.CarTeleport();
    EXPECT_EQ(camera_->cullingMask & kBoth, 0u) << "west of the line the terrain stays as it was";
    respawn.pointArray = {Ref<GameObject>(east)};
    respawn.CarTeleport();
    EXPECT_EQ(camera_->cullingMask, 0xffffffffu);
}

}  // namespace
}  // namespace tv::test
