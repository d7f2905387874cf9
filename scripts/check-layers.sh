#!/usr/bin/env bash
# The store (src/store) never reaches the screen: lists every include in a
# store file of a Qt Widgets or PrintSupport header, or of a header that lives
# in the UI (src/ui), and exits non-zero when it finds one. The build refuses
# most of them already (the store's include path lacks both); this also
# catches a path spelled to get around it.
set -euo pipefail
cd "$(dirname "$0")/.."

# The UI's own headers, relative to src/ui, that the store has no header of.
ui_only=$( (cd src/ui && find . -name '*.h' | sed 's|^\./||' | sort) | comm -23 - <( (cd src/store && find . -name '*.h' | sed 's|^\./||') | sort) )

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
  exit 1
fi
echo "check-layers: the store includes no widget or UI header"
