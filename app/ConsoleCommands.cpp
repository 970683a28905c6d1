/*
 * Fills a console with the commands a script can run against the live engine. A handler either
 * answers at once or, for anything that takes frames, returns a Wait around a small function that
 * gives nullopt while the outcome is open and the reply text once it is settled. Engine, scene and
 * objects are looked up when a command runs or is polled, so no pointer to them is kept between
 * polls. The screenshot context is the one thing held from registration on.
 */
#include "ConsoleCommands.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/automation/Console.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"

namespace tv {
namespace {

// Succeeds only when the whole string is a number: "5s" reads as 5 but stops before the end and
// fails. from_chars also accepts "inf" and "nan", so the finite check keeps out a time limit that
// would never run out.
bool ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Takes base 10 digits with an optional minus sign. "3.5" stops at the point and fails, and a
// value too big for long long fails through ec.
bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

CommandResult Missing(const std::string& path) { return CommandResult::Error("no object at '" + path + "'"); }

void RegisterSceneCommands(Console& c) {
    c.Register("scene", "scene", 0, 0, [](const CommandArgs&) {
        const SceneInfo& s = Engine::Current().activeScene();
        return CommandResult::Text(s.name + " " + std::to_string(s.buildIndex));
    });
    c.Register("load", "load NAME", 1, 1, [](const CommandArgs& a) {
        const std::string name = a[0];
        // Unknown names are turned away first, so a false from Load below can be reported as a
        // load under way.
        if (Engine::Current().BuildIndexOf(name) < 0) return CommandResult::Error("no scene named '" + name + "'");
        if (!SceneLoader::Load(name)) return CommandResult::Error("a scene is already loading");
        // The name is captured by copy because the function is called after this handler has
        // returned.
        return CommandResult::Wait([name]() -> std::optional<std::string> {
            Engine& e = Engine::Current();
            if (e.GetService<SceneLoader>().isLoading()) return std::nullopt;
            // Once loading has ended in another scene the wait ends with an error instead of
            // polling on.
            return e.activeScene().name == name ? std::string("ok") : "error: '" + name + "' did not load";
        });
    });
    c.Register("waitscene", "waitscene NAME [SECONDS]", 1, 2, [](const CommandArgs& a) {
        const std::string name = a[0];
        double limit = 10;
        if (a.size() > 1 && (!ParseDouble(a[1], limit) || limit < 0)) return CommandResult::Error("bad SECONDS");
        // Fixed once, so polling does not push it back: at time 12 with the default limit it stays
        // 22.
        double until = Engine::Current().time().unscaledTime + limit;
        return CommandResult::Wait([name, until]() -> std::optional<std::string> {
            Engine& e = Engine::Current();
            // Tested before the deadline, so a scene that is there on the poll where time runs out
            // still counts as reached.
            if (!e.GetService<SceneLoader>().isLoading() && e.activeScene().name == name) return std::string("ok");
            if (e.time().unscaledTime > until) return "error: '" + name + "' was not reached in time";
            return std::nullopt;
        });
    });
    c.Register("frames", "frames N", 1, 1, [](const CommandArgs& a) {
        long long n = 0;
        if (!ParseInt(a[0], n) || n < 0) return CommandResult::Error("frames takes a whole number of 0 or more");
        // At frame 100, "frames 3" waits for frame 103. With 0 the first poll already succeeds.
        auto target = Engine::Current().time().frameCount + static_cast<std::uint64_t>(n);
        return CommandResult::Wait([target]() -> std::optional<std::string> {
            if (Engine::Current().time().frameCount < target) return std::nullopt;
            return std::string("ok");
        });
    });
    c.Register("seconds", "seconds S", 1, 1, [](const CommandArgs& a) {
        double s = 0;
        if (!ParseDouble(a[0], s) || s < 0) return CommandResult::Error("seconds takes a number of 0 or more");
        double target = Engine::Current().time().unscaledTime + s;
        return CommandResult::Wait([target]() -> std::optional<std::string> {
            // The small slack absorbs rounding in the summed frame times. Sixty steps of 1/60 can
            // add up to a hair under 1, which would otherwise cost an extra frame.
            if (Engine::Current().time().unscaledTime + 1e-9 < target) return std::nullopt;
            return std::string("ok");
        });
    });
}

void RegisterObjectCommands(Console& c) {
    c.Register("tree", "tree [PATH]", 0, 1, [](const CommandArgs& a) {
        if (a.empty()) return CommandResult::Text(DescribeTree(nullptr));
        GameObject* g = FindByPath(a[0]);
        if (!g) return Missing(a[0]);
        return CommandResult::Text(DescribeTree(g));
    });
    // A missing object is a normal answer here, not an error as in "active", so a script can test
    // for absence.
    c.Register("exists", "exists PATH", 1, 1, [](const CommandArgs& a) {
        return CommandResult::Text(FindByPath(a[0]) ? "true" : "false");
    });
    c.Register("active", "active PATH", 1, 1, [](const CommandArgs& a) {
        GameObject* g = FindByPath(a[0]);
        if (!g) return Missing(a[0]);
        return CommandResult::Text(g->activeInHierarchy() ? "true" : "false");
    });
}

void RegisterMiscCommands(Console& c, ConsoleContext& ctx) {
    c.Register("echo", "echo TEXT", 0, -1, [](const CommandArgs& a) { return CommandResult::Text(a.empty() ? "" : a[0]); },
               true);
    c.Register("quit", "quit", 0, 0, [](const CommandArgs&) {
        Engine::Current().RequestQuit();
        return CommandResult::Ok();
    });
    // The context is captured by reference and read on each call: it must outlive the command, and
    // a hook set after registration is still seen.
    c.Register("screenshot", "screenshot FILE.png", 1, 1, [&ctx](const CommandArgs& a) {
        if (!ctx.screenshot) return CommandResult::Error("screenshot needs the window (run without --headless)");
        std::string err = ctx.screenshot(a[0], ctx.screenshotUser);
        // The hook reports success as an empty string and failure as the message itself.
        return err.empty() ? CommandResult::Ok() : CommandResult::Error(err);
    });
}

}  // namespace

void RegisterConsoleCommands(Console& console, ConsoleContext& context) {
    RegisterSceneCommands(console);
    RegisterObjectCommands(console);
    RegisterMiscCommands(console, context);
}

}  // namespace tv
