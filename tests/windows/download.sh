#!/usr/bin/env bash
# Checks the Windows download as Explorer and Notepad show it, without
# running it: the zip's three files; torlesk.exe's resources read back (the
# version details, the icon's sizes with the largest kept as PNG, the
# manifest for Windows 10 and 11) and its imports, system DLLs only; and
# LEGGIMI.txt, plain text for Notepad whose quotations are the game's own
# texts, as its sources write them.
# Usage: tests/windows/download.sh ZIP [BUILD_DIR]   (with BUILD_DIR, its
# unstripped torlesk.exe must carry no link time either)
# Needs icoutils' wrestool and icotool, file, and MinGW-w64's objdump.
set -euo pipefail
zip=$(realpath "$1")
build_dir=${2:-}
version=1.1.2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

(cd "$work" && cmake -E tar xf "$zip")
folder=$work/torlesk-$version-win64
exe=$folder/torlesk.exe
files=$(cd "$work" && find . -type f | sort)
check "the zip holds the program, the read-me and the license" \
  test "$files" = "./torlesk-$version-win64/LEGGIMI.txt
./torlesk-$version-win64/LICENSE.txt
./torlesk-$version-win64/torlesk.exe"

# The version resource: the fixed part's numbers, then each string by name.
wrestool -x --raw --type=16 "$exe" >"$work/version.bin"
fixed=$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n')
fixed=${fixed#*bd04effe}
dword() { echo $((16#${fixed:$1+6:2}${fixed:$1+4:2}${fixed:$1+2:2}${fixed:$1:2})); }
dotted() { echo "$(($(dword "$1") >> 16)).$(($(dword "$1") & 65535)).$(($(dword "$2") >> 16)).$(($(dword "$2") & 65535))"; }
check "file version $version.0 in the fixed part" test "$(dotted 8 16)" = "$version.0"
check "product version $version.0 in the fixed part" test "$(dotted 24 32)" = "$version.0"
strings=$(strings -el "$work/version.bin" | paste -sd '|')
copyright=$(grep -m1 '^Copyright ' "$(dirname "$0")/../../LICENSE")
for pair in "FileVersion|$version" "ProductVersion|$version" "ProductName|Torlesk" \
  "FileDescription|Torlesk, battaglia navale" "LegalCopyright|$copyright" \
  "OriginalFilename|torlesk.exe" "041004B0"; do
  check "version string $pair" grep -qF "|$pair|" <<<"|$strings|"
done

# The icon group as an .ico, and each of its images as stored.
wrestool -x --type=14 "$exe" -o "$work/torlesk.ico"
sizes=$(icotool -l "$work/torlesk.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\1 .*/\1/p' | paste -sd ' ')
check "the icon in 16, 32, 48 and 256 pixels (got: $sizes)" test "$sizes" = "16 32 48 256"
png_images=""
for name in $(wrestool -l --type=3 "$exe" | sed -n 's/.*--name=\([0-9]*\) .*/\1/p'); do
  kind=$(wrestool -x --raw --type=3 --name="$name" "$exe" | file -b -)
  case $kind in PNG*) png_images+="${kind#*data, }" ;; esac
done
check "only the 256-pixel image stored as PNG (got: $png_images)" \
  test "${png_images%%,*}" = "256 x 256"

wrestool -x --raw --type=24 "$exe" >"$work/manifest.xml"
check "the manifest declares Windows 10 and 11" \
  grep -qF '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' "$work/manifest.xml"

system_dlls='^(kernel32|advapi32|user32|msvcrt|ucrtbase|api-ms-win-.*)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
foreign=$(tr 'A-Z' 'a-z' <<<"$imports" | grep -vE "$system_dlls" || true)
check "imports system DLLs only (got: $(paste -sd ' ' <<<"$imports"))" test -z "$foreign"
if [[ -n $build_dir ]]; then
  stamp=$(x86_64-w64-mingw32-objdump -p "$build_dir/torlesk.exe" | sed -n 's/^Time\/Date\t*//p')
  check "the build's torlesk.exe carries no link time (got: $stamp)" \
    test "$stamp" = "Thu Jan  1 00:00:00 1970"
fi

# LEGGIMI.txt: UTF-8 with its byte-order mark, CR LF, at most 79 characters
# a line, no Markdown, and every quotation a text the program writes.
readme=$folder/LEGGIMI.txt
check "LEGGIMI.txt starts with the UTF-8 byte-order mark" \
  test "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf
check "LEGGIMI.txt is valid UTF-8" iconv -f UTF-8 -t UTF-8 "$readme" -o /dev/null
check "every line of LEGGIMI.txt ends in CR LF" \
  test "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")"
text=$(tail -c +4 "$readme" | tr -d '\r')
check "no line of LEGGIMI.txt over 79 characters" \
  test "$(LC_ALL=C.UTF-8 wc -L <<<"$text")" -le 79
check "no Markdown in LEGGIMI.txt" test -z "$(grep -E '^#|`|\*\*|\]\(' <<<"$text" || true)"
check "no quotation of LEGGIMI.txt runs over a line end" \
  test -z "$(tr -cd '"\n' <<<"$text" | grep -E '^("")*"$' || true)"
for quoted in "Va bene cosi'? [S/N] " "Sicuro? [S/N] " "Premi Invio per uscire . . . " \
  "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe."; do
  check "LEGGIMI.txt quotes \"$quoted\"" grep -qF "\"$quoted\"" <<<"$text"
done
sources=$(dirname "$0")/../..
while IFS= read -r quoted; do
  check "the game's sources write $quoted" \
    grep -rqF -- "${quoted:1:-1}" "$sources/game" "$sources/player" "$sources/console"
done < <(grep -o '"[^"]*"' <<<"$text")
check "LEGGIMI.txt tells Ctrl+Z and Enter as the end of input" grep -q 'Ctrl+Z e poi Invio' <<<"$text"

echo "Windows download: $failures failed"
((failures == 0))
