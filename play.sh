#!/usr/bin/env bash
# Builds the game and starts the sample game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
qd7_install_packages "${QD7_RUNTIME_PACKAGES[@]}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD7_TESTS=OFF
cmake --build build-release --target qd7
cd sample
exec ../build-release/qd7 "$@"
