// The drive manager's side of the roadside cameras: the flash, the result panel with the measured value
// and its verdict, the requirement shown after a miss, the level saved and the prize paid after a pass.
#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/JumpMeterGame.h"
#include "driving/SpeedMeterGame.h"
#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace tv {
namespace {

constexpr ui::Color kPassColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr ui::Color kFailColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kPanelOutSeconds = 0.2f;
constexpr float kVignetteIntensity = 0.6f;
constexpr float kVignetteSmoothness = 0.55f;

// Non-zero means a test drive: both camera results then leave the saved level alone, though the
// reward pop-up still opens.
bool TestDriving() {
    return Prefs().GetInt(keys::kTestDrive) != 0;
}

// The second size tag takes over for the unit, so the number is drawn larger than its unit.
// Nothing follows the unit, so neither tag is closed.
std::string BigValue(int value, const char* unit) {
    return "<size=110%>" + std::to_string(value) + "<size=80%>" + unit;
}

void SetScale(Component& c, float s) {
    c.transform().SetLocalScale(glm::vec3(s));
}

}  // namespace

void CarGameManager::PostProfile::SetVignette(bool on) {
    // Stored before the renderer is looked up, so vignette() reports the last request even when
    // there is no renderer to apply it.
    vignette_ = on;
    Renderer* r = Engine::Current().FindService<Renderer>();
    if (!r) return;
    Vignette& v = r->postProcess().vignette;
    v.enabled = on;
    if (!on) return;
    // The shot's own look: dark enough at the edges to read as "armed" in daylight.
    v.intensity = kVignetteIntensity;
    v.smoothness = kVignetteSmoothness;
    v.color = {0, 0, 0, 1};
}

void CarGameManager::OnDestroy() {
    // The renderer outlives the scene: a shot cut short by leaving must not darken the next one.
    if (profile.vignette()) profile.SetVignette(false);
}

void CarGameManager::FlashIn() {
    ui::Image* flash = flashImage.get();
    if (!flash) return;
    // A fade left over from an earlier shot would go on lowering the alpha that is reset here.
    TweenEngine::Get().Kill(flash->gameObject());
    flash->color.a = 1.0f;
    flash->gameObject().SetActive(true);
    ui::DOFade(*flash, 0.0f, kFlashFadeSeconds).SetEase(Ease::OutQuad);
}

// Fills the result panel for both kinds of camera; any widget that is not set is skipped. Scales
// go back to 1 because the previous shot shrank them to 0: the verdict in HideShotVerdict, which
// also disables it, and the panel in EndShot. Their tweens are killed first so that a shrink still
// running cannot hide the new result.
void CarGameManager::OpenShotResult(const std::string& captionKey, float valueScale, float valueSeconds,
                                    const std::string& value, bool passed, const std::string& verdictKey) {
    if (ui::Label* verdict = speedJumpStatsTxt.get()) {
        TweenEngine::Get().Kill(verdict->transform());
        SetScale(*verdict, 1.0f);
        verdict->SetEnabled(true);
        verdict->color = passed ? kPassColor : kFailColor;
        verdict->SetText(Loc().Get(verdictKey));
    }
    if (ui::Label* caption = speedJumpRequiredTxt.get()) {
        caption->color = grayColor;
        caption->SetText(Loc().Get(captionKey) + ":");
    }
    if (GameObject* panel = jumpSpeedScreen.get()) {
        TweenEngine::Get().Kill(*panel);
        panel->transform().SetLocalScale(glm::vec3(1.0f));
        panel->SetActive(true);
    }
    if (ui::Label* big = speedJumpTXT.get()) {
        TweenEngine::Get().Kill(big->transform());
        // The number starts oversized and shrinks into place: from 10 to 1 in 0.2 s for a speed
        // shot, from 5 to 1 in 0.13 s for a jump.
        SetScale(*big, valueScale);
        DOScale(big->transform(), 1.0f, valueSeconds);
        big->SetText(value);
    }
}

void CarGameManager::HideShotVerdict(float seconds) {
    ui::Label* verdict = speedJumpStatsTxt.get();
    if (!verdict) return;
    // The callback runs after the tween, when the label may be gone, so it holds a Ref and checks
    // it instead of keeping the raw pointer.
    Ref<ui::Label> ref(*verdict);
    DOScale(verdict->transform(), 0.0f, seconds).OnComplete([ref] {
        if (ui::Label* l = ref.get()) l->SetEnabled(false);
    });
}

// Reuses the caption and the big number of the panel that OpenShotResult opened, so it belongs
// between that call and EndShot. The caption turns from gray to green to set the requirement apart
// from the measured value.
void CarGameManager::ShowShotRequirement(const std::string& captionKey, const std::string& value) {
    if (ui::Label* caption = speedJumpRequiredTxt.get()) {
        caption->color = greenColor;
        caption->SetText(Loc().Get(captionKey) + ":");
    }
    if (ui::Label* big = speedJumpTXT.get()) big->SetText(value);
}

void CarGameManager::EndShot() {
    if (ui::Image* flash = flashImage.get()) {
        TweenEngine::Get().Kill(flash->gameObject());
        flash->gameObject().SetActive(false);
        // The faded flash is left opaque but inactive, ready for the next shot.
        flash->color.a = 1.0f;
    }
    if (GameObject* panel = jumpSpeedScreen.get()) {
        Ref<GameObject> ref(*panel);
        DOScale(panel->transform(), 0.0f, kPanelOutSeconds).OnComplete([ref] {
            if (GameObject* p = ref.get()) p->SetActive(false);
        });
    }
    // The flag reads the other way round from its name: it is false from the start of a shot until
    // here, and true otherwise. It flips at once, without waiting for the panel to finish
    // shrinking.
    isTakingPhoto = true;
}

