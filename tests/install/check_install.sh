#!/usr/bin/env bash
# Installs the game into scratch roots and builds its Debian package as
# `make package` does: the executable goes to games/ under the prefix /usr
# and to bin/ under any other, following the latest configure; the package
# puts every file where a Debian game has it, hardened and stripped, with
# its menu entry, icons and AppStream metainfo, and lintian accepts it.
# Usage: check_install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
version=1.1.2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
games_dir_for() { if [ "$1" = /usr ]; then echo games; else echo bin; fi; }

# `cmake --install --prefix` keeps the folder chosen when the build was configured.
configured_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
kept=$(games_dir_for "$configured_prefix")
DESTDIR="$scratch/kept" cmake --install "$build_dir" --prefix /opt/torlesk >/dev/null
[ -x "$scratch/kept/opt/torlesk/$kept/torlesk" ] ||
  fail "--prefix /opt/torlesk on a build for $configured_prefix: no $kept/torlesk"

# `make install PREFIX=/usr` after a configure for another prefix, then a
# configure for /opt: the folder follows the latest prefix each time. The
# Makefile builds in the presets' folders, so it runs in a copy of the sources.
copy=$scratch/source
mkdir "$copy"
tar -C "$source_dir" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=node_modules \
  -cf - . | tar -C "$copy" -xf -
build=$copy/$(cmake -DPRESETS=default -P "$copy/cmake/PresetFolders.cmake")
make_in_source() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$copy" \
    CMAKE_ARGS="-DBUILD_TESTING=OFF -DTORLESK_BENCH=OFF -DCMAKE_BUILD_TYPE=Release" \
    "$@" >/dev/null
}
make_in_source configure
make_in_source install PREFIX=/usr DESTDIR="$scratch/usr-root"
[ -x "$scratch/usr-root/usr/games/torlesk" ] ||
  fail "make install PREFIX=/usr after a configure for /usr/local: no games/torlesk"
[ ! -e "$scratch/usr-root/usr/bin" ] || fail "make install PREFIX=/usr: a bin/ folder"
cmake -S "$copy" -B "$build" -DCMAKE_INSTALL_PREFIX=/opt/later >/dev/null
DESTDIR="$scratch/opt-root" cmake --install "$build" >/dev/null
[ -x "$scratch/opt-root/opt/later/bin/torlesk" ] || fail "prefix /opt/later after /usr: no bin/torlesk"
[ -f "$scratch/opt-root/opt/later/share/man/man6/torlesk.6.gz" ] ||
  fail "prefix /opt/later: no manual page in man6"
grep -qx 'Exec=/opt/later/bin/torlesk' "$scratch"/opt-root/opt/later/share/applications/*.desktop ||
  fail "prefix /opt/later: no menu entry that starts bin/torlesk there"
cmake -S "$copy" -B "$build" -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

(cd "$build" && umask 022 && cpack -G DEB >/dev/null)
deb=$(ls "$build"/torlesk_${version}_*.deb)
root=$scratch/root
dpkg-deb -x "$deb" "$root"
files=$(cd "$root" && find . -type f | LC_ALL=C sort)
app_id=org.example.torlesk
icon_sizes="16 22 24 32 48 64 128 256"
expected=$(
  echo ./usr/games/torlesk
  echo ./usr/share/applications/$app_id.desktop
  echo ./usr/share/doc/torlesk/changelog.gz
  echo ./usr/share/doc/torlesk/copyright
  for size in $icon_sizes; do echo "./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
  echo ./usr/share/icons/hicolor/scalable/apps/$app_id.svg
  echo ./usr/share/man/it/man6/torlesk.6.gz
  echo ./usr/share/man/man6/torlesk.6.gz
  echo ./usr/share/metainfo/$app_id.metainfo.xml
)
expected=$(LC_ALL=C sort <<<"$expected")
[ "$files" = "$expected" ] || fail "package files:
$files"

# Output is searched as a here-string: under pipefail, grep -q leaving a
# pipe early fails its writer with SIGPIPE, at random.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
[ "$(field Package)" = torlesk ] || fail "package is '$(field Package)'"
grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)" ||
  fail "maintainer '$(field Maintainer)' is no name and e-mail address"
depends=$(field Depends | tr ',' '\n' | sed 's/ *(.*//; s/^ *//')
unexpected=$(echo "$depends" | grep -v -x -e libc6 -e libgcc-s1 -e libstdc++6 || true)
[ -z "$unexpected" ] || fail "runtime dependencies beyond the C++ run time: $unexpected"
grep -q "nine of the other's ships" <<<"$(field Description)" || fail "no long description"

