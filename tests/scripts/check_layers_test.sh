#!/usr/bin/env bash
# scripts/check-layers.sh on the tree itself, and on copies of it with one
# include added: a widget header is refused as before; an include that climbs
# to a higher floor, or that comes from a room the table of floors does not
# name, is refused and named; one that goes down or stays on its floor is
# accepted. In the UI an include into another room of the same floor is
# refused too, and so is a UI header named without ui/. Each case compares the
# script's findings on the copy with its findings on the unchanged copy, so it
# shows the one include added. Exits non-zero on the first failing case.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
script=$root/scripts/check-layers.sh

fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(bash "$script" "$root" 2>&1) || fail "the tree itself is refused:"$'\n'"$out"
echo "ok: the tree passes"

work=$(mktemp -d "${TMPDIR:-/tmp}/check-layers-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
cp -r "$root/src/store" "$root/src/ui" "$work/src/"
# The findings without the summary lines.
findings() { bash "$script" "$work" 2>&1 | grep -v '^check-layers:' || true; }
before=$(findings)

# file (under src/store) | line added | refused | what the finding names
store_cases='
data/SQL.cpp|#include <QWidget>|yes|src/store/data/SQL.cpp: includes QWidget (a widget header)
data/SQL.cpp|#include "model/Events.h"|yes|src/store/data/SQL.cpp: includes model/Events.h (model, floor 5, above data, floor 1)
schema/Upgrade.cpp|#include "session/Undo.h"|yes|src/store/schema/Upgrade.cpp: includes session/Undo.h (session, floor 4, above schema, floor 2)
model/People.h|#include "app/ModuleState.h"|yes|src/store/model/People.h: includes app/ModuleState.h (app, floor 7, above model, floor 5)
session/Undo.cpp|#include "schema/Connect.h"|no|
reports/analysis/RuleRunner.cpp|#include "camplife/Labels.h"|no|
reports/analysis/RuleRunner.cpp|#include "RuleAccount.h"|no|
app/ModuleState.cpp|#include "supportdata/SetScheduling.h"|no|
newroom/Extra.h|#include "data/SQL.h"|yes|src/store/newroom/Extra.h: room newroom has no floor in the table
data/Extra.h|#include "newroom/Other.h"|yes|src/store/data/Extra.h: includes newroom/Other.h (room newroom has no floor in the table)
'
# file (under src/ui) | line added | refused | what the finding names
ui_cases='
controls/Form.cpp|#include "ui/app/Windows.h"|yes|src/ui/controls/Form.cpp: includes ui/app/Windows.h (app, floor 3, above controls, floor 1)
dialogs/SelectRecord.cpp|#include "ui/setup/frmDB.h"|yes|src/ui/dialogs/SelectRecord.cpp: includes ui/setup/frmDB.h (setup, floor 6, above dialogs, floor 5)
requests/frmScan.cpp|#include "ui/scheduling/frmRule.h"|yes|src/ui/requests/frmScan.cpp: includes ui/scheduling/frmRule.h (scheduling, floor 7, above requests, floor 6)
mainwindow/frmMain.cpp|#include "ui/program/Startup.h"|yes|src/ui/mainwindow/frmMain.cpp: includes ui/program/Startup.h (program, floor 9, above mainwindow, floor 8)
events/frmEvent.cpp|#include "ui/people/frmStaff.h"|yes|src/ui/events/frmEvent.cpp: includes ui/people/frmStaff.h (people, beside events on floor 6)
setup/frmDB.cpp|#include "dialogs/SelectRecord.h"|yes|src/ui/setup/frmDB.cpp: includes dialogs/SelectRecord.h (a UI header: spell it ui/dialogs/SelectRecord.h)
events/frmEvent.cpp|#include "ui/dialogs/SelectRecord.h"|no|
program/Startup.cpp|#include "ui/mainwindow/MainWindows.h"|no|
dialogs/SelectRecord.cpp|#include "frmSelect.h"|no|
setup/frmDB.cpp|#include "setup/TypeAheadText.h"|no|
newroom/Extra.h|#include "ui/controls/Form.h"|yes|src/ui/newroom/Extra.h: room newroom has no floor in the table
controls/Extra.h|#include "ui/newroom/Other.h"|yes|src/ui/controls/Extra.h: includes ui/newroom/Other.h (room newroom has no floor in the table)
'

# Runs one table of cases on the files of one library (store or ui).
run_cases() {
  local library=$1 cases=$2 file line refused named target saved added code
  while IFS='|' read -r file line refused named; do
    [ -n "$file" ] || continue
    target=$work/src/$library/$file
    mkdir -p "$(dirname "$target")"
    case $line in *newroom/Other.h*) mkdir -p "$work/src/$library/newroom"; : >"$work/src/$library/newroom/Other.h" ;; esac
    saved=$work/saved
    if [ -f "$target" ]; then cp "$target" "$saved"; else rm -f "$saved"; fi
    echo "$line" >>"$target"
    added=$(comm -13 <(echo "$before" | sort) <(findings | sort))
    bash "$script" "$work" >/dev/null 2>&1
    code=$?
    if [ -f "$saved" ]; then mv "$saved" "$target"; else rm -f "$target"; fi
    rm -rf "$work/src/$library/newroom"
    if [ "$refused" = yes ]; then
      [ "$code" -ne 0 ] || fail "$file with $line: not refused"
      [ "$added" = "$named" ] || fail "$file with $line: expected \"$named\", got \"$added\""
      echo "ok: $file with $line is refused"
    else
      [ -z "$added" ] || fail "$file with $line: refused: $added"
      echo "ok: $file with $line is accepted"
    fi
  done <<<"$cases"
}
run_cases store "$store_cases"
run_cases ui "$ui_cases"
