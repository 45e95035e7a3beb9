#!/usr/bin/env bash
# Builds the Debian package three times, from copies of the sources without
# .git, in folders of different names and lengths, under different umasks,
# time zones and locales, and at different times; the packages must be the
# same byte for byte.
# Usage: tests/install/reproducible.sh   (from anywhere in the work tree)
set -euo pipefail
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
  (cd "$1" && umask "$2" && TZ=$3 LC_ALL=$4 LANG=$4 make package JOBS="$(nproc)" >build.log 2>&1) ||
    { tail -n 30 "$1/build.log"; echo "FAIL: make package in $1" >&2; exit 1; }
}

build_package "$scratch/first" 022 UTC C.UTF-8
sleep 1  # a later second, so that no time of day can hide in the package
build_package "$scratch/second" 002 Asia/Tokyo it_IT.UTF-8
build_package "$scratch/a third folder/with a longer name" 077 America/Los_Angeles POSIX
first=$(ls "$scratch"/first/build-package/torlesk_*.deb)
for other in "$scratch/second" "$scratch/a third folder/with a longer name"; do
  if ! cmp "$first" "$other"/build-package/torlesk_*.deb; then
    echo "FAIL: the packages built in $scratch/first and $other differ" >&2
    exit 1
  fi
done
echo "reproducible: $(basename "$first") is the same in all three builds" \
  "(sha256 $(sha256sum <"$first" | cut -c1-16))"
