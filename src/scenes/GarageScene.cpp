#include "core/PlayerManager.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Widgets.h"
#include "scenes/GameScenes.h"

namespace tv::scenes {
namespace {

std::string Money(long long v) { return Loc().FormatN0(v); }

ui::NumberCounter& HeaderCounter(Transform& parent, const std::string& name, glm::vec2 position) {
    ui::NumberCounter& c = ui::CreateNumberCounter(parent, name, 48.0f, {360.0f, 70.0f});
    c.formatter = Money;
    ui::RectOf(c).SetAnchorPreset(ui::AnchorPreset::TopRight);
    ui::RectOf(c).SetPosition(position);
    return c;
}

}  // namespace

void BuildGarageScene(SceneBuild&) {
    ui::Canvas& canvas = ui::CreateCanvas("Canvas");
    ui::RectTransform& safe = ui::CreateSafeArea(canvas);
    ui::RectTransform& header = ui::CreateRect(safe.transform(), "headerBar", {1824.0f, 110.0f});
    header.SetAnchorPreset(ui::AnchorPreset::StretchTop);
    header.sizeDelta.y = 110.0f;
    ui::NumberCounter& cash = HeaderCounter(header.transform(), "cashNumCounter", {-420.0f, -20.0f});
    ui::NumberCounter& diamonds = HeaderCounter(header.transform(), "diamondNumCounter", {-40.0f, -20.0f});

    GameObject& wallet = GameObject::Create("PlayerManager");
    PlayerManager& pm = wallet.AddComponent<PlayerManager>();
    pm.cashNumCounter = cash;
    pm.diamondNumCounter = diamonds;
}

}  // namespace tv::scenes
