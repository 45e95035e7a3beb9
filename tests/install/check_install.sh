#!/usr/bin/env bash
# Installs the game into scratch roots and builds its Debian package: under
# the prefix /usr the game goes to games/, under any other to bin/, and its
# manual page to man6/; the package puts them where a Debian game goes.
set -euo pipefail
source_dir=$1
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The tested build was configured for the default prefix, so it shows bin/.
DESTDIR="$scratch/opt-root" cmake --install "$build_dir" --prefix /opt/torlesk >/dev/null
[ -x "$scratch/opt-root/opt/torlesk/bin/torlesk" ] || fail "prefix /opt/torlesk: no bin/torlesk"
[ -f "$scratch/opt-root/opt/torlesk/share/man/man6/torlesk.6.gz" ] ||
  fail "prefix /opt/torlesk: no manual page in man6"

cmake -S "$source_dir" -B "$scratch/build" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >/dev/null
cmake --build "$scratch/build" -j "$(nproc)" >/dev/null
DESTDIR="$scratch/usr-root" cmake --install "$scratch/build" >/dev/null
[ -x "$scratch/usr-root/usr/games/torlesk" ] || fail "prefix /usr: no games/torlesk"

(cd "$scratch/build" && cpack -G DEB >/dev/null)
deb=$(ls "$scratch"/build/torlesk_1.1.2_*.deb)
dpkg-deb -x "$deb" "$scratch/root"
[ -x "$scratch/root/usr/games/torlesk" ] || fail "package: no executable at /usr/games/torlesk"
[ -f "$scratch/root/usr/share/man/man6/torlesk.6.gz" ] || fail "package: no manual page in section 6"
extra=$(cd "$scratch/root" && find . -type f | sort | grep -v -x -e ./usr/games/torlesk \
  -e ./usr/share/man/man6/torlesk.6.gz || true)
[ -z "$extra" ] || fail "package: unexpected files: $extra"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
[ "$(field Package)" = torlesk ] || fail "package is '$(field Package)'"
depends=$(field Depends | tr ',' '\n' | sed 's/ *(.*//; s/^ *//')
unexpected=$(echo "$depends" | grep -v -x -e libc6 -e libgcc-s1 -e libstdc++6 || true)
[ -z "$unexpected" ] || fail "runtime dependencies beyond the C++ run time: $unexpected"
field Description | grep -q "nine of the other's ships" || fail "no long description"
zcat "$scratch/root/usr/share/man/man6/torlesk.6.gz" | cmp -s - "$source_dir/doc/torlesk.6" ||
  fail "the installed manual page differs from doc/torlesk.6"
echo "install layout and package ok"
