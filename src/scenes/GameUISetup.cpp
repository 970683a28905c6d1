/*
 * Builds the game's screens and a fade canvas of its own, then gathers the sound clips, line
 * textures and buttons they need in one GameUIRefs and hands it to the manager through Wire. The
 * pause menu and the touch buttons are looked up in the scene rather than passed in, so they have
 * to exist before AddGameUI runs. The caller gets the start/finish line material back.
 */
#include "content/MissionProps.h"
#include "driving/GameUIManager.h"
#include "driving/GameUIScreens.h"
#include "driving/PauseMenu.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"
#include "platform/vehicleview/TouchDriveButtons.h"
#include "scenes/MissionSetup.h"

namespace tv::scenes {

std::shared_ptr<Material> AddGameUI() {
    GameObject& host = GameObject::Create("GameUIManager");
    AudioSource& audio = host.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.SetOutputGroup("Sound");
    GameUIManager& manager = host.AddComponent<GameUIManager>();

    ui::Canvas& screens = ui::CreateCanvas("GameUICanvas", kGameUICanvasOrder);
    ui::Canvas& fade = ui::CreateCanvas("GameUIFadeCanvas", kGameUIFadeCanvasOrder);
    GameUIRefs refs;
    BuildGameUIScreens(screens, fade, manager, refs);

    SoundLibrary& sounds = SoundLibrary::Get();
    refs.countDownClip = sounds.Clip("countdownTick");
    refs.startClip = sounds.Clip("go");
    refs.counterClip = sounds.Clip("prizeTick");
    refs.positiveClip = sounds.Clip("positive");

    refs.StartFinishLine = content::StartFinishLineMaterial();
    refs.startFinishTextures = {content::StartLineTexture(), content::FinishLineTexture()};
    // Entry 0 is the start line and entry 1 the finish line, so the material begins as a start
    // line.
    if (refs.StartFinishLine) refs.StartFinishLine->SetTexture("_MainTex", refs.startFinishTextures[0]);

    // The drive loop's pieces the screens switch: the pause screen's leave button, the nitro button.
    if (PauseMenu* menu = FindObjectOfType<PauseMenu>(true); menu && menu->gameLeaveButton)
        refs.pauseMenuLeaveButton = Ref<ui::Button>(menu->gameLeaveButton->GetComponent<ui::Button>());
    // Without touch buttons in the scene the reference simply stays empty.
    if (TouchDriveButtons* touch = FindObjectOfType<TouchDriveButtons>(true); touch && touch->nitroButton)
        refs.nosButton = Ref<GameObject>(touch->nitroButton->gameObject());

    manager.Wire(refs);
    manager.audioSource = Ref<AudioSource>(audio);
    return refs.StartFinishLine;
}

}  // namespace tv::scenes
