/*
 * Checks how a car's rims are listed, previewed, mounted, coloured and restored, by driving
 * CarWheels on real catalogue cars and then reading the result from the wheel models, the physics
 * wheels and the saved values. A typical test writes per-car keys, builds and shows the car, calls
 * a CarWheels method and lets a few frames pass before it looks. That order matters: saves and
 * fields set ahead of the show are what the start-up picks up, and mounted meshes and colours are
 * read only after time has run. The selected index follows previews, while the active index and
 * its saved key stand for the installed rim.
 */
#include "customization/CarWheels.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "LookFixture.h"
#include "content/Rims.h"
#include "customization/RimList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv::test {
namespace {

constexpr char kCar[] = "VELKA";
constexpr char kOffRoad[] = "KAYRA";
// The colour expected on a previewed rim that is not the installed one.
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Goes through the wheel model to its child named "rim". Neither the wheel nor the child is
// checked for null, so call it only once a rim has been mounted on that wheel.
GameObject& MountedRim(VehicleController& car, int wheel) {
    return car.wheel(wheel)->wheelModel->transform().Find("rim")->gameObject();
}
std::shared_ptr<Mesh> MountedRimMesh(VehicleController& car, int wheel) {
    return MountedRim(car, wheel)
        .transform()
        .Find("rimMesh")
        ->gameObject()
        .GetComponent<MeshRenderer>()
        ->mesh();
}

class CarWheelsTest : public LookFixture {};

TEST_F(CarWheelsTest, EveryCarListsItsStockRimThenTheRimsOnSale) {
    const std::vector<RimOnSale>& sale = RimsOnSale();
    ASSERT_GE(sale.size(), 10u);
    // Strictly rising prices: two rims at the same price would fail here too.
    for (std::size_t i = 1; i < sale.size(); ++i) EXPECT_GT(sale[i].price, sale[i - 1].price);
    VehicleController& car = Build(kCar);
    CarWheels& w = Wheels(car);
    // One more than the sale list, because entry 0 is the stock rim at price 0. Sale item i
    // therefore sits at entry i + 1 in both the rim and the price list.
    ASSERT_EQ(w.rimCount(), static_cast<int>(sale.size()) + 1);
    EXPECT_EQ(w.wheels[0], ShippedCar(kCar).stockRim);
    EXPECT_EQ(w.wheelRimsPrices[0], 0);
    EXPECT_EQ(w.wheels[1], sale[0].design);
    EXPECT_EQ(w.wheelRimsPrices[1], sale[0].price);
}

TEST_F(CarWheelsTest, FirstStartSavesTheAssembledRimAndMountsItScaledAndTurnedOnTheRight) {
    VehicleController& car = Build(kCar);
    CarWheels& w = Wheels(car);
    // Set between building and showing, with no rim saved for the car yet, so the first start has
    // to take entry 3 from the component and write it to the save.
    w.wheelSelectedIndex = 3;
    w.wheelScale = 1.2f;
    Show(car);

    EXPECT_EQ(P().GetInt(Key(kCar, keys::car::kActiveWheel)), 3);
    EXPECT_EQ(w.activeWheelSelectedIndex, 3);
    EXPECT_EQ(w.mountedEntry(), 3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MountedRimMesh(car, i), content::RimMesh(w.wheels[3]));
        EXPECT_FLOAT_EQ(MountedRim(car, i).transform().localScale().x, 1.2f);
        // Wheels 1 and 3 are on the right. A half turn has a quaternion w of cos(90°) = 0 and no
        // turn has w = 1. The absolute value is taken because q and -q are the same rotation.
        const bool right = i == 1 || i == 3;
        const glm::quat turn = MountedRim(car, i).transform().localRotation();
        EXPECT_NEAR(std::abs(turn.w), right ? 0.0f : 1.0f, 1e-5f);
        // The physics radius follows the bigger rim and its tyre.
        EXPECT_NEAR(car.wheel(i)->radius, 1.2f * ShippedCar(kCar).dimensions.wheelRadiusM, 0.01f);
    }
    // Back to the stock rim: never scaled.
    SetInt(kCar, keys::car::kActiveWheel, 0);
    // SetWheel works from the saved key, so changing the key alone is enough to swap entry 3 for
    // the stock rim. The 1.2 scale must not carry over to it.
    w.SetWheel();
    Frames(2);
    EXPECT_FLOAT_EQ(MountedRim(car, 0).transform().localScale().x, 1.0f);
    EXPECT_NEAR(car.wheel(0)->radius, ShippedCar(kCar).dimensions.wheelRadiusM, 0.01f);
}

