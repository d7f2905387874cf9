#!/usr/bin/env bash
# Windows open one another through the opener registry (src/ui/app/Windows.h)
# and reach the main window only through its seam (src/ui/app/MainWindowSeam.h):
# lists every file of the program outside src/ui/mainwindow that includes the
# main window's header (frmMain.h, or frmMainControls.h that brings it) and is
# not named below, and exits non-zero when it finds one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The files that still make or drive the main window itself, each with its
# reason (none today: the main window opens through WindowId::Main, and
# start-up, src/ui/program, reaches it through mainwindow/MainWindows.h).
allowed=()

found=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?frmMain(Controls)?\.h[">]' src \
          --include='*.h' --include='*.cpp' | grep -v '^src/ui/mainwindow/' | sort || true)

unexpected=""
for file in $found; do
  listed=0
  for name in "${allowed[@]}"; do [ "$file" = "$name" ] && listed=1; done
  [ "$listed" = 1 ] || unexpected+="$file: includes the main window's header"$'\n'
done

if [ -n "$unexpected" ]; then
  printf '%s' "$unexpected"
  echo "check-main-window: open windows through Windows::Open and reach the main window through MainWindowSeam" >&2
  exit 1
fi
echo "check-main-window: outside src/ui/mainwindow no file includes the main window's header"
