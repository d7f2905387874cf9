#!/usr/bin/env bash
# Two checks on the store (src/store), each listing every include it refuses
# and failing when it finds one:
# - the store never reaches the screen: no include of a Qt Widgets or
#   PrintSupport header, or of a header that lives in the UI (src/ui). The
#   build refuses most of them already (the store's include path lacks both);
#   this also catches a path spelled to get around it.
# - the store's rooms (its folders) stand in floors, and a file includes only
#   rooms of its own floor or below (the table below; src/store/README.md
#   tells what each floor holds). An include resolves in the file's own folder
#   first, then from src/store. A room missing from the table is refused too.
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

climbing=$(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src/store --include='*.h' --include='*.cpp' |
  awk -v floors="$floors" -v store_files="$store_files" '
    BEGIN {
      n = split(floors, lines, "\n")
      for (i = 1; i <= n; i++) {
        m = split(lines[i], words, " ")
        for (j = 2; j <= m; j++) floor[words[j]] = words[1] + 0
      }
      n = split(store_files, list, "\n"); for (i = 1; i <= n; i++) if (list[i] != "") known[list[i]] = 1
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

exit $status
