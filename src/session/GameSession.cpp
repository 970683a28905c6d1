#include "session/GameSession.h"

#include <chrono>
#include <cmath>

#include "ads/desktop/DesktopAds.h"
#include "core/GameConfig.h"
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "core/SettingsManager.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/localization/Localization.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/LoadingScreen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "scenes/GameScenes.h"

namespace tv {
namespace {
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
// A long hitch (a scene load, a debugger) must not turn into a burst of physics steps.
constexpr double kMaxWindowFrameSeconds = 0.1;

std::unique_ptr<PreferenceStore> OpenSavedGame(const std::filesystem::path& dataDir) {
    std::filesystem::path file = dataDir / "prefs.db";
    std::error_code ec;
    // SQLite only says "unable to open database file" here, which sends the player looking for a disk fault.
    if (std::filesystem::is_directory(file, ec)) {
        Log::Error(
            "Cannot use the saved-game file {}: it is a folder, not a file; progress is kept in memory "
            "for this run only",
            file.string());
        return PreferenceStore::InMemory();
    }
    // A store without any mark of a save is a new game, never a reason to replace the last good backup.
    return PreferenceStore::Open(dataDir,
                                 {.markerKeys = {keys::kSaveMarkers.begin(), keys::kSaveMarkers.end()}});
}

}  // namespace

GameSession::GameSession(const Options& options, std::istream* script, std::ostream& out)
    : options_(options), paths_(Paths::FromEnvironment(options.dataDir)) {
    engine_ = std::make_unique<Engine>();
    Engine& engine = *engine_;
    if (options.seed) engine.random().SetSeed(*options.seed);
    engine.SetBuildList(scenes::BuildList());

    engine.SetService(OpenSavedGame(paths_.dataDir));
    Loc().LoadDefaultTable();
    Config().LoadAsset("config/settings.json", paths_.configDir / "settings.json");
    // Headless runs never start a browser; they log the address instead.
    engine.GetService<UrlOpener>().SetRecordOnly(options.headless);
    InstallPlatformServices();
    if (!options.headless) OpenWindow();
    std::string dataError;
    if (!scenes::InstallGameServices(engine, paths_, &dataError)) {
        Log::Error("The game cannot start: {}", dataError);
        ok_ = false;
    }
    if (options.ads == AdsMode::Desktop) InstallDesktopAdServices({.windowed = window_ != nullptr});

    consoleContext_.windowed = window_ != nullptr;
    if (script) {
        console_ = std::make_unique<Console>(*script, out);
        RegisterConsoleCommands(*console_, consoleContext_);
        // Typed or piped commands: the window keeps running, and taking the player's input, between them.
        if (window_ && options.script == "-") console_->ReadInBackground();
        followFrameRate_ = options.script == "-";
    }
}

GameSession::~GameSession() {
    if (!engine_) return;
    engine_->BroadcastApplicationQuit();
    if (auto* prefs = engine_->FindService<PreferenceStore>()) prefs->Checkpoint();
    if (window_) {
        window_->MakeCurrent();
        Renderer::Get().DetachContext();
    }
    engine_.reset();
    window_.reset();
}

void GameSession::InstallPlatformServices() {
    Engine& engine = *engine_;
    AudioServiceOptions audio;
    // Headless: no sound card is expected, so go straight to the null output.
    audio.useDefaultDevice = !options_.headless;
    engine.SetService(std::make_unique<AudioService>(audio));
    InputService::Get();
    ui::UiSystem::Get();
    ui::LoadingScreen::Create([](const std::string& key) { return Loc().Get(key); });

    // What stays on screen across scenes: the frame counter (F3) and the buttons' click sound.
    ui::Canvas& overlay = ui::CreateCanvas("Overlay", 900);
    DontDestroyOnLoad(overlay.gameObject());
    ui::Label& fps = ui::CreateLabel(overlay.transform(), "FpsCounter", "", 28.0f, true, {240.0f, 44.0f});
    ui::RectOf(fps).SetAnchorPreset(ui::AnchorPreset::TopLeft).SetPosition({140.0f, -40.0f});
    fps.alignment = ui::TextAlign::Left;
    fps.color = {0.0f, 1.0f, 1.0f, 1.0f};
    fps.gameObject().AddComponent<ui::FpsCounter>();
    AudioSource& click = overlay.gameObject().AddComponent<AudioSource>();
    click.SetOutputGroup("Sound");
    ui::UiSystem::Get().SetClickSoundHook([ref = Ref<AudioSource>(click)] {
        if (AudioSource* a = ref.get()) a->PlayOneShot(SoundLibrary::Get().Clip("click"));
    });
}

void GameSession::OpenWindow() {
    WindowOptions w;
    w.width = options_.width;
    w.height = options_.height;
    w.fullscreen = options_.fullscreen;
    w.api = ChooseGlApi(options_.gles);
    std::string error;
    window_ = Window::Create(w, &error);
    if (!window_) {
        Log::Error("The window could not be opened: {}. Use --headless to run without one.", error);
        ok_ = false;
        return;
    }
    Renderer& renderer = Renderer::Get();
    if (!renderer.AttachContext(window_->api(), &error)) {
        Log::Error("The renderer could not start: {}", error);
        ok_ = false;
        return;
    }
    renderer.uiProvider = [](glm::vec2 pixels) { return &ui::UiSystem::Get().BuildDrawList(pixels); };
    // The saved target holds from the first frame, before the garage's settings start.
    DynamicResolution::Get().SetTargetFps(SettingsManager::SavedFrameRateTarget());
    limiter_ = std::make_unique<FrameLimiter>(DynamicResolution::Get().targetFps());
    InputService::Get().OpenDevices();
    Log::Info("Window {}x{} with {} ({})", w.width, w.height, window_->glVersion(), window_->glRenderer());
}

void GameSession::Start() {
    if (engine_->BeginSceneLoad(scenes::kBoot)) engine_->FinishSceneLoad();
}

bool GameSession::PollWindow() {
    Engine& engine = *engine_;
    InputService& input = InputService::Get();
    WindowEvents events = window_->PollEvents([&](const SDL_Event& e) { input.HandleEvent(e); });
    if (events.focusChanged) {
        engine.BroadcastApplicationFocus(events.focused);
        if (!events.focused) Prefs().Checkpoint();
    }
    if (events.quitRequested) return false;
    glm::ivec2 px = window_->drawableSize();
    Renderer::Get().SetDrawableSize(px);
    input.SetScreenSize(glm::vec2(px), glm::vec2(window_->windowSize()));
    ui::UiSystem::Get().SetScreenSize(glm::vec2(px));
    return true;
}

void GameSession::FinishWindowFrame() {
    if (!consoleContext_.pendingScreenshot.empty()) {
        std::string error;
        window_->SaveScreenshotPng(consoleContext_.pendingScreenshot, &error);
        consoleContext_.screenshotResult = error;
        consoleContext_.pendingScreenshot.clear();
    }
    window_->SwapBuffers();
}

bool GameSession::Step() {
    if (stopped_ || !ok_) return false;
    Engine& engine = *engine_;
    if (options_.frames && frame_ >= *options_.frames) stopped_ = true;
    if (!stopped_ && console_) {
        bool more = console_->Pump();
        // A headless script run ends with its script; a window stays open for the player.
        if (!more && options_.headless) stopped_ = true;
    }
    if (!stopped_ && window_ && !PollWindow()) stopped_ = true;
    if (engine.quitRequested()) stopped_ = true;
    if (stopped_) return false;
    if (window_) {
        DynamicResolution& dynamic = DynamicResolution::Get();
        const double period = 1.0 / dynamic.targetFps();
        if (std::abs(limiter_->targetSeconds() - period) > 1e-9) limiter_->SetFps(dynamic.targetFps());
        double dt = std::min(limiter_->Wait(), kMaxWindowFrameSeconds);
        // The limiter's sleep is not work: the resolution follows what the frame itself cost.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point begin = Clock::now();
        engine.RunFrame(dt > 0 ? dt : kHeadlessFrameSeconds);
        const Clock::time_point submitted = Clock::now();
        FinishWindowFrame();
        // With vsync the swap also waits for the display, which would read as a slow frame.
        const Clock::time_point end = window_->vsyncActive() ? submitted : Clock::now();
        if (followFrameRate_) FollowFrameRateTarget(std::chrono::duration<double>(end - begin).count());
    } else {
        engine.RunFrame(kHeadlessFrameSeconds);
    }
    ++frame_;
    return true;
}

void GameSession::FollowFrameRateTarget(double workSeconds) {
    DynamicResolution& dynamic = DynamicResolution::Get();
    Renderer& renderer = Renderer::Get();
    if (!renderer.hasContext()) return;
    dynamic.AddFrame(workSeconds);
    // Only the controller's own moves are written, so a level chosen in the settings (which resets
    // the controller) or a scale set by hand is not overwritten every frame.
    if (!dynamic.active() || dynamic.scale() == appliedDynamicScale_) return;
    if (appliedDynamicScale_ > 0.0f) {
        Log::Info("Dynamic resolution: scale {:.3f} for the {} fps target", dynamic.scale(),
                  dynamic.targetFps());
    }
    appliedDynamicScale_ = dynamic.scale();
    QualitySettings q = renderer.quality();
    q.resolutionScale = appliedDynamicScale_;
    renderer.ApplyQuality(q);
}

int GameSession::Run() {
    if (!ok_) return 1;
    Start();
    while (Step()) {
    }
    Log::Info("Tarvano stopped after {} frames", frame_);
    return 0;
}

}  // namespace tv
