#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test both programs.
# Idempotent: safe to run again on a machine that already has them.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libwxsqlite3-3.2-dev libsqlite3-dev
  libmbedtls-dev rapidjson-dev libhpdf-dev fonts-dejavu-core
  libqrencode-dev libzint-dev libdmtx-dev zlib1g-dev
  gettext wx3.2-i18n
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libx11-dev xvfb xauth xdotool openbox poppler-utils sqlite3 openssl imagemagick zxing-cpp-tools
  python3 python3-cryptography
  clang-format
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
