#!/usr/bin/env bash
# Installs the build into scratch prefixes: under /usr the game goes to
# games/, under any other prefix to bin/, and its manual page to man6/.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

for prefix in /usr /opt/torlesk; do
  build="$scratch/build${prefix//\//_}"
  cmake -S "$source_dir" -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
  DESTDIR="$scratch/root" cmake --install "$build" >/dev/null
done
[ -x "$scratch/root/usr/games/torlesk" ] || fail "prefix /usr: no games/torlesk"
[ -x "$scratch/root/opt/torlesk/bin/torlesk" ] || fail "prefix /opt/torlesk: no bin/torlesk"
for man in usr/share/man/man6/torlesk.6.gz opt/torlesk/share/man/man6/torlesk.6.gz; do
  [ -f "$scratch/root/$man" ] || fail "no manual page at /$man"
done
echo "install layout ok"
