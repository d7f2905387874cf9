#!/usr/bin/env bash
# Installs the Debian packages Brellwick needs to build, test and run, and
# any further packages named as arguments (the test command names the fonts
# an ordinary desktop has besides the program's own).
# Packages that are already installed are left alone; nothing is fetched when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libmariadb-dev mariadb-server mariadb-client
  libgtest-dev googletest
  # The faces the program draws Arial, Arial Narrow and Consolas with:
  # fonts-liberation holds Liberation Sans Narrow, which fonts-liberation2 lacks.
  fonts-liberation fonts-liberation2
  zbar-tools poppler-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