TEST_F(CarWheelsTest, RimsGoOnTheirOwnCarWhateverItsHeadingAndWhicheverCarIsActive) {
    SetInt(kCar, keys::car::kActiveWheel, 4);
    VehicleController& other = BuildAndShow("ORKA");
    // Kept to prove later that mounting rim 4 on the second car leaves this one's mesh alone. The
    // saved index belongs to the second car only.
    const std::shared_ptr<Mesh> otherRim = MountedRimMesh(other, 0);
    VehicleController& car = Build(kCar);
    // A heading of 70 degrees lines up with no world axis, so a wheel radius that depended on the
    // car's heading would miss the tolerance below.
    car.transform().SetLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
    // Shown while the other car is still the active player vehicle.
    car.gameObject().SetActive(true);
    // Long enough for the delayed mounting of the rim after the car wakes up.
    Seconds(0.3);
    EXPECT_EQ(MountedRimMesh(car, 0), content::RimMesh(Wheels(car).wheels[4]));
    EXPECT_EQ(MountedRimMesh(other, 0), otherRim);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(car.wheel(i)->radius, ShippedCar(kCar).dimensions.wheelRadiusM, 0.005f) << i;
    }
}

TEST_F(CarWheelsTest, PreviewButtonsStayInsideTheList) {
    // The editors and their two buttons are set up before the car, which is expected to pick the
    // same buttons up from them when shown.
    CarCustomizer& editors = WithEditors();
    editors.wheelPrevButton = Ref<ui::Button>(&ui::CreateButton(caliperEntry().transform(), "prev", "<"));
    editors.wheelNextButton = Ref<ui::Button>(&ui::CreateButton(caliperEntry().transform(), "next", ">"));
    VehicleController& car = Build(kCar);
    CarWheels& w = Wheels(car);
    // Cut to two entries so that both ends are one step apart. The braces copy the old entries
    // before the assignment replaces them, and the price list has to keep the same length and
    // order.
    w.wheels = {w.wheels[0], w.wheels[1]};
    w.wheelRimsPrices = {0, 4200};
    Show(car);
    ASSERT_EQ(w.wheelPrevButton.get(), editors.wheelPrevButton.get());

    w.SetNextPrevButtonConfiguration(0);
    EXPECT_FALSE(editors.wheelPrevButton->interactable());
    EXPECT_TRUE(editors.wheelNextButton->interactable());
    w.ChangeWheelsNext();
    EXPECT_EQ(w.wheelSelectedIndex, 1);
    EXPECT_EQ(w.activeWheelRimsPrice, 4200);
    EXPECT_TRUE(editors.wheelPrevButton->interactable());
    EXPECT_FALSE(editors.wheelNextButton->interactable());
    // Already on entry 1, the last one, so this step must leave the index where it is.
    w.ChangeWheelsNext();
    EXPECT_EQ(w.wheelSelectedIndex, 1) << "no rim past the last";
    // The first step goes from 1 to 0 and the second must stop there instead of reaching -1.
    w.ChangeWheelsPrev();
    w.ChangeWheelsPrev();
    EXPECT_EQ(w.wheelSelectedIndex, 0);
    EXPECT_EQ(w.activeWheelSelectedIndex, 0) << "previews never install";
}

