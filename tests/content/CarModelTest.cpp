/*
 * Builds cars from the shipped descriptions with BuildCarModel and measures the result: names,
 * materials, meshes, bounds, wheels, calipers, rims and plates. Tests create their own root
 * object, let BuildCarModel fill it, then read both the returned CarModelParts and the transform
 * tree. Expected sizes and places are worked out from the car's description, so they follow a
 * change in the catalogue. Left is -X, up is +Y and the front is +Z. Where the outcome depends on
 * per-frame work, such as the caliper's pose or the removal of an old rim, a test runs one frame
 * before it looks.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "ShippedCars.h"
#include "content/CarCatalogue.h"
#include "content/CarModel.h"
#include "content/CarShape.h"
#include "content/Rims.h"
#include "platform/engine/GameObject.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

const std::vector<CarDescription>& Cars() {
    return ShippedCars();
}

// Gives the first match in list order, as a reference into the shared list. Throws when there is
// none, so the test ends there and does not go on with a wrong car.
const CarDescription& CarOfStyle(BodyStyle style) {
    for (const auto& c : Cars()) {
        if (c.bodyStyle == style) return c;
    }
    throw std::runtime_error("no car of that style");
}

// Limits the straight distance, not each axis: with eps 1e-4, an error of 0.8e-4 on all three axes
// is about 1.39e-4 and fails.
bool Near(glm::vec3 a, glm::vec3 b, float eps) {
    return glm::length(a - b) <= eps;
}

class CarModelTest : public test::EngineFixture {};

TEST_F(CarModelTest, EveryCarBuildsItsNamedPartsWithValidMeshes) {
    for (const auto& car : Cars()) {
        SCOPED_TRACE(car.name);
        GameObject& root = GameObject::Create(car.name);
        CarModelParts parts = BuildCarModel(car, root);
        Transform& t = root.transform();
        for (const char* name :
             {"body", "glass", "lamps", "interior", "interior/steeringWheel", "numberPlateFront",
              "numberPlateBack", "wheelFL", "wheelFR", "wheelRL", "wheelRR"})
            EXPECT_NE(t.Find(name), nullptr) << name;

        // The body's paint is the car's own CarPaint with the decal slots empty; trim is separate.
        ASSERT_TRUE(parts.body);
        // Slot 0 or not, the constant is the way to reach the paint.
        auto paint = parts.body->material(kBodyPaintSlot);
        ASSERT_TRUE(paint);
        EXPECT_EQ(paint->shader(), ShaderKind::CarPaint);
        EXPECT_EQ(paint->name, car.name);
        EXPECT_EQ(paint->color(), car.colors.body);
        for (const char* p :
             {"_Glossiness", "_Metallic", "_1Decal", "_1DecalColor", "_2Decal", "_2DecalColor"})
            EXPECT_TRUE(paint->HasProperty(p)) << p;
        // The property exists but holds no texture, so a decal can be put in later without adding
        // the slot.
        EXPECT_EQ(paint->GetTexture("_1Decal"), nullptr);
        EXPECT_EQ(paint->GetColor("_1DecalColor"), colors::kWhite);
        ASSERT_TRUE(parts.body->material(1));
        EXPECT_EQ(parts.body->material(1)->shader(), ShaderKind::Lit);
        // One submesh for each of the two materials checked above, paint and trim.
        EXPECT_EQ(parts.body->mesh()->submeshCount(), 2u);

        // Glass is its own renderer with a Glass material.
        ASSERT_TRUE(parts.glass);
        // Compares addresses: the glass must hang on a different object, not be one more submesh
        // of the body.
        EXPECT_NE(&parts.glass->gameObject(), &parts.body->gameObject());
        EXPECT_EQ(parts.glass->sharedMaterial()->shader(), ShaderKind::Glass);
        EXPECT_GT(parts.glass->mesh()->triangleCount(), 8u);

        ASSERT_TRUE(parts.numberPlateFront && parts.numberPlateBack);
        EXPECT_EQ(parts.numberPlateFront->text(), kDefaultPlateText);
        EXPECT_EQ(parts.numberPlateBack->text(), kDefaultPlateText);
        ASSERT_TRUE(parts.steeringWheel);
        EXPECT_EQ(parts.steeringWheel->name(), "steeringWheel");

        // A mesh shared by several renderers is added once for each of them, so the limits below
        // hold for what the whole car draws.
        std::size_t triangles = 0;
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
            ASSERT_TRUE(r->mesh()) << r->gameObject().name();
            // Validate gives an empty string when it has nothing to report; otherwise the text
            // shows up in the failure.
            EXPECT_EQ(r->mesh()->Validate(), "") << r->gameObject().name();
            EXPECT_FALSE(r->materials().empty()) << r->gameObject().name();
            triangles += r->mesh()->triangleCount();
        }
        EXPECT_LT(triangles, 15000u);
        EXPECT_GT(triangles, 3000u);
    }
}

TEST_F(CarModelTest, BoundsMatchTheDescribedDimensions) {
    for (const auto& car : Cars()) {
        SCOPED_TRACE(car.name);
        GameObject& root = GameObject::Create(car.name);
        CarModelParts parts = BuildCarModel(car, root);
        const CarDimensions& d = car.dimensions;
        Bounds all = RenderBoundsOf(root);
        Bounds body = parts.body->bounds();
        // The shell (below the mirrors) fills the stated width; mirrors stand out a little.
        float shellHalf = 0;
        // Raw mesh positions are compared with the car's height, so this relies on the body object
        // having no offset or scale of its own.
        for (auto p : parts.body->mesh()->positions)
            if (p.y < d.heightM * 0.5f) shellHalf = std::max(shellHalf, std::abs(p.x));
        EXPECT_NEAR(2 * shellHalf, d.widthM, 0.03f);
        // Tightens the upper side of the check before it: at a width of 1.80 m, results from 1.77
        // to 1.82 pass.
        EXPECT_LE(2 * shellHalf, d.widthM + 0.02f);
        // Leaves 0.3 m for both mirrors together, 0.15 m on each side.
        EXPECT_LE(body.size().x, d.widthM + 0.3f);
        EXPECT_NEAR(all.size().z, d.lengthM, 0.03f);
        EXPECT_NEAR(all.max.y, d.heightM, 0.06f);
        EXPECT_NEAR(all.min.y, 0.0f, 0.02f) << "tyres stand on the ground";
        EXPECT_NEAR(all.center().x, 0.0f, 0.01f);
        // The shell may hang slightly below the ride height: at 0.15 m the lowest point must lie
        // between 0.10 and 0.16.
        EXPECT_NEAR(body.min.y, d.rideHeightM - 0.02f, 0.03f) << "clearance under the sills";
    }
}

TEST_F(CarModelTest, WheelsSitAtWheelbaseAndTrackWithTheirParts) {
    const CarDescription& car = Cars().front();
    GameObject& root = GameObject::Create("car");
    CarModelParts parts = BuildCarModel(car, root);
    // Wheels sit half the track and half the wheelbase from the middle: a track of 1.5 m puts them
    // at x = -0.75 and 0.75.
    const float halfTrack = car.dimensions.trackM * 0.5f, halfBase = car.dimensions.wheelbaseM * 0.5f;
    // The order, front left, front right, rear left, rear right, must match the index into
    // parts.wheels and the names below.
    const glm::vec3 expected[4] = {{-halfTrack, car.dimensions.wheelRadiusM, halfBase},
                                   {halfTrack, car.dimensions.wheelRadiusM, halfBase},
                                   {-halfTrack, car.dimensions.wheelRadiusM, -halfBase},
                                   {halfTrack, car.dimensions.wheelRadiusM, -halfBase}};
    const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(parts.wheels[i]);
        Transform& w = parts.wheels[i]->transform();
        EXPECT_EQ(parts.wheels[i]->name(), names[i]);
        EXPECT_TRUE(Near(w.position(), expected[i], 1e-4f));
        // The rim is the wheel model's first child and its bounds (tyre included) give the radius.
        ASSERT_GE(w.childCount(), 3u);
        EXPECT_EQ(w.GetChild(0).gameObject().name(), "rim");
        Bounds wheel = RenderBoundsOf(w.GetChild(0).gameObject());
        // Extents are half sizes, so the vertical one is the radius, while the width check below
        // uses the full size.
        EXPECT_NEAR(wheel.extents().y, car.dimensions.wheelRadiusM, 0.005f);
        EXPECT_NEAR(wheel.size().x, car.dimensions.wheelWidthM, 0.02f);
        ASSERT_TRUE(parts.calipers[i]);
        EXPECT_EQ(parts.calipers[i]->name(), "caliper");
        EXPECT_TRUE(parts.calipers[i]->transform().IsChildOf(w));
        // Rim faces point outwards: left wheels keep -X, right wheels turn half a revolution.
        glm::vec3 face = w.GetChild(0).rotation() * glm::vec3(-1, 0, 0);
        // Equal signs give a positive product: on the left -1 times a negative x, on the right,
        // after the half turn, 1 times a positive x.
        EXPECT_GT(face.x * expected[i].x, 0.0f);
    }
}

TEST_F(CarModelTest, CaliperHoldsStillWhileTheWheelSpinsButFollowsSteering) {
    GameObject& root = GameObject::Create("car");
    CarModelParts parts = BuildCarModel(Cars().front(), root);
    Transform& wheel = parts.wheels[kFrontLeft]->transform();
    Transform& caliper = parts.calipers[kFrontLeft]->transform();
    Transform& rim = wheel.GetChild(0);
    // The rest pose is copied before anything turns, as all later checks compare with it.
    const glm::quat restRot = caliper.rotation();
    const glm::vec3 restPos = caliper.position();
    const glm::quat rimRest = rim.rotation();

    // X is the axle, so this is pure spin. The caliper is a child of the wheel and would turn with
    // it, so its pose has to be corrected during the frame that follows.
    wheel.SetLocalRotation(glm::angleAxis(glm::radians(137.0f), glm::vec3(1, 0, 0)));
    Frames(1);
    EXPECT_TRUE(Near(caliper.position(), restPos, 1e-4f));
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign is dropped because q and -q are the same rotation. 0.9999 allows about 1.6 degrees;
    // the rim's 137 degrees give about 0.37, well under 0.9.
    EXPECT_GT(std::abs(glm::dot(caliper.rotation(), restRot)), 0.9999f);
    EXPECT_LT(std::abs(glm::dot(rim.rotation(), rimRest)), 0.9f) << "the rim spins";

    const glm::quat steer = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    // The right-hand factor acts first: the wheel spins about its axle and is then steered. The
    // caliper must take over the steering part alone.
    wheel.SetLocalRotation(steer * glm::angleAxis(glm::radians(-61.0f), glm::vec3(1, 0, 0)));
    Frames(1);
    EXPECT_GT(std::abs(glm::dot(caliper.rotation(), steer * restRot)), 0.9999f);
    // Only the rotation was set, so the wheel's centre has not moved and the caliper must swing
    // around it with the steering.
    glm::vec3 offset = restPos - wheel.position();
    EXPECT_TRUE(Near(caliper.position(), wheel.position() + steer * offset, 1e-4f));
}

TEST_F(CarModelTest, MountRimReplacesTheFirstChildAndSharesMeshes) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    CarModelParts pa = BuildCarModel(Cars()[0], a);
    CarModelParts pb = BuildCarModel(Cars()[0], b);
    auto rimMeshOf = [](const CarModelParts& p) {
        return p.wheels[0]
            ->transform()
            .Find("rim/rimMesh")
            ->gameObject()
            .GetComponent<MeshRenderer>()
            ->mesh();
    };
    auto tyreOf = [](const CarModelParts& p) {
        return p.wheels[3]->transform().Find("rim/tyre")->gameObject().GetComponent<MeshRenderer>()->mesh();
    };
    // Compares the mesh handles, not their contents: two cars built alike must use the very same
    // mesh.
    EXPECT_EQ(rimMeshOf(pa), rimMeshOf(pb));
    EXPECT_EQ(tyreOf(pa), tyreOf(pb));
    EXPECT_EQ(pa.paint, pb.paint) << "a car's materials are its own for the run, shared by every copy";

    Transform& wheel = pa.wheels[0]->transform();
    // The handle is taken before the swap, because it can still be asked after the object is gone,
    // where a plain reference would dangle.
    Ref<GameObject> old(wheel.GetChild(0).gameObject());
    // Wraps at the end of the list: with 10 designs, index 9 leads to 0. The result differs from
    // the current rim as long as there are at least two designs.
    int other = (pa.rimIndex + 1) % RimDesignCount();
    GameObject& fresh = MountRim(wheel, other, pa.frontWheel, pa.rimMaterial);
    EXPECT_EQ(&wheel.GetChild(0).gameObject(), &fresh);
    // Checked before a frame has run: the old rim is not destroyed yet, but must no longer be the
    // one found under this name.
    EXPECT_EQ(&wheel.Find("rim")->gameObject(), &fresh);
    EXPECT_EQ(wheel.Find("rim/rimMesh")->gameObject().GetComponent<MeshRenderer>()->mesh(), RimMesh(other));
    Frames(1);
    EXPECT_FALSE(old) << "the old rim is destroyed at the end of the frame";
    EXPECT_EQ(&wheel.GetChild(0).gameObject(), &fresh);
}

TEST_F(CarModelTest, PickupHasAnOpenBedAndPlatesFaceOutwards) {
    const CarDescription& car = CarOfStyle(BodyStyle::Pickup);
    GameObject& root = GameObject::Create("truck");
    CarModelParts parts = BuildCarModel(car, root);
    CarShape shape = MakeCarShape(car);
    // Highest body point over the middle of the bed, away from its walls.
    float highest = -1;
    const Mesh& mesh = *parts.body->mesh();
    float zMid = (shape.bedFront + shape.bedRear) * 0.5f;
    for (auto p : mesh.positions) {
        // The window is 0.8 m wide and 0.6 m long around the middle of the bed; a lid or roof over
        // it would raise the highest point.
        if (std::abs(p.x) < 0.4f && std::abs(p.z - zMid) < 0.3f) highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(highest, shape.bedFloorY, 0.02f);
    EXPECT_LT(highest, shape.beltY - 0.3f);

    // Text reads from its -Z side: the front plate's -Z faces forwards, the back plate's backwards.
    glm::vec3 frontReads = parts.numberPlateFront->transform().rotation() * glm::vec3(0, 0, -1);
    glm::vec3 backReads = parts.numberPlateBack->transform().rotation() * glm::vec3(0, 0, -1);
    // A z part above 0.99 keeps the reading direction within about 8 degrees of straight ahead.
    EXPECT_GT(frontReads.z, 0.99f);
    EXPECT_LT(backReads.z, -0.99f);
    // For a car 5 m long, the front plate must lie beyond z = 2.4 and the back plate beyond -2.3.
    EXPECT_GT(parts.numberPlateFront->transform().position().z, car.dimensions.lengthM * 0.5f - 0.1f);
    EXPECT_LT(parts.numberPlateBack->transform().position().z, -car.dimensions.lengthM * 0.5f + 0.2f);
}

}  // namespace
}  // namespace tv::content
