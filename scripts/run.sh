#!/usr/bin/env bash
# Builds what is missing and runs kchost, the CAD host with the whole suite loaded, passing on
# its arguments. Without expressions or scripts it is interactive: on the screen (kchost --display)
# when one is there ($DISPLAY or $WAYLAND_DISPLAY), else at the terminal; --display and
# --no-display choose.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/deps.sh
[ -f build/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
# The screen, unless the arguments choose or run something (-e, a script) and end.
choose_screen=1
expect_value=0
for arg in "$@"; do
  if ((expect_value)); then expect_value=0; continue; fi
  case "$arg" in
    --display|--no-display|-e|--help|-h) choose_screen=0 ;;
    --machine|--load|--open|--ui|--snapshots) expect_value=1 ;;
    -*) ;;
    *) choose_screen=0 ;;  # a script file
  esac
done
if ((choose_screen)) && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/bin/kchost" --display "$@"
fi
exec "$root/build/bin/kchost" "$@"
