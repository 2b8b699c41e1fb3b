#!/usr/bin/env bash
# Builds Vastrel and runs every test with CTest: once as is, and once more under a locale
# whose decimal separator is a comma, which must change no number the program writes.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
cd build
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
LC_ALL=pt_BR.UTF-8 ctest --output-on-failure --parallel "$(nproc)" --timeout 600
