#!/usr/bin/env bash
# Builds the Debian package, or the Windows zip, three times, from copies of
# the sources without .git, in folders of different names and lengths, under
# different umasks, time zones and locales, and at different times; the
# packages (and the Windows build's torlesk.exe) must be the same byte for
# byte.
# Usage: tests/install/reproducible.sh [package-windows]   (from anywhere in
# the work tree; without an argument, the Debian package)
set -euo pipefail
target=${1:-package}
case $target in
  package) outputs=(build-package/torlesk_*.deb) ;;
  package-windows) outputs=(build-windows-package/torlesk-*-win64.zip build-windows-package/torlesk.exe) ;;
  *) echo "usage: $0 [package-windows]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copy_sources() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$1"
}

# $1: folder; $2: umask; $3: time zone; $4: locale.
build_package() {
  copy_sources "$1"
  (cd "$1" && umask "$2" && TZ=$3 LC_ALL=$4 LANG=$4 make "$target" JOBS="$(nproc)" >build.log 2>&1) ||
    { tail -n 30 "$1/build.log"; echo "FAIL: make $target in $1" >&2; exit 1; }
}

build_package "$scratch/first" 022 UTC C.UTF-8
sleep 1  # a later second, so that no time of day can hide in the package
build_package "$scratch/second" 002 Asia/Tokyo it_IT.UTF-8
build_package "$scratch/a third folder/with a longer name" 077 America/Los_Angeles POSIX
for output in "${outputs[@]}"; do
  first=$(ls "$scratch"/first/$output)
  for other in "$scratch/second" "$scratch/a third folder/with a longer name"; do
    if ! cmp "$first" "$other"/$output; then
      echo "FAIL: the ${output##*/} built in $scratch/first and $other differ" >&2
      exit 1
    fi
  done
  echo "reproducible: $(basename "$first") is the same in all three builds" \
    "(sha256 $(sha256sum <"$first" | cut -c1-16))"
done