TEST_F(CarWheelsTest, ColoursFollowTheRimOnShow) {
    const Color rims{0.9f, 0.1f, 0.1f, 1.0f}, caliper{0.1f, 0.1f, 0.9f, 1.0f}, stock{0.2f, 0.8f, 0.2f, 1.0f};
    SetInt(kCar, keys::car::kActiveWheel, 2);
    // Colours are saved per rim index, so these belong to rim 2 alone and must not show on rim 3.
    SaveColor(P(), keys::RimWheelColor(kCar, 2), rims);
    SaveColor(P(), keys::RimCaliperColor(kCar, 2), caliper);
    VehicleController& car = BuildAndShow(kCar);
    CarWheels& w = Wheels(car);
    EXPECT_EQ(w.mountedRimsMaterial(), w.notdefaultWheelRimsMaterial);
    EXPECT_EQ(w.mountedRimsMaterial()->color(), rims);
    EXPECT_EQ(w.activeCaliperMaterial->color(), caliper);

    w.ChangeWheelsNext();  // rim 3, not installed: a plain preview
    Frames(2);
    EXPECT_EQ(w.mountedRimsMaterial()->color(), kGrey);
    EXPECT_EQ(w.activeCaliperMaterial->color(), colors::kWhite);
    w.ChangeWheelsPrev();  // the installed one again
    Frames(2);
    EXPECT_EQ(w.mountedRimsMaterial()->color(), rims);
    EXPECT_EQ(w.activeCaliperMaterial->color(), caliper);

    // The installed rim wearing a pro camouflage shows it; another rim on show is a plain preview.
    SetInt(kCar, keys::car::kCamouflageProWheelIndex, 30);
    // Reads the camouflage key again without a new mount. From here the rims wear the camouflage's
    // own material instead of the tinted plain one.
    w.SetCarWheelColor();
    EXPECT_EQ(w.mountedRimsMaterial(), Look(car).ProCamouflage(30));
    w.ChangeWheelsNext();
    Frames(2);
    EXPECT_EQ(w.mountedRimsMaterial(), w.notdefaultWheelRimsMaterial);
    EXPECT_EQ(w.mountedRimsMaterial()->color(), kGrey);
    // Removed so that the camouflage does not take the place of the saved stock colour in the next
    // step.
    P().DeleteKey(Key(kCar, keys::car::kCamouflageProWheelIndex));

    // The stock rim installed: its saved colour, and the car's own calipers after the previews.
    SetInt(kCar, keys::car::kActiveWheel, 0);
    SaveColor(P(), keys::RimWheelColor(kCar, 0), stock);
    w.SetWheel();
    Frames(2);
    EXPECT_EQ(w.mountedRimsMaterial(), w.defaultWheelRimsMaterial);
    EXPECT_EQ(w.mountedRimsMaterial()->color(), stock);
    // No caliper colour was saved for rim 0, so the car's own one is expected, not the white left
    // by the previews.
    EXPECT_EQ(w.activeCaliperMaterial->color(), ShippedCar(kCar).colors.caliper);
}

TEST_F(CarWheelsTest, CaliperEntryIsHiddenWhereTheRimCoversTheCaliper) {
    WithEditors();
    struct Case {
        const char* car;
        int rim;
        bool shown;
    };
    // On the road car only the stock rim hides the entry. On the off-road car rims 1 and 11 show
    // it, while 0, 2, 9 and 10 hide it.
    const Case cases[] = {{kCar, 0, false},     {kCar, 2, true},      {kCar, 9, true},
                          {kCar, 10, true},     {kOffRoad, 0, false}, {kOffRoad, 1, true},
                          {kOffRoad, 2, false}, {kOffRoad, 9, false}, {kOffRoad, 10, false},
                          {kOffRoad, 11, true}};
    VehicleController& road = BuildAndShow(kCar);
    VehicleController& offRoad = BuildAndShow(kOffRoad);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " rim " + std::to_string(c.rim));
        CarWheels& w = Wheels(std::string(c.car) == kCar ? road : offRoad);
        // Starts from the opposite of the expected state, so a call that does nothing fails in
        // either direction.
        caliperEntry().SetActive(!c.shown);
        // Only the index is changed and no rim is mounted: the entry's visibility follows the
        // selection.
        w.wheelSelectedIndex = c.rim;
        w.SetCarWheelColor();
        EXPECT_EQ(caliperEntry().activeSelf(), c.shown);
    }
}

TEST_F(CarWheelsTest, SetWheelMountsTheInstalledRimAgainWithTheSavedCamberAndRideHeight) {
    SetInt(kCar, keys::car::kActiveWheel, 4);
    SetFloat(kCar, keys::car::kFrontCamberAngle, -3.0f);
    SetFloat(kCar, keys::car::kFrontSuspensionValue, 0.3f);
    SetFloat(kCar, keys::car::kRearCamberAngle, -1.5f);
    SetFloat(kCar, keys::car::kRearSuspensionValue, 0.7f);
    VehicleController& car = BuildAndShow(kCar);
    CarWheels& w = Wheels(car);
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair. The right wheels are checked here
    // and the left ones after the restore.
    EXPECT_FLOAT_EQ(car.wheel(1)->camber, -3.0f);
    EXPECT_FLOAT_EQ(car.wheel(3)->suspensionSpring.targetPosition, 0.7f);

    // An editor preview moves everything; back puts the installed look on again.
    w.ChangeWheelsNext();
    // Both values differ from the saved -3 and 0.7, so the checks below pass only if SetWheel
    // applies the save again.
    car.SetFrontCamber(5.0f);
    car.SetRearSuspensionTarget(0.1f);
    w.SetWheel();
    Frames(2);
    EXPECT_EQ(w.wheelSelectedIndex, 4);
    EXPECT_EQ(w.mountedEntry(), 4);
    EXPECT_EQ(MountedRimMesh(car, 2), content::RimMesh(w.wheels[4]));
    EXPECT_FLOAT_EQ(car.wheel(0)->camber, -3.0f);
    EXPECT_FLOAT_EQ(car.wheel(2)->camber, -1.5f);
    EXPECT_FLOAT_EQ(car.wheel(0)->suspensionSpring.targetPosition, 0.3f);
    EXPECT_FLOAT_EQ(car.wheel(2)->suspensionSpring.targetPosition, 0.7f);
}

