/*
 * Turns the command line into an Options value in one pass from left to right, and holds the help
 * text. Each argument is matched against the known options; one that needs a value takes the next
 * argument as well, and numbers go through one strict parser. The first mistake ends the pass, and
 * the result then carries a message along with whatever was set before it, so a caller has to look
 * at the error before using the options. A repeated option overwrites the earlier one.
 */
#include "session/Options.h"

#include <charconv>

namespace tv {
namespace {
// Succeeds only if the whole string was used up: "12x", " 12", "+12" and an empty string all fail,
// and so does a number too large for T. With an unsigned T, as for the seed, "-1" fails too.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string UsageText() {
    return "Usage: tarvano [options]\n"
           "  --headless          run without window or sound card, at a fixed 1/60 s frame time\n"
           "  --script FILE       run automation commands from FILE (- for standard input)\n"
           "  --data-dir DIR      keep saves and logs in DIR instead of the user's data folder\n"
           "  --seed N            seed the game's random numbers\n"
           "  --frames N          quit after N frames\n"
           "  --gles              render with OpenGL ES 3.0 instead of OpenGL 3.3\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --ads desktop|none  the game's own adverts and consent form (default in a window) or none\n"
           "                      (default headless)\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own i onto the value, so the loop does not read it again as an option.
        // The next argument is taken whatever it looks like: "--script --gles" makes "--gles" the
        // script.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n)) return {o, "--seed takes a whole number, not '" + v + "'"};
            o.seed = n;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 0)
                return {o, "--frames takes a whole number of 0 or more, not '" + v + "'"};
            o.frames = n;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            if (!value(v)) return r;
            // Splits at the first x, so "1280x720x2" leaves "720x2" for the height and is refused
            // by ParseNumber.
            std::size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64) {
                return {o, "--size takes WIDTHxHEIGHT, such as 1280x720, not '" + v + "'"};
            }
            o.width = w;
            o.height = h;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (v == "desktop")
                o.ads = AdsMode::Desktop;
            else if (v == "none")
                o.ads = AdsMode::None;
            else
                return {o, "--ads takes desktop or none, not '" + v + "'"};
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Has to wait for the end of the loop, since --headless may come after any other option. An
    // explicit --ads is kept.
    if (o.ads == AdsMode::Default) o.ads = o.headless ? AdsMode::None : AdsMode::Desktop;
    return r;
}

}  // namespace tv
