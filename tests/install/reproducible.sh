#!/usr/bin/env bash
# Builds the Debian package twice, from two copies of the sources without
# .git, in folders of different names and lengths, under different umasks,
# time zones and locales, and at different times; the two packages must be
# the same byte for byte.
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
build_package "$scratch/a-second-folder/with a longer name" 077 America/Los_Angeles POSIX
first=$(ls "$scratch"/first/build-package/torlesk_*.deb)
second=$(ls "$scratch/a-second-folder/with a longer name"/build-package/torlesk_*.deb)
if cmp "$first" "$second"; then
  echo "reproducible: $(basename "$first") is the same in both builds ($(sha256sum <"$first" | cut -c1-16))"
else
  echo "FAIL: the two packages differ" >&2
  exit 1
fi
