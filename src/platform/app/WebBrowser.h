#pragma once
// Opens a web address in the system's browser. Addresses come from settings files the player may edit, so
// only http and https addresses without spaces or control characters are passed on: nothing else may
// start a program or open a local file.
//   std::string error;
//   if (!OpenWebAddress("https://example.org/privacy", &error)) Log::Error("{}", error);
#include <string>

namespace tv {

// True for an http or https address (any letter case) with something after the scheme and no blank or
// control character.
bool IsWebAddress(const std::string& url);

// False, with the reason in *error, when the address is refused or the system could not open it.
bool OpenWebAddress(const std::string& url, std::string* error);

}  // namespace tv