// ---------------------------------------------------------------- speed

void CarGameManager::SetSpeedCameraTakePhoto(float speed, int requiredSpeed, int rewardAmount, int speedLvl,
                                             int gameID, SpeedMeterGame& speedGame) {
    // The camera goes in as a Ref because the sequence runs for seconds and the camera may be gone
    // before it ends.
    StartCoroutine(SpeedShotSequence(speed, requiredSpeed, rewardAmount, speedLvl, gameID,
                                     Ref<SpeedMeterGame>(speedGame)));
}

// A miss takes 6 s: 3 s of verdict, then 3 s of requirement. A pass takes 5 s: 3 s of verdict,
// then 2 s of reward. isSpeedGamingTime stays set throughout, and Sample passes it to the scoring
// rule, so both ways out have to clear it.
Sequence CarGameManager::SpeedShotSequence(float speed, int requiredSpeed, int rewardAmount, int speedLvl,
                                           int gameID, Ref<SpeedMeterGame> game) {
    isTakingPhoto = false;
    isSpeedGamingTime = true;
    FlashIn();
    // The full speed is compared but the panel shows it cut to a whole number: 99.7 against 100
    // fails and reads 99, while exactly 100 passes.
    const bool passed = speed >= static_cast<float>(requiredSpeed);
    OpenShotResult("Cptrspeed", 10.0f, 0.2f, BigValue(static_cast<int>(speed), " KMH"), passed,
                   passed ? "Goodjob" : "Toslow");
    co_await WaitSeconds(kShotVerdictSeconds);
    HideShotVerdict(0.3f);
    if (!passed) {
        ShowShotRequirement("RqiredSpeed", BigValue(requiredSpeed, " KMH"));
        co_await WaitSeconds(kShotVerdictSeconds);
        EndShot();
        isSpeedGamingTime = false;
        co_return;
    }
    EndShot();
    const int level = speedLvl + 1;
    {
        // The raised level and its prize are one write: a kill between them would keep one of the two.
        PreferenceStore::Transaction paid(Prefs());
        // Written before UpdateSpeedGame runs, so the store already holds the new level when the
        // camera updates itself.
        if (!TestDriving()) Prefs().SetInt(keys::SpeedGameLevel(gameID), level);
        // The camera may retire here; the pop-up below is ours and still closes.
        if (SpeedMeterGame* camera = game.get()) camera->UpdateSpeedGame();
        OpenRewardScreen(rewardAmount);
    }
    co_await WaitSeconds(kShotRewardSeconds);
    CloseRewardScreen();
    isSpeedGamingTime = false;
}

// ---------------------------------------------------------------- jump

void CarGameManager::SetJumpCameraTakePhoto(int requiredJump, int rewardAmount, int jmpLvl, int gameID,
                                            JumpMeterGame& jmpGame) {
    // Only arms the shot. The values wait in the temp fields, which hold one shot at a time, until
    // Apply calls JumpGameResult with the metres of a jump.
    isTakingPhoto = false;
    isJumpGamingTime = true;
    FlashIn();
    profile.SetVignette(true);
    tempRequiredJump = requiredJump;
    tempRewardAmount = rewardAmount;
    tempJmpLvl = jmpLvl;
    tempGameID = gameID;
    tempJumpGame = Ref<JumpMeterGame>(jmpGame);
}

void CarGameManager::JumpGameResult(int jumpMeters) {
    // The camera stays armed until its result ends; a second big jump meanwhile is not a second result.
    if (jumpResultRunning_) return;
    // Raised before the sequence starts and cleared on both of its ways out; a path that left it
    // set would block all later jump results.
    jumpResultRunning_ = true;
    StartCoroutine(JumpResultSequence(jumpMeters));
}

Sequence CarGameManager::JumpResultSequence(int jumpMeters) {
    // Copied before the waits, so the verdict and the requirement shown 3 s later use the same
    // number even if the field changes meanwhile.
    const int required = tempRequiredJump;
    const bool passed = jumpMeters >= required;
    OpenShotResult("Cptrjump", 5.0f, 0.13f, BigValue(jumpMeters, " M"), passed,
                   passed ? "GoodjobJump" : "FailedJump");
    co_await WaitSeconds(kShotVerdictSeconds);
    HideShotVerdict(0.25f);
    if (!passed) {
        ShowShotRequirement("RqiredJump", BigValue(required, " M"));
        // On a miss the edges clear as the requirement appears; on a pass they clear once the
        // camera has been updated.
        profile.SetVignette(false);
        co_await WaitSeconds(kShotVerdictSeconds);
        EndShot();
        isJumpGamingTime = false;
        jumpResultRunning_ = false;
        co_return;
    }
    EndShot();
    // The level that was played goes up by one: a pass at level 2 saves 3.
    tempJmpLvl += 1;
    {
        PreferenceStore::Transaction paid(Prefs());  // level and prize together, as for a speed camera
        if (!TestDriving()) Prefs().SetInt(keys::JumpGameLevel(tempGameID), tempJmpLvl);
        if (JumpMeterGame* camera = tempJumpGame.get()) camera->UpdateJumpGame();
        profile.SetVignette(false);
        // Drops the metres gathered while the verdict was up, so they are not left in the meter
        // for the next sample.
        if (TotalDistance* meter = totalDistance.get()) meter->bonusJumpDistance = 0.0f;
        OpenRewardScreen(tempRewardAmount);
    }
    // A new result may start from here on, while isJumpGamingTime stays set until the reward
    // pop-up closes.
    jumpResultRunning_ = false;
    co_await WaitSeconds(kShotRewardSeconds);
    CloseRewardScreen();
    isJumpGamingTime = false;
}

}  // namespace tv
