#!/usr/bin/env bash
# Builds the tests of the layers below the window (model, io, analysis, data, export, and
# sessao once it exists) with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/, and runs them with leak checking. The MPI test is left out: Open MPI's own
# allocations would be reported as leaks.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
./scripts/setup.sh

pastas=(model io analysis data export sessao)

# Also set while building: each test program runs once as it is built, to list its tests.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$raiz/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The whole tree is configured, so that a folder's tests may link any library; only those
# folders' tests and what they link are built.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVASTREL_SANITIZE=ON \
    -DVASTREL_BUILD_BENCH=OFF >/dev/null
alvos=()
rotulos=()
for pasta in "${pastas[@]}"; do
    if [ -f "tests/$pasta/CMakeLists.txt" ]; then
        alvos+=("tests/$pasta/all")
        rotulos+=("$pasta")
    fi
done
cmake --build build-sanitize --parallel "$(nproc)" --target "${alvos[@]}"

# Each test is labelled with its folder's name.
cd build-sanitize
rotulo="^($(IFS='|'; echo "${rotulos[*]}"))\$"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --no-tests=error \
    --label-regex "$rotulo" --exclude-regex '^LoteMpi\.'
