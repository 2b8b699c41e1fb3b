#!/usr/bin/env bash
# Builds Vastrel and starts the program. A development build reads its style sheet from the
# working directory, so the program starts inside resources/, where darkgraystyle.qss lies.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
cd resources
exec ../build/app/vastrel "$@"
