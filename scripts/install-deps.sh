#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need (only what is missing).
set -euo pipefail
packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
          libgl-dev xvfb xauth fonts-farsiweb fonts-noto-core qt6-translations-l10n poppler-utils sqlite3 curl
          libbenchmark-dev libcurl4-openssl-dev libssl-dev ca-certificates libcsv-dev
          libsqlite3-dev python3
          # the shared database: libpq for the program, a throw-away server for the tests
          libpq-dev postgresql dbus-daemon libxdamage-dev libxfixes-dev libfontconfig-dev
          # the journey suite: a window manager, the accessibility bus, keys and mouse, pictures,
          # and reading what the seats stored in the shared database
          openbox at-spi2-core dbus dbus-x11 python3-pyatspi gir1.2-atspi-2.0 python3-psycopg2
          xdotool x11-utils imagemagick
          # the order of the calls that publish a file, seen from outside
          strace
          # what the installed package depends on beyond the build's libraries
          fonts-dejavu-core fonts-urw-base35 libcurl4 xdg-utils
          # the package: building it and checking it
          dpkg-dev lintian desktop-file-utils appstream util-linux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
