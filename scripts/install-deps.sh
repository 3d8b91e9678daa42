#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test both programs,
# and makes sure the Polish locale (pl_PL.UTF-8) exists: the programs' users
# work in a Polish session, and the toolkit's own texts (file selectors,
# print dialogs, calendars, date formats) follow the session's locale only
# when the system has it.
# Idempotent: safe to run again on a machine that already has them.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev libwxsqlite3-3.2-dev libsqlite3-dev
  libmbedtls-dev rapidjson-dev libhpdf-dev fonts-dejavu-core
  libqrencode-dev libzint-dev libdmtx-dev zlib1g-dev
  gettext wx3.2-i18n locales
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

# pl_PL.UTF-8 through the locales package: enabled in /etc/locale.gen (kept
# there, so a later locale-gen keeps it) and generated once.
has_polish_locale() { locale -a 2>/dev/null | grep -ix 'pl_PL\.utf-\?8' >/dev/null; }
if ! has_polish_locale; then
  if grep -q '^[# ]*pl_PL\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^[# ]*\(pl_PL\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  else
    echo 'pl_PL.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
  has_polish_locale || { echo "install-deps: pl_PL.UTF-8 could not be generated" >&2; exit 1; }
fi