TEST_F(CarWheelsTest, DeleteColorRegeditKeepsOnlyTheInstalledRimsColours) {
    SetInt(kCar, keys::car::kActiveWheel, 5);
    // Rim 5 is installed, 7 is some other rim and 0 is the stock rim, which gets no exemption.
    // Only the presence of the colours matters, not their value.
    for (int r : {0, 5, 7}) {
        SaveColor(P(), keys::RimWheelColor(kCar, r), kGrey);
        SaveColor(P(), keys::RimCaliperColor(kCar, r), kGrey);
    }
    VehicleController& car = BuildAndShow(kCar);
    Wheels(car).DeleteColorRegedit();
    for (int r : {0, 7}) {
        EXPECT_FALSE(HasSavedColor(P(), keys::RimWheelColor(kCar, r))) << r;
        EXPECT_FALSE(HasSavedColor(P(), keys::RimCaliperColor(kCar, r))) << r;
    }
    EXPECT_TRUE(HasSavedColor(P(), keys::RimWheelColor(kCar, 5)));
    EXPECT_TRUE(HasSavedColor(P(), keys::RimCaliperColor(kCar, 5)));
}

TEST_F(CarWheelsTest, MaterialsGoOnEveryRimAndPlainRimsComeBack) {
    SetInt(kCar, keys::car::kActiveWheel, 6);
    VehicleController& car = BuildAndShow(kCar);
    CarWheels& w = Wheels(car);
    std::shared_ptr<Material> pro = Look(car).ProCamouflage(3);
    // Capturing starts before the call, since the message is written while the material is being
    // set.
    LogCapture log;
    w.WheelSetMaterial(pro);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(MountedRim(car, i)
                      .transform()
                      .Find("rimMesh")
                      ->gameObject()
                      .GetComponent<MeshRenderer>()
                      ->material(0),
                  pro);
    }
    // The text is compared as it stands and ends with the installed rim's index, 6.
    EXPECT_TRUE(log.Contains("0 tekeri değil! activteker:6"));
    // Rim 6 is not the stock rim, so the plain material that comes back is the non-stock one, and
    // the active material has to agree with the mounted one.
    w.SetDefaultCarWheelMaterial();
    EXPECT_EQ(w.mountedRimsMaterial(), w.notdefaultWheelRimsMaterial);
    EXPECT_EQ(w.activeWheelRimsMaterial, w.notdefaultWheelRimsMaterial);
}

TEST_F(CarWheelsTest, MissingVehicleOrRimMountsNothing) {
    VehicleController& car = BuildAndShow(kCar);
    CarWheels& w = Wheels(car);
    const std::shared_ptr<Mesh> before = MountedRimMesh(car, 0);
    LogCapture log;
    w.ChangeWheels(nullptr, 1, true);
    EXPECT_TRUE(log.Contains("Vehicle is missing!"));
    // rimCount() is one past the last valid entry, the smallest index that is too large. Together
    // with the null vehicle above it brings the log to two errors.
    w.ChangeWheels(&car, w.rimCount(), true);
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(MountedRimMesh(car, 0), before);
    // A saved rim past the list: one error, the assembled rim is kept and saved.
    SetInt("ORKA", keys::car::kActiveWheel, 99);
    BuildAndShow("ORKA");
    EXPECT_EQ(P().GetInt(Key("ORKA", keys::car::kActiveWheel)), 0);
    // The log is still the same one: two errors from the calls above plus one from this start.
    EXPECT_EQ(log.errorCount(), 3);
}

}  // namespace
}  // namespace tv::test
