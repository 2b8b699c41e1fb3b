#!/usr/bin/env bash
# Checks that every tracked .cpp and .h file is formatted as the repository's .clang-format
# says; prints what differs and fails otherwise. Changes no file.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
git ls-files -z -- '*.cpp' '*.h' \
    | xargs -0 --no-run-if-empty clang-format --style="file:$PWD/.clang-format" --dry-run --Werror
