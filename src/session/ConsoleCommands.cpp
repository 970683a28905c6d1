/*
 * Gives the automation console its commands for scenes, objects, preferences, UI, driving, the
 * mission bot and screenshots. A handler checks its words and either answers at once with text, ok
 * or an error, or returns a Wait. A Wait holds a function that is asked again until it returns a
 * string: an empty optional means not yet, while "ok" or a text starting with "error:" ends the
 * command. Commands that must keep spaces take the rest of the line as one raw argument. The
 * screenshot command trades its request and result through the shared ConsoleContext.
 */
#include "session/ConsoleCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "driving/GameUIManager.h"
#include "driving/MissionArea.h"
#include "driving/MissionBot.h"
#include "platform/automation/Console.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

// The number must fill the whole string, so "1.5x", " 1" and an empty string all fail. from_chars
// also accepts "inf" and "nan", which isfinite then refuses. On failure out may already have been
// changed: "1.5x" leaves 1.5 in it.
bool ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Whole numbers only: "12.0" fails because parsing stops at the point. A value beyond long long is
// refused too, not wrapped.
bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A loaded scene counts as reached once it has run one frame, so that every Start has run.
std::optional<std::string> FirstFrameRan(std::uint64_t& loadedAt) {
    std::uint64_t now = Engine::Current().time().frameCount;
    // 0 means that the loaded scene has not been seen yet. The caller's Wait keeps loadedAt
    // between calls: a scene first seen at frame 500 is still pending at 500 and answers "ok" from
    // 501.
    if (loadedAt == 0) loadedAt = now;
    if (now <= loadedAt) return std::nullopt;
    return std::string("ok");
}

CommandResult Missing(const std::string& path) {
    return CommandResult::Error("no object at '" + path + "'");
}

// `load` starts a scene change and waits for it, while `waitscene` only waits for a change that
// something else starts. Both finish through FirstFrameRan.
void RegisterSceneCommands(Console& c) {
    c.Register("scene", "scene", 0, 0, [](const CommandArgs&) {
        const SceneInfo& s = Engine::Current().activeScene();
        return CommandResult::Text(s.name + " " + std::to_string(s.buildIndex));
    });
    c.Register("load", "load NAME", 1, 1, [](const CommandArgs& a) {
        const std::string name = a[0];
        // Checked before loading, so a mistyped name fails at once.
        if (Engine::Current().BuildIndexOf(name) < 0)
            return CommandResult::Error("no scene named '" + name + "'");
        if (!SceneLoader::Load(name)) return CommandResult::Error("a scene is already loading");
        // The function outlives this call, so it owns a copy of the name. It is mutable because
        // loadedAt has to last from one call to the next.
        return CommandResult::Wait(
            [name, loadedAt = std::uint64_t{0}]() mutable -> std::optional<std::string> {
                Engine& e = Engine::Current();
                // While the loader is busy the active scene may still be the previous one, so the
                // name is compared only after loading has ended.
                if (e.GetService<SceneLoader>().isLoading()) return std::nullopt;
                if (e.activeScene().name != name) return "error: '" + name + "' did not load";
                return FirstFrameRan(loadedAt);
            });
    });
    c.Register("waitscene", "waitscene NAME [SECONDS]", 1, 2, [](const CommandArgs& a) {
        const std::string name = a[0];
        double limit = 10;
        if (a.size() > 1 && (!ParseDouble(a[1], limit) || limit < 0))
            return CommandResult::Error("bad SECONDS");
        // The limit counts unscaled time, so a slowed or paused game does not stretch it.
        double until = Engine::Current().time().unscaledTime + limit;
        return CommandResult::Wait(
            [name, until, loadedAt = std::uint64_t{0}]() mutable -> std::optional<std::string> {
                Engine& e = Engine::Current();
                // This comes before the time limit: once the scene is active, its first frame is
                // awaited even if the limit passes meanwhile.
                if (!e.GetService<SceneLoader>().isLoading() && e.activeScene().name == name)
                    return FirstFrameRan(loadedAt);
                if (e.time().unscaledTime > until) return "error: '" + name + "' was not reached in time";
                return std::nullopt;
            });
    });
    c.Register("frames", "frames N", 1, 1, [](const CommandArgs& a) {
        long long n = 0;
        if (!ParseInt(a[0], n) || n < 0)
            return CommandResult::Error("frames takes a whole number of 0 or more");
        // Counted from the frame in which the command runs: `frames 5` given at frame 100 answers
        // at frame 105, and `frames 0` is done the first time it is asked.
        auto target = Engine::Current().time().frameCount + static_cast<std::uint64_t>(n);
        return CommandResult::Wait([target]() -> std::optional<std::string> {
            if (Engine::Current().time().frameCount < target) return std::nullopt;
            return std::string("ok");
        });
    });
    c.Register("seconds", "seconds S", 1, 1, [](const CommandArgs& a) {
        double s = 0;
        if (!ParseDouble(a[0], s) || s < 0)
            return CommandResult::Error("seconds takes a number of 0 or more");
        double target = Engine::Current().time().unscaledTime + s;
        return CommandResult::Wait([target]() -> std::optional<std::string> {
            // The small margin absorbs rounding in summed frame times. Ten steps of 0.1 add up to
            // 0.9999999999999999, which without it would cost one more frame when waiting for 1.
            if (Engine::Current().time().unscaledTime + 1e-9 < target) return std::nullopt;
            return std::string("ok");
        });
    });
}

