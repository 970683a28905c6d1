/*
 * Hands a web address to SDL to open, after checking its scheme and characters, so a refused
 * address never reaches SDL.
 */
#include "platform/app/WebBrowser.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace tv {

bool IsWebAddress(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    // Taking each byte as unsigned keeps UTF-8 bytes from 0x80 up out of the control range; as
    // negative signed values they would be refused.
    bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; });
    return scheme && clean && url.size() > 8;
}

bool OpenWebAddress(const std::string& url, std::string* error) {
    if (!IsWebAddress(url)) {
        if (error) *error = "only http and https addresses are opened";
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace tv
