#!/usr/bin/env bash
# Installs, from Debian's archive, what this machine lacks: "play" (the default) is what
# building and playing the game needs, "test" adds what the test suites and benchmarks need,
# "fuzz" adds clang and its fuzzer runtime to those, "voice" the speech recogniser
# scripts/name-check uses; "arm64" and "armhf" add, on top of "test",
# Debian's cross toolchain for that architecture, qemu-user to run its programs, and the
# libraries the engine, the framework, the game and the test programs link, as that
# architecture's packages beside the host's (the asset pipeline stays on the host).
# Does nothing when everything is there already.
set -euo pipefail

play=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev
  librsvg2-dev libcairo2-dev libpng-dev libjpeg-dev libmp3lame-dev lame espeak-ng
  fonts-comic-neue fonts-open-sans fonts-wqy-microhei fonts-sil-andika fonts-dejavu-core
  fonts-comfortaa
  xdg-utils
)
test=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libopencv-imgproc-dev
  python3
  openjdk-17-jdk-headless
  xvfb
)
fuzz=(clang libclang-rt-14-dev)
# The recogniser scripts/name-check plays the theme names to.
voice=(pocketsphinx pocketsphinx-en-us mpg123)
# Every one of these is Multi-Arch: same, so it installs beside the host's; apt may first
# bring the host's copy up to the archive's version.
cross_libs=(
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libpugixml-dev libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev
)
cross() {
  local arch=$1 triplet=$2
  packages=("${play[@]}" "${test[@]}" "crossbuild-essential-$arch" qemu-user)
  for p in "${cross_libs[@]}"; do packages+=("$p:$arch"); done
  dpkg --print-foreign-architectures | grep -qx "$arch" && return
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Adding the $arch architecture ($triplet) to dpkg"
  $sudo dpkg --add-architecture "$arch"
  $sudo apt-get update -qq
}

case "${1:-play}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  fuzz) packages=("${play[@]}" "${test[@]}" "${fuzz[@]}") ;;
  voice) packages=("${play[@]}" "${voice[@]}") ;;
  arm64) cross arm64 aarch64-linux-gnu ;;
  armhf) cross armhf arm-linux-gnueabihf ;;
  *) echo "usage: $0 [play|test|fuzz|voice|arm64|armhf]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
