#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need; installs only what is missing.
set -euo pipefail

packages=(
  cmake ninja-build make g++ clang clang-format pkg-config
  libsdl2-dev libepoxy-dev libstb-dev
  libbullet-dev libopenal-dev libsqlite3-dev libicu-dev libspdlog-dev libdbus-1-dev
  nlohmann-json3-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libgles2 libegl1
  strace libclang-rt-14-dev dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
