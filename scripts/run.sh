#!/usr/bin/env bash
# Builds Vastrel and starts the program from the repository root, where the style sheet lies.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
cp resources/darkgraystyle.qss build/ 2>/dev/null || true
cd resources && exec ../build/app/vastrel "$@"
