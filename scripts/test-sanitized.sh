#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/ and
# runs the whole test suite under them (installs missing Debian packages first). Any report
# fails its test; leak reports are suppressed only for the library caches in cmake/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
