#include <iostream>

#include "Game.h"
#include "Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tv::ParsedOptions parsed = tv::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "tarvano: " << parsed.error << "\n" << tv::UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << tv::UsageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "tarvano " << TARVANO_VERSION << "\n";
        return 0;
    }
    return tv::RunGame(parsed.options);
}
