#!/usr/bin/env bash
# Installs what is missing, builds the player in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target tolvar-mp3
exec build/bin/tolvar-mp3
