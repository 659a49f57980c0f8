#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh play [game options]   install what is missing, build, start the game
#   ./build.sh test                  install what is missing, build, run every test
#   ./build.sh bench                 install what is missing, build, run the benchmarks
# PRESET=asan ./build.sh test builds the tests with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  strace python3
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libharfbuzz-dev libopenal-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libfribidi-dev libunibreak-dev libthai-dev
  clang lld libclang-rt-dev
  fonts-noto-core fonts-noto-cjk
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # sudo clears the environment: the setting must go through it.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

command="${1:-play}"
shift || true
if [ -z "${PRESET:-}" ]; then
  if [ "${CI:-}" = "true" ]; then PRESET=ci; else PRESET=dev; fi
fi

install_missing
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET"

case "$command" in
  play)
    exec "build/$PRESET/nonogram" "$@" ;;
  test)
    ctest --preset "$PRESET" "$@" ;;
  bench)
    exec "build/$PRESET/nonogram_bench" "$@" ;;
  *)
    echo "usage: $0 play|test|bench" >&2; exit 2 ;;
esac
