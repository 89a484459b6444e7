#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need,
# when any is missing. Runs apt-get update once, then apt-get install -y.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld
  libsdl2-dev libpcre2-dev libpugixml-dev libstb-dev zlib1g-dev
  libvorbis-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)
# Extra packages a caller asks for (for example clang for the fuzzers).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then sudo="sudo"; else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
