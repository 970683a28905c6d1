#pragma once
// The desktop build's advert, consent and reminder services (the game's own, drawn in its window).
namespace tv {

struct DesktopAdOptions {
    bool windowed = false;
};

// Installs the desktop services into AdServices for this run.
void InstallDesktopAdServices(const DesktopAdOptions& options);

}  // namespace tv
