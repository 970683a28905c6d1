// The automation console's line parser: words, comments, argument counts, raw tails and pending commands,
// with commands of every shape the game registers. Lines come from a script file a tester writes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/automation/Console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    tv::Console console(in, out);
    auto echo = [](const tv::CommandArgs& a) {
        std::string all;
        for (const auto& w : a) all += w + "|";
        return tv::CommandResult::Text(all);
    };
    console.Register("scene", "scene", 0, 0, echo);
    console.Register("tap", "tap PATH", 1, 1, echo);
    console.Register("set", "set PATH FIELD VALUE", 3, 3, echo);
    console.Register("any", "any [WORDS...]", 0, -1, echo);
    console.Register("say", "say TEXT", 1, -1, echo, true);
    console.Register("throw", "throw", 0, 1, [](const tv::CommandArgs&) -> tv::CommandResult {
        throw std::runtime_error("handler failed");
    });
    int polls = 0;
    console.Register("frames", "frames N", 1, 1, [&polls](const tv::CommandArgs&) {
        return tv::CommandResult::Wait([&polls]() -> std::optional<std::string> {
            if (++polls % 3) return std::nullopt;
            return std::string("ok");
        });
    });
    // A bounded number of frames: a script that waits for ever must not hang the fuzzer.
    for (int frame = 0; frame < 10000 && console.Pump(); ++frame) {
    }
    return 0;
}
