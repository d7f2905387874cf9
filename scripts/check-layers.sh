#!/usr/bin/env bash
# Two checks on the store (src/store) and one on the UI (src/ui), each listing
# every include it refuses and failing when it finds one:
# - the store never reaches the screen: no include of a Qt Widgets or
#   PrintSupport header, or of a header that lives in the UI (src/ui). The
#   build refuses most of them already (the store's include path lacks both);
#   this also catches a path spelled to get around it.
# - the store's rooms (its folders) stand in floors, and a file includes only
#   rooms of its own floor or below (the table below; src/store/README.md
#   tells what each floor holds). An include resolves in the file's own folder
#   first, then from src/store. A room missing from the table is refused too.
# - the UI's rooms stand in floors of their own (the second table;
#   src/ui/README.md tells what each floor holds), and a file includes only its
#   own room and rooms of lower floors, never another room of its floor. Every
#   include of a UI header names the UI ("ui/<room>/X.h", or a header of the
#   same folder by its bare name); one spelled otherwise that resolves into
#   src/ui is refused, as is a room missing from the table.
# Usage: check-layers.sh [ROOT]   (ROOT holds src/store and src/ui; default the
# checkout this script is in)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The floors, bottom first.
floors='
1 data
2 schema
3 orvo recordeditor
4 session
5 model
6 camplife events grid integration maintenance people reports requests scheduling setup slack supportdata
7 app
'