// Object names may hold spaces ("Dropdown List/Viewport/Content/Item 1"), so a PATH is the rest of the
// line; only trailing blanks are dropped.
void RegisterPathCommand(Console& c, const std::string& name, const std::string& usage, int minArgs,
                         std::function<CommandResult(const std::string& path)> handler) {
    c.Register(
        name, usage, minArgs, 1,
        [handler = std::move(handler)](const CommandArgs& a) {
            // Happens only for a command registered with minArgs 0, such as `tree`, whose handler
            // takes the empty path to mean the whole scene.
            if (a.empty()) return handler({});
            std::string path = a[0];
            // For "A/B  " the last non-blank is at 2, so the cut starts at 3. If the path is all
            // blanks, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole string is
            // erased.
            path.erase(path.find_last_not_of(" \t") + 1);
            return handler(path);
        },
        true);
}

void RegisterObjectCommands(Console& c) {
    RegisterPathCommand(c, "tree", "tree [PATH]", 0, [](const std::string& path) {
        if (path.empty()) return CommandResult::Text(DescribeTree(nullptr));
        GameObject* g = FindByPath(path);
        if (!g) return Missing(path);
        return CommandResult::Text(DescribeTree(g));
    });
    // A missing object is an ordinary "false" here, whereas `active` and `tree` report it as an
    // error.
    RegisterPathCommand(c, "exists", "exists PATH", 1, [](const std::string& path) {
        return CommandResult::Text(FindByPath(path) ? "true" : "false");
    });
    RegisterPathCommand(c, "active", "active PATH", 1, [](const std::string& path) {
        GameObject* g = FindByPath(path);
        if (!g) return Missing(path);
        return CommandResult::Text(g->activeInHierarchy() ? "true" : "false");
    });
}

