#!/usr/bin/env bash
# The package as a clinic's PC gets it: builds this release's package and a next release's,
# checks them with lintian, desktop-file-validate and appstreamcli, installs the first with
# apt-get, runs the first-day journey as a fresh unprivileged user against the installed
# `korvelind`, checks where the data went, upgrades over it (the data stays, the databases'
# version moves), removes and purges the package, and checks the user's data is still there.
# Installs system-wide, so it needs root; skipped (77) otherwise. Usage: package_test.sh BUILD
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"

if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the package test installs a package system-wide and needs root"; exit 77
fi
if dpkg-query -W -f='${Status}' korvelind 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIP: korvelind is installed on this machine; this test would remove it"; exit 77
fi
# One run at a time on a machine: each installs and removes the same package.
exec 9>/tmp/korvelind-package-test.lock
flock 9

fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== $*"; }
work="$(mktemp -d /tmp/korvelind-package-XXXXXX)"
chmod 755 "$work"
user="korvelind-pkgtest"
home="$work/home"
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  apt-get purge -y -q korvelind >/dev/null 2>&1 || true
  userdel "$user" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
userdel "$user" >/dev/null 2>&1 || true
useradd --no-create-home --home-dir "$home" --shell /bin/sh "$user"
mkdir -p "$home" && chown "$user:" "$home"
mkdir -m 700 "$work/runtime" && chown "$user:" "$work/runtime"
# Runs a command as the test user in a fresh environment; what it starts does not hold the lock.
as_user() {
  setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@" 9>&-
}
data="$home/.local/share/Korvelind"
main_db="$data/DBKorvelind/DBKorvelind.mdb"
sql() { sqlite3 -readonly "$1" "$2"; }

step "build this release's package and a next release's (one more database version)"
deb="$(bash "$source_dir/scripts/package.sh" "$build" | tail -1)"
version="$(dpkg-deb -f "$deb" Version)"
next_deb="$(bash "$source_dir/scripts/package.sh" "$build/package-next" \
  -DKORVELIND_TRIAL_UPGRADE=ON -DKORVELIND_PACKAGE_VERSION="$version+next1" | tail -1)"
[ "$(basename "$deb")" = "korvelind_${version}_amd64.deb" ] || fail "package named $deb"
dpkg --compare-versions "$(dpkg-deb -f "$next_deb" Version)" gt "$version" \
  || fail "the next package's version is not higher"

step "lintian, desktop-file-validate, appstreamcli"
lintian --fail-on error --suppress-tags no-manual-page "$deb" || fail "lintian found errors"
extracted="$work/extracted"
dpkg-deb -x "$deb" "$extracted"
for entry in "$extracted"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
done
[ "$(ls "$extracted"/usr/share/applications/*.desktop | wc -l)" = 2 ] || fail "two menu entries"
appstreamcli validate --no-net "$extracted"/usr/share/metainfo/*.metainfo.xml \
  || fail "appstreamcli validate"
for program in Korvelind Korvelindupdate Emblavor KorvelindPrinting.so; do
  [ -f "$extracted/usr/lib/korvelind/$program" ] || fail "$program not in /usr/lib/korvelind"
done
[ "$(ls "$extracted"/usr/lib/korvelind/*.skn | wc -l)" = 11 ] || fail "eleven skins"

step "install with apt-get"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "install"; }
[ "$(command -v korvelind)" = /usr/bin/korvelind ] || fail "korvelind is not on the PATH"
[ -x /usr/bin/emblavor ] || fail "emblavor is not on the PATH"
[ ! -e /usr/bin/korvelindupdate ] && [ ! -e /usr/bin/Korvelindupdate ] || fail "updater on the PATH"

step "the first-day journey as $user, a fresh home folder"
marker="$work/marker"; touch "$marker"
cp -r "$source_dir/tests/journey" "$work/journey"
chmod -R a+rX "$work/journey"
as_user /usr/bin/python3 "$work/journey/run.py" --installed /usr/lib/korvelind first_day \
  || fail "the first-day journey on the installed copy"

step "the data is in the user's data folder, nothing written under /usr"
for file in "$main_db" "$data/DABSH.skn" "$data/Sample.mdb"; do
  [ -f "$file" ] || fail "$file was not made"
  [ "$(stat -c %U "$file")" = "$user" ] || fail "$file is not the user's"
done
[ "$(sql "$main_db" "SELECT Code FROM IDE")" = 101 ] || fail "the first day's subject is not stored"
[ -z "$(find "$data" -name '*.skn' ! -name DABSH.skn)" ] || fail "skins copied into the data folder"
[ -z "$(find /usr/lib/korvelind -newer "$marker")" ] || fail "written under /usr/lib/korvelind"
[ -z "$(find /usr -xdev -user "$user" 2>/dev/null)" ] || fail "the user wrote under /usr"
dpkg --verify korvelind || fail "the installed files changed"
old_version="$(sql "$main_db" "PRAGMA user_version")"
[ "$old_version" -ge 1 ] || fail "the main database records no version"
before="$(sql "$main_db" "SELECT * FROM IDE; SELECT * FROM Answer; SELECT * FROM Theme")"

step "upgrade to $(dpkg-deb -f "$next_deb" Version)"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$next_deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "upgrade"; }
[ "$(dpkg-query -W -f='${Version}' korvelind)" = "$version+next1" ] || fail "not upgraded"
# The next release's first start brings the files up to date; it is ended once they are.
# exec: the process waited for and ended is the program itself, not a subshell around it.
(exec setpriv --reuid="$user" --regid="$user" --init-groups env -i HOME="$home" \
  PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
  korvelind) >"$work/start.log" 2>&1 9>&- &
program_pid=$!
for _ in $(seq 1 600); do
  [ "$(sql "$main_db" "PRAGMA user_version" 2>/dev/null)" = $((old_version + 1)) ] \
    && [ "$(sql "$data/Sample.mdb" "PRAGMA user_version" 2>/dev/null)" = $((old_version + 1)) ] \
    && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=""
for file in "$main_db" "$data/DABSH.skn" "$data/Sample.mdb"; do
  [ "$(sql "$file" "PRAGMA user_version")" = $((old_version + 1)) ] \
    || { cat "$work/start.log"; fail "$file was not brought up to date"; }
  [ -f "$file.version-$old_version.bak" ] || fail "no copy of $file kept before the upgrade"
done
[ "$(sql "$main_db" "SELECT * FROM IDE; SELECT * FROM Answer; SELECT * FROM Theme")" = "$before" ] \
  || fail "the data changed in the upgrade"

step "remove and purge: the user's data stays"
apt-get remove -y -q -o DPkg::Lock::Timeout=300 korvelind >/dev/null || fail "remove"
[ ! -e /usr/lib/korvelind/Korvelind ] || fail "the program is still there"
apt-get purge -y -q -o DPkg::Lock::Timeout=300 korvelind >/dev/null || fail "purge"
[ "$(sql "$main_db" "SELECT * FROM IDE; SELECT * FROM Answer; SELECT * FROM Theme")" = "$before" ] \
  || fail "the user's data went with the package"
echo "1 passed, 0 failed"