# The UI's own headers, relative to src/ui, that the store has no header of.
ui_only=$( (cd src/ui && find . -name '*.h' | sed 's|^\./||' | sort) | comm -23 - <( (cd src/store && find . -name '*.h' | sed 's|^\./||') | sort) )
# Every file of the store, relative to src/store, to resolve includes.
store_files=$(cd src/store && find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||')

status=0

found=$(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src/store --include='*.h' --include='*.cpp' |
  awk -v ui_only="$ui_only" '
    BEGIN {
      n = split(ui_only, list, "\n"); for (i = 1; i <= n; i++) if (list[i] != "") ui[list[i]] = 1
      widgets = "^(QtWidgets|QtPrintSupport|QApplication|QWidget|QDialog|QMessageBox|QProgressDialog|QMainWindow|QPrinter|QPrintDialog|QPrintPreviewDialog|QFileDialog|QAbstractButton|QPushButton|QLabel|QLineEdit|QComboBox|QMenu|QAction|QToolButton|QCalendarWidget|QButtonGroup|QLayout|QVBoxLayout|QHBoxLayout)(/|$)"
    }
    {
      file = $0; sub(/:.*/, "", file)
      header = $0; sub(/^[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", header); sub(/[>"].*/, "", header)
      why = ""
      if (header ~ widgets) why = "a widget header"
      else if (header ~ /^(src\/)?ui\// || header ~ /^\.\.\//) why = "a path into the UI"
      else if (header in ui) why = "a UI header"
      if (why != "") print file ": includes " header " (" why ")"
    }')
if [ -n "$found" ]; then
  echo "$found"
  echo "check-layers: the store must not include widget or UI headers" >&2
  status=1
else
  echo "check-layers: the store includes no widget or UI header"
fi

# What both floor checks read (awk): the floor of each room from a table of
# floors (floors), the files an include may name (files), and a path made
# plain (normal).
floors_awk='
    BEGIN {
      n = split(floors, lines, "\n")
      for (i = 1; i <= n; i++) {
        m = split(lines[i], words, " ")
        for (j = 2; j <= m; j++) floor[words[j]] = words[1] + 0
      }
      n = split(files, list, "\n"); for (i = 1; i <= n; i++) if (list[i] != "") known[list[i]] = 1
    }
    # a/b/../c -> a/c, ./ dropped
    function normal(path,    parts, n, i, out, k) {
      n = split(path, parts, "/"); k = 0
      for (i = 1; i <= n; i++) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == ".." && k > 0) { k--; continue }
        out[++k] = parts[i]
      }
      path = ""; for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
      return path
    }
'

climbing=$(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src/store --include='*.h' --include='*.cpp' |
  awk -v floors="$floors" -v files="$store_files" "$floors_awk"'
    {
      file = $0; sub(/:.*/, "", file)
      header = $0; sub(/^[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"/, "", header); sub(/".*/, "", header)
      rel = substr(file, length("src/store/") + 1)
      folder = rel; sub(/\/[^\/]*$/, "", folder)
      local = normal(folder "/" header)
      if (local in known) target = local
      else if (normal(header) in known) target = normal(header)
      else next
      from = rel; sub(/\/.*/, "", from)
      to = target; sub(/\/.*/, "", to)
      if (!(from in floor)) { print file ": room " from " has no floor in the table"; next }
      if (!(to in floor)) { print file ": includes " header " (room " to " has no floor in the table)"; next }
      if (floor[to] > floor[from])
        print file ": includes " header " (" to ", floor " floor[to] ", above " from ", floor " floor[from] ")"
    }' | sort -u)
if [ -n "$climbing" ]; then
  echo "$climbing"
  echo "check-layers: $(echo "$climbing" | wc -l) include(s) of the store climb to a higher floor" >&2
  status=1
else
  echo "check-layers: every include of the store stays on its floor or goes down"
fi

# The UI's floors, bottom first. Unlike the store's, a UI room includes only
# its own room and rooms of lower floors, never another room of its floor.
ui_floors='
1 controls
2 widgets
3 app
4 recordeditor
5 dialogs
6 events maintenance people reports requests setup slack supportdata
7 camplife scheduling
8 mainwindow
9 program
'
# Every file of the UI, relative to src, to resolve includes.
ui_files=$(cd src && find ui -type f \( -name '*.h' -o -name '*.cpp' \))

ui_found=$(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src/ui --include='*.h' --include='*.cpp' |
  awk -v floors="$ui_floors" -v files="$ui_files" "$floors_awk"'
    {
      file = $0; sub(/:.*/, "", file)
      line = $0; sub(/^[^:]*:/, "", line)
      quoted = line ~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/
      header = line; sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", header); sub(/[>"].*/, "", header)
      rel = substr(file, length("src/") + 1)
      folder = rel; sub(/\/[^\/]*$/, "", folder)
      from = rel; sub(/^ui\//, "", from); sub(/\/.*/, "", from)
      if (!(from in floor)) { print file ": room " from " has no floor in the table"; next }
      if (header ~ /^ui\//) {
        target = normal(header)
        if (!(target in known)) next
      } else if (quoted && header !~ /\// && ((folder "/" header) in known)) {
        next  # a header of the same folder by its bare name
      } else {
        if (quoted && (normal(folder "/" header) in known)) target = normal(folder "/" header)
        else if (normal("ui/" header) in known) target = normal("ui/" header)
        else next  # the store, Qt or the system
        print file ": includes " header " (a UI header: spell it " target ")"
        next
      }
      to = target; sub(/^ui\//, "", to); sub(/\/.*/, "", to)
      if (to == from) next
      if (!(to in floor)) { print file ": includes " header " (room " to " has no floor in the table)"; next }
      if (floor[to] > floor[from])
        print file ": includes " header " (" to ", floor " floor[to] ", above " from ", floor " floor[from] ")"
      else if (floor[to] == floor[from])
        print file ": includes " header " (" to ", beside " from " on floor " floor[from] ")"
    }' | sort -u)
if [ -n "$ui_found" ]; then
  echo "$ui_found"
  echo "check-layers: $(echo "$ui_found" | wc -l) include(s) of the UI climb, go sideways or are not spelled ui/<room>/" >&2
  status=1
else
  echo "check-layers: every include of the UI names the UI and goes down to a lower floor"
fi

exit $status