// to_chars writes the shortest digits that read back as the same float: 0.1f gives "0.1", where
// to_string would give "0.100000". to_string serves only if that conversion fails.
std::string FormatFloat(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

void RegisterPrefCommands(Console& c) {
    // "pref set string KEY VALUE" keeps the spaces of VALUE, so the command takes its line raw.
    c.Register(
        "pref", "pref get KEY | pref set int|float|string KEY VALUE | pref del KEY", 1, -1,
        [](const CommandArgs& raw) {
            const std::string& line = raw[0];
            // The split words serve for the verb, type, key and numbers. The untouched line is
            // kept as well, because splitting would lose the spacing of a string value.
            auto words = Console::Split(line);
            PreferenceStore& prefs = Prefs();
            const std::string& verb = words[0];
            if (verb == "get" && words.size() == 2) {
                const std::string& key = words[1];
                // The type is asked first, so that the answer names it and an absent key reads as
                // "none" instead of as some default value.
                switch (prefs.TypeOf(key)) {
                    case PreferenceStore::Type::Int:
                        return CommandResult::Text("int " + std::to_string(prefs.GetInt(key)));
                    case PreferenceStore::Type::Float:
                        return CommandResult::Text("float " + FormatFloat(prefs.GetFloat(key)));
                    case PreferenceStore::Type::String:
                        return CommandResult::Text("string " + prefs.GetString(key));
                    case PreferenceStore::Type::None:
                        return CommandResult::Text("none");
                }
            }
            if (verb == "del" && words.size() == 2) {
                prefs.DeleteKey(words[1]);
                return CommandResult::Ok();
            }
            // Fewer than four words, as in `pref set string KEY`, fall through to the usage error
            // at the end.
            if (verb == "set" && words.size() >= 4) {
                const std::string& type = words[1];
                const std::string& key = words[2];
                if (type == "int") {
                    long long v = 0;
                    // The range is tested before the cast to 32 bits, so 2147483648 is refused and
                    // not stored as a negative number.
                    if (words.size() != 4 || !ParseInt(words[3], v) || v < INT32_MIN || v > INT32_MAX) {
                        return CommandResult::Error("'" + words[3] + "' is not a 32-bit whole number");
                    }
                    prefs.SetInt(key, static_cast<std::int32_t>(v));
                    return CommandResult::Ok();
                }
                if (type == "float") {
                    double v = 0;
                    if (words.size() != 4 || !ParseDouble(words[3], v))
                        return CommandResult::Error("'" + words[3] + "' is not a number");
                    prefs.SetFloat(key, static_cast<float>(v));
                    return CommandResult::Ok();
                }
                if (type == "string") {
                    // The value is everything after the key, spaces included.
                    std::size_t at = line.find(key, line.find(type) + type.size()) + key.size();
                    // In "set string title Big  Map" the type ends at 10, the key is found at 11
                    // and ends at 16, and the value starts at 17 with both its inner spaces kept.
                    // Searching for the key only after the type keeps a key named like the type
                    // from matching the type word.
                    std::size_t start = line.find_first_not_of(" \t", at);
                    prefs.SetString(key, start == std::string::npos ? std::string() : line.substr(start));
                    return CommandResult::Ok();
                }
                return CommandResult::Error("the type is int, float or string, not '" + type + "'");
            }
            return CommandResult::Error(
                "usage: pref get KEY | pref set int|float|string KEY VALUE | pref del KEY");
        },
        true);
}

void RegisterUiCommands(Console& c) {
    RegisterPathCommand(c, "text", "text PATH", 1, [](const std::string& path) {
        GameObject* g = FindByPath(path);
        if (!g) return Missing(path);
        // The order decides which text wins: the object's own label, then a child's label, then
        // world text on the object, then world text on a child.
        ui::Label* label = g->GetComponent<ui::Label>();
        // A button or counter names its object; its text sits on a child label.
        if (!label) label = g->GetComponentInChildren<ui::Label>(true);
        if (label) return CommandResult::Text(label->text());
        // Text in the world (an area's level number) reads the same way.
        TextMesh3D* text3d = g->GetComponent<TextMesh3D>();
        if (!text3d) text3d = g->GetComponentInChildren<TextMesh3D>(true);
        if (text3d) return CommandResult::Text(text3d->text());
        return CommandResult::Error("'" + path + "' has no label");
    });
    RegisterPathCommand(c, "click", "click PATH", 1, [](const std::string& path) {
        GameObject* g = FindByPath(path);
        if (!g) return Missing(path);
        // ClickObject reports success as an empty string and otherwise gives the reason, which is
        // passed on as the error.
        std::string err = ui::UiSystem::Get().ClickObject(*g);
        return err.empty() ? CommandResult::Ok() : CommandResult::Error(err);
    });
}

// `input` builds up a set of held controls over several commands, `car` reads the player car's
// state, and `teleport` moves that car.
void RegisterDrivingCommands(Console& c) {
    c.Register("input", "input NAME VALUE | input release", 1, 2, [](const CommandArgs& a) {
        InputService& input = InputService::Get();
        if (a[0] == "release") {
            input.ClearInjected();
            return CommandResult::Ok();
        }
        if (a.size() != 2) return CommandResult::Error("usage: input NAME VALUE | input release");
        double v = 0;
        if (!ParseDouble(a[1], v)) return CommandResult::Error("'" + a[1] + "' is not a number");
        const std::string& name = a[0];
        // These axes are set one by one, unclamped, and return early, so they leave the injected
        // drive controls as they are.
        if (name == "CameraX" || name == "CameraY" || name == "Zoom" || name == "Mouse ScrollWheel") {
            input.SetVirtualAxis(name, static_cast<float>(v));
            return CommandResult::Ok();
        }
        // Injected controls win over the devices until `input release`.
        DriveControls d = input.isInjected() ? input.driveControls() : DriveControls{};
        // The other controls carry over: `input throttle 1` followed by `input steer -0.5` holds
        // both. These five are momentary presses, cleared so that an earlier `gearup 1` is not
        // sent again along with the next command. Nitro is not among them and stays on until it is
        // set to 0 or released.
        d.gearUp = d.gearDown = d.changeCamera = d.resetCar = d.pause = false;
        auto clamp01 = [](double x) { return static_cast<float>(std::clamp(x, 0.0, 1.0)); };
        if (name == "throttle") {
            d.throttle = clamp01(v);
        } else if (name == "brake") {
            d.brake = clamp01(v);
        } else if (name == "steer") {
            d.steer = static_cast<float>(std::clamp(v, -1.0, 1.0));
        } else if (name == "handbrake") {
            d.handbrake = clamp01(v);
        } else if (name == "nitro") {
            d.nitro = v != 0;
        } else if (name == "gearup") {
            d.gearUp = v != 0;
        } else if (name == "geardown") {
            d.gearDown = v != 0;
        } else if (name == "camera") {
            d.changeCamera = v != 0;
        } else if (name == "reset") {
            d.resetCar = v != 0;
        } else {
            // Returns before SetInjected, so an unknown name leaves the current controls
            // unchanged.
            return CommandResult::Error("unknown input '" + name + "'");
        }
        input.SetInjected(d);
        return CommandResult::Ok();
    });
    c.Register("car", "car", 0, 0, [](const CommandArgs&) {
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        if (!car) return CommandResult::Error("no player vehicle");
        glm::vec3 p = car->transform().position();
        char buf[256];
        // NGear is tested first and prints gear 0 whatever the direction. Otherwise a negative
        // direction prints -1, and forward gears count from 1, so a currentGear of 0 prints 1.
        std::snprintf(
            buf, sizeof buf, "pos %.1f %.1f %.1f speed %.1f km/h gear %d rpm %.0f drifting %s grounded %s",
            p.x, p.y, p.z, car->speed,
            car->NGear           ? 0
            : car->direction < 0 ? -1
                                 : car->currentGear + 1,
            car->engineRPM, car->driftingNow ? "true" : "false", car->isGrounded ? "true" : "false");
        return CommandResult::Text(buf);
    });
    c.Register("teleport", "teleport X Y Z YAW", 4, 4, [](const CommandArgs& a) {
        // All four numbers are parsed before the car is touched, so one bad value leaves it where
        // it was.
        double v[4];
        for (int i = 0; i < 4; ++i) {
            if (!ParseDouble(a[static_cast<std::size_t>(i)], v[i]))
                return CommandResult::Error("'" + a[static_cast<std::size_t>(i)] + "' is not a number");
        }
        // YAW is given in degrees about the vertical y axis. angleAxis wants radians, hence the
        // conversion: 90 becomes about 1.571.
        glm::quat rot = glm::angleAxis(glm::radians(static_cast<float>(v[3])), glm::vec3(0, 1, 0));
        if (!VehicleRegistry::Get().TransportPlayer(glm::vec3(v[0], v[1], v[2]), rot)) {
            return CommandResult::Error("no player vehicle");
        }
        return CommandResult::Ok();
    });
}

// The mission bot lives on one object of the scene; a scene change takes it away.
MissionBot* FindMissionBot() {
    // The name must match the one RegisterBotCommands gives the object it creates, or each mission
    // would add another bot.
    GameObject* g = FindByPath("missionBot");
    return g ? g->GetComponent<MissionBot>() : nullptr;
}

// `bot mission` checks its words and the scene, picks an area, starts the bot on it and waits for
// the outcome. `bot stop` answers ok even when there is no bot.
void RegisterBotCommands(Console& c) {
    c.Register("bot", "bot mission drift|timeRace|smash|carrier [AREA_ID] | bot stop", 1, 3,
               [](const CommandArgs& a) {
                   if (a[0] == "stop" && a.size() == 1) {
                       if (MissionBot* bot = FindMissionBot()) bot->Halt();
                       return CommandResult::Ok();
                   }
                   if (a[0] != "mission" || a.size() < 2)
                       return CommandResult::Error(
                           "usage: bot mission drift|timeRace|smash|carrier [AREA_ID] | bot stop");
                   const std::string& kind = a[1];
                   if (kind != "drift" && kind != "timeRace" && kind != "smash" && kind != "carrier")
                       return CommandResult::Error("unknown mission kind '" + kind +
                                                   "' (drift, timeRace, smash, carrier)");
                   // -1 stands for no id given. Negative ids are refused, so a typed one cannot be
                   // mistaken for it.
                   long long id = -1;
                   if (a.size() == 3 && (!ParseInt(a[2], id) || id < 0))
                       return CommandResult::Error("'" + a[2] + "' is not an area id");
                   if (!GameUIManager::TryInstance()) return CommandResult::Error("not in a driving scene");
                   if (!VehicleRegistry::Get().playerVehicle()) return CommandResult::Error("no player car");
                   // Retired areas are inactive objects: look among those too, to say so.
                   std::vector<MissionArea*> areas;
                   for (MissionArea* m : FindObjectsOfType<MissionArea>(true))
                       if (kind == m->gameKind()) areas.push_back(m);
                   // Sorting makes the choice independent of the order in which areas are found:
                   // without an id the lowest live one is taken. With areas 7, 2 and 4, of which 2
                   // is retired, the bot plays 4.
                   std::sort(areas.begin(), areas.end(), [](const MissionArea* x, const MissionArea* y) {
                       return x->areaId < y->areaId;
                   });
                   MissionArea* area = nullptr;
                   for (MissionArea* m : areas) {
                       bool live = m->gameObject().activeInHierarchy();
                       // A retired area asked for by id is an error of its own. Without an id,
                       // retired areas are simply passed over.
                       if (id >= 0 && m->areaId == id) {
                           if (!live) return CommandResult::Error(m->areaName() + " is retired");
                           area = m;
                           break;
                       }
                       if (id < 0 && live) {
                           area = m;
                           break;
                       }
                   }
                   // areas holds retired ones too, so an empty list means the scene has none of
                   // this kind, and a filled one that all of them are retired.
                   if (!area) {
                       if (id >= 0) return CommandResult::Error("no " + kind + " area " + std::to_string(id));
                       return CommandResult::Error(areas.empty() ? "no " + kind + " area in this scene"
                                                                 : "every " + kind + " area is retired");
                   }
                   MissionBot* bot = FindMissionBot();
                   // Created only after every check has passed, so a refused command leaves no bot
                   // object behind. A bot from an earlier mission is used again.
                   if (!bot) bot = &GameObject::Create("missionBot").AddComponent<MissionBot>();
                   bot->Play(*area);
                   // The wait spans many frames and a scene change may destroy the bot, so it
                   // holds a Ref and tests it on each call instead of keeping the pointer.
                   Ref<MissionBot> handle(bot);
                   return CommandResult::Wait([handle]() -> std::optional<std::string> {
                       MissionBot* b = handle.get();
                       if (!b) return std::string("error: the bot went with the scene");
                       // Tested before done(), so a bot that is idle again is reported as stopped
                       // and no result is read from it.
                       if (b->phase() == MissionBot::Phase::Idle)
                           return std::string("error: the bot was stopped");
                       if (!b->done()) return std::nullopt;
                       return b->result();
                   });
               });
}

void RegisterMiscCommands(Console& c, ConsoleContext& ctx) {
    // Takes its line raw, so the text comes back with its spacing intact.
    c.Register(
        "echo", "echo TEXT", 0, -1,
        [](const CommandArgs& a) { return CommandResult::Text(a.empty() ? "" : a[0]); }, true);
    c.Register("quit", "quit", 0, 0, [](const CommandArgs&) {
        Engine::Current().RequestQuit();
        return CommandResult::Ok();
    });
    c.Register("screenshot", "screenshot FILE.png", 1, 1, [&ctx](const CommandArgs& a) {
        if (!ctx.windowed)
            return CommandResult::Error("screenshot needs the window (run without --headless)");
        // Hands over the request: the file name goes into the context, and the wait below ends
        // once screenshotResult holds an answer.
        ctx.pendingScreenshot = a[0];
        // Clears any earlier answer, which the wait would otherwise take for this screenshot's
        // result.
        ctx.screenshotResult.reset();
        return CommandResult::Wait([&ctx]() -> std::optional<std::string> {
            if (!ctx.screenshotResult) return std::nullopt;
            // Copied before the reset, which destroys the stored string. An empty text means the
            // screenshot succeeded.
            std::string err = *ctx.screenshotResult;
            ctx.screenshotResult.reset();
            return err.empty() ? std::string("ok") : "error: " + err;
        });
    });
}

}  // namespace

// The screenshot handlers keep a reference to context, so it must live for as long as the console
// can run commands.
void RegisterConsoleCommands(Console& console, ConsoleContext& context) {
    RegisterSceneCommands(console);
    RegisterObjectCommands(console);
    RegisterPrefCommands(console);
    RegisterUiCommands(console);
    RegisterDrivingCommands(console);
    RegisterBotCommands(console);
    RegisterMiscCommands(console, context);
    RegisterAdsCommands(console);
    RegisterNotificationCommands(console);
    RegisterLookCommands(console);
}

}  // namespace tv