for page in doc/torlesk.6:usr/share/man/man6 doc/torlesk.it.6:usr/share/man/it/man6; do
  zcat "$root/${page#*:}/torlesk.6.gz" | cmp -s - "$source_dir/${page%%:*}" ||
    fail "the installed ${page#*:}/torlesk.6.gz differs from ${page%%:*}"
done
grep -q '^NOME' <<<"$(MANPATH="$root/usr/share/man" man -L it -P cat 6 torlesk 2>/dev/null)" ||
  fail "man -L it shows no Italian page"

zcat "$root/usr/share/doc/torlesk/changelog.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not $version"
news_date=$(sed -n "s/^$version (\(.*\))\$/\1/p" "$source_dir/NEWS")
[ "$(date -u -d "$(dpkg-parsechangelog -l "$scratch/changelog" -S Date)" +%F)" = "$news_date" ] ||
  fail "the changelog's date is not NEWS's $news_date"
copyright=$root/usr/share/doc/torlesk/copyright
grep -qx 'License: Expat' "$copyright" && grep -qx 'Copyright: 2026 The Torlesk authors' "$copyright" ||
  fail "the copyright file names no Expat license of The Torlesk authors"
grep -qxF ' SOFTWARE.' "$copyright" || fail "the copyright file lacks the end of the license"

# The menu entry starts the installed game in a terminal, with the icon of
# the theme; both validators have nothing to say on it or the metainfo.
desktop=$root/usr/share/applications/$app_id.desktop
for line in Exec=/usr/games/torlesk Terminal=true Icon=$app_id 'Categories=Game;BoardGame;'; do
  grep -qxF "$line" "$desktop" || fail "the menu entry has no line $line"
done
grep -q '^Comment\[it\]=' "$desktop" || fail "the menu entry has no Italian comment"
said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$said" ] || fail "desktop-file-validate: $said"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed"
# Each finding is "SEVERITY: COMPONENT:LINE: TAG [DETAIL]"; it is read as
# "SEVERITY: TAG [DETAIL]". Any finding fails but those that Debian 12's
# appstream 0.16 gives for what 1.0 (Debian 13) wants, listed here with why:
case $(appstreamcli --version) in
  *" 0.16."*)
    accepted=(
      # <developer id><name> replaces <developer_name>, which 1.0 deprecates; 0.16 predates it.
      "I: unknown-tag developer"
    ) ;;
  *) accepted=() ;;
esac
findings=$(sed -n 's/^\([EWIP]\): [^ ]*: \(.*\)$/\1: \2/p' <<<"$said")
unread=$(grep -v -e '^[EWIP]: ' -e '^$' -e 'Validation was successful' <<<"$said" || true)
grep -q 'Validation was successful' <<<"$said" && [ -z "$unread" ] ||
  fail "appstreamcli validate said what this check cannot read: $said"
is_accepted() {
  local entry
  for entry in "${accepted[@]}"; do [ "$1" = "$entry" ] && return 0; done
  return 1
}
while IFS= read -r finding; do
  [ -z "$finding" ] || is_accepted "$finding" || fail "appstreamcli validate: $finding"
done <<<"$findings"
for wanted in "<id>$app_id</id>" "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  '<binary>torlesk</binary>' '<project_license>MIT</project_license>' \
  "<release version=\"$version\" date=\"$news_date\">" '<summary xml:lang="it">'; do
  grep -qF "$wanted" "$metainfo" || fail "the metainfo has no $wanted"
done
for size in $icon_sizes; do
  file -b "$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" |
    grep -q "^PNG image data, $size x $size," || fail "the ${size}x$size icon is not a PNG of that size"
done
cmp -s "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" "$source_dir/web/torlesk.svg" ||
  fail "the scalable icon is not web/torlesk.svg"

# Hardened and stripped as Debian's tools would leave it.
program=$root/usr/games/torlesk
headers=$(readelf -W -h -l -d -S "$program")
for wanted in 'Type: *DYN' 'GNU_RELRO' 'FLAGS_1.*NOW.*PIE|FLAGS_1.*PIE.*NOW'; do
  grep -qE "$wanted" <<<"$headers" || fail "the executable's headers show no $wanted"
done
for unwanted in ' \.symtab ' ' \.debug_' ' \.comment ' ' \.note '; do
  if grep -q -- "$unwanted" <<<"$headers"; then fail "the executable keeps a section$unwanted"; fi
done
grep -q ' U __stack_chk_fail' <<<"$(nm -D "$program")" || fail "the executable has no stack protector"

# The game calls no fortifiable function with a size only known when it
# runs, which lintian reports as an information.
tags=$(lintian -I --pedantic --suppress-tags hardening-no-fortify-functions "$deb" 2>/dev/null || true)
[ -z "$tags" ] || fail "lintian: $tags"

((failures == 0)) || exit 1
echo "install layout and package ok"
