#!/usr/bin/env bash
# Installs only the Debian packages that are missing; silent when everything is there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libfontconfig-dev fontconfig
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei xvfb xauth
  # The package and its checks (make package), and the JNI headers the Android bridge compiles against.
  dpkg-dev file lintian desktop-file-utils appstream default-jdk-headless
)
# `make fuzz` builds the libFuzzer targets with clang.
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
# `make balance` drives its runs from a Python script.
if [[ "${1:-}" == "--balance" ]]; then
  packages+=(python3)
fi
# `make tidy` runs clang-tidy's checks.
if [[ "${1:-}" == "--tidy" ]]; then
  packages+=(clang-tidy-14)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
