#!/usr/bin/env bash
# Plays the cross-built torlesk.exe under Wine without a display:
#  - on pipes, where the program finds no console: judged by the exact bytes
#    it writes, code page 437 and the ANSI clear and cursor moves included;
#    then through a pipe kept open, to its final prompt and the line end;
#  - on a pseudo-terminal, where Wine gives it a real console (screen buffer,
#    line input, _getch) and draws that console on the terminal in UTF-8. The
#    console starts in code page 866, as on a Russian Windows, so the box
#    characters and the ª of the ship prompt show only if the program
#    switches to 437, and a probe run after it shows whether it switched
#    back and gave the player's title back, after a quit and after Ctrl+C;
#    last, a console of 15 rows shows the notice of a too small window.
# Usage: tests/windows/smoke.sh BUILD_DIR [ZIP]   (the folder that holds
# torlesk.exe; with ZIP, the exe of the Windows download is played instead)
# Needs wine64, util-linux's script and the locales package's localedef; the
# build's hidden keys must be characters one can type.
set -euo pipefail

build_dir=$(cd "$1" && pwd)
zip=${2:+$(realpath "$2")}
[[ -f $build_dir/torlesk.exe ]] || { echo "no torlesk.exe in $build_dir" >&2; exit 1; }
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer on a fresh prefix
console_job=
game_job=
cleanup() {
  [[ -n $console_job ]] && kill "$console_job" 2>/dev/null
  [[ -n $game_job ]] && kill "$game_job" 2>/dev/null
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
checks=0
pass() { checks=$((checks + 1)); echo "ok: $1"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAILED: $1"; }

# The settings the build was configured with, from its cache.
setting() { sed -n "s/^$1:STRING=//p" "$build_dir/CMakeCache.txt"; }
hidden_word=$(setting TORLESK_HIDDEN_WORD)
IFS=, read -r -a hidden_keys <<<"$(setting TORLESK_HIDDEN_KEYS)"
key_byte() { printf '%b' "\\0$(printf %03o "$1")"; }

# $1: what is checked; $2: the bytes, with printf's backslash escapes; $3: the file.
expect_bytes() {
  local bytes
  bytes=$(printf '%b' "$2")
  if LC_ALL=C grep -aqF -- "$bytes" "$3"; then pass "$1"; else fail "$1: no '$2' in $3"; fi
}

expect_regex() {
  if LC_ALL=C grep -aqE -- "$2" "$3"; then pass "$1"; else fail "$1: nothing matches '$2' in $3"; fi
}

expect_start() {
  if cmp -s <(head -c "$(printf '%b' "$2" | wc -c)" "$3") <(printf '%b' "$2"); then pass "$1"; else
    fail "$1: $3 does not start with '$2'"; fi
}

expect_end() {
  if cmp -s <(tail -c "$(printf '%b' "$2" | wc -c)" "$3") <(printf '%b' "$2"); then pass "$1"; else
    fail "$1: $3 does not end with '$2'"; fi
}

if [[ -n $zip ]]; then
  (cd "$work" && cmake -E tar xf "$zip" && mv torlesk-*-win64/torlesk.exe .)
else
  cp "$build_dir/torlesk.exe" "$work/"
fi
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build_dir"/CMakeFiles/*/CMakeCXXCompiler.cmake)
"$compiler" -Wall -Wextra -Werror -static -o "$work/console_code_pages.exe" \
  "$(dirname "$0")/console_code_pages.cpp"
echo "Starting a fresh Wine prefix"
timeout 300 "$wine" wineboot -i </dev/null >"$work/wineboot.log" 2>&1 ||
  { cat "$work/wineboot.log"; echo "wineboot failed" >&2; exit 1; }

ships=(A1 B2 C3 D4 E5 F6 G7 H8 I9 A2)

pipe_run() {
  local in=$work/pipe.in out=$work/pipe.out status=0
  {
    printf '%s\n' "${ships[@]}" S "$hidden_word"
    for key in "${hidden_keys[@]}"; do key_byte "$key"; printf '\n'; done
    printf '%s\n' A1 B1 C1
  } >"$in"
  (cd "$work" && timeout 120 "$wine" torlesk.exe <"$in" >"$out" 2>"$work/pipe.err") ||
    status=$?
  if ((status == 0)); then pass "pipes: exit code 0 at end of input"; else
    fail "pipes: exit code $status"; cat "$work/pipe.err"; fi
  expect_start "pipes: the clear first, then the board" '\e[H\e[2J\e[3J   1 2 3' "$out"
  expect_bytes "pipes: the board in code page 437" '  \xc9\xcd\xcb\xcd\xcb' "$out"
  expect_bytes "pipes: the ship prompt with 0xA6" \
    'Inserisci le coordinate in cui ci vuoi mettere la 1\xa6 nave: ' "$out"
  expect_bytes "pipes: the ship at A1 drawn at its cell, cursor home after" '\e[3;4H+\e[21;1H' "$out"
  expect_bytes "pipes: the fleet confirmation" "Va bene cosi'? [S/N] " "$out"
  expect_bytes "pipes: the computer places its fleet" "E' alla nave numero 1" "$out"
  expect_bytes "pipes: the shot prompt" 'Scrivi le coordinate della casella' "$out"
  expect_regex "pipes: the hidden keys read as bytes list the computer's ships" \
    '^([A-I][1-9] ){10}$' "$out"
  local turns
  turns=$(LC_ALL=C grep -aoF 'Tocca a Computer . . . ' "$out" | wc -l)
  if ((turns == 3)); then pass "pipes: three shots, three computer turns"; else
    fail "pipes: $turns computer turns for three shots"; fi
  expect_end "pipes: the end of input ends the game at the shot prompt" 'navi rimaste): \n' "$out"
}

# The game fed through a pipe that stays open, as another program feeds it:
# it must end at the line end after its final prompt, not when the pipe closes.
piped_final_wait() {
  local in=$work/final.in out=$work/final.out listing key tenths
  mkfifo "$in"
  (cd "$work" && exec timeout 120 "$wine" torlesk.exe <"$in" >"$out" 2>/dev/null) &
  game_job=$!
  exec 4>"$in"
  printf '%s\n' "${ships[@]}" S "$hidden_word" >&4
  for key in "${hidden_keys[@]}"; do key_byte "$key" >&4; printf '\n' >&4; done
  for ((tenths = 0; tenths < 600; tenths++)); do
    listing=$(LC_ALL=C grep -aE '^([A-I][1-9] ){10}$' "$out" | head -n 1) || true
    [[ -n $listing ]] && break
    sleep 0.1
  done
  local afloat
  read -r -a afloat <<<"$listing"
  printf '%s\n' "${afloat[@]:0:9}" >&4
  for ((tenths = 0; tenths < 600; tenths++)); do
    LC_ALL=C grep -aqF 'Premi Invio per uscire . . . ' "$out" && break
    sleep 0.1
  done
  printf '\n' >&4
  for ((tenths = 0; tenths < 200; tenths++)); do
    kill -0 "$game_job" 2>/dev/null || break
    sleep 0.1
  done
  local status=0
  if kill -0 "$game_job" 2>/dev/null; then
    fail "pipe kept open: still waiting 20 s after the line end at the final prompt"
  else
    wait "$game_job" || status=$?
    if ((status == 0)); then pass "pipe kept open: the line end is Enter at the final prompt"; else
      fail "pipe kept open: exit code $status"; fi
  fi
  exec 4>&-
  wait "$game_job" 2>/dev/null || true
  game_job=
}

# A locale whose Windows console code page is 866, built in the work folder.
make_russian_locale() {
  mkdir -p "$work/locale"
  localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" 2>"$work/localedef.log" ||
    { cat "$work/localedef.log"; echo "localedef failed" >&2; exit 1; }
}

# What Wine drew on the terminal, without the cursor's hide and show
# sequences that it scatters between characters.
screen() { LC_ALL=C sed 's/\x1b\[?25[hl]//g' "$work/console.out" >"$work/console.screen"; }

# Waits up to 60 s for the console's screen to show $1 (with escapes) at
# least $2 times.
await() {
  local text wanted=${2:-1} tenths
  text=$(printf '%b' "$1")
  for ((tenths = 0; tenths < 600; tenths++)); do
    screen
    (($(LC_ALL=C grep -aoF -- "$text" "$work/console.screen" | wc -l) >= wanted)) && return 0
    sleep 0.1
  done
  fail "console: the screen never showed '$1'"
  return 1
}

type_keys() { printf '%b' "$1" >&3; }

# Runs the command line $1 in a Wine console on a pseudo-terminal (of the
# size stty gets as $3, if any), the function $2 typing at it through
# descriptor 3; what it drew ends up in console.screen.
in_console() {
  local size=
  [[ -n ${3:-} ]] && size="stty $3; "
  rm -f "$work/keys"
  mkfifo "$work/keys"
  (cd "$work" && exec env -u LC_ALL LOCPATH="$work/locale" LANG=ru_RU.UTF-8 TERM=xterm \
    timeout 120 script -qefc "$size$wine $1" /dev/null \
    <"$work/keys" >"$work/console.out" 2>&1) &
  console_job=$!
  exec 3>"$work/keys"
  "$2" || true
  exec 3>&-
  wait "$console_job" || true
  console_job=
  screen
}

# The player's own title, set before the game, and the probe after it.
player_title=Prompt-del-giocatore
after_game() { echo "cmd /c \"title $player_title& torlesk.exe ${1:-} & console_code_pages.exe\""; }

# $1: what is checked; $2: what the probe printed after the game, without
# its "console-" prefix.
expect_probe() {
  local got
  got=$(LC_ALL=C grep -ao "console-${2%%:*}:[^[:cntrl:]]*" "$work/console.screen" | head -n 1) || true
  if [[ $got == "console-$2" ]]; then pass "$1"; else fail "$1: the probe printed '$got'"; fi
}

console_session() {
  local n=1 ship
  for ship in "${ships[@]}"; do
    await "mettere la $n\xc2\xaa" || return
    type_keys "$ship\r"
    n=$((n + 1))
  done
  await "Va bene cosi'? [S/N]" && type_keys 'S\r' || return
  await 'Scrivi le coordinate della casella' || return
  # The hidden word and its keys in one burst, as a paste brings them.
  local burst key
  burst=$(printf '%s\r' "$hidden_word"; for key in "${hidden_keys[@]}"; do key_byte "$key"; done)
  printf '%s' "$burst" >&3
  await 'Scrivi le coordinate della casella' 2 && type_keys 'A1\r' || return
  await 'Tocca a Computer . . .' && await 'Scrivi le coordinate della casella' 3 || return
  type_keys 'ESC\r'
  await 'Sicuro? [S/N]' && type_keys 'S\r' || return
  await 'console-title:'
}

console_run() {
  local out=$work/console.screen
  in_console "$(after_game '&& echo TORLESK-EXIT-0')" console_session
  expect_bytes "console: the title set through the console" \
    '\e]0;Battaglia navale (TORLESK.EXE v1.1.2)\a' "$out"
  expect_bytes "console: the board's box characters" '  \xe2\x95\x94\xe2\x95\x90\xe2\x95\xa6' "$out"
  expect_bytes "console: the ship prompt's 0xA6 as the ordinal" 'mettere la 1\xc2\xaa nave:' "$out"
  local redrawn
  redrawn=$(LC_ALL=C grep -aoF "$(printf '\e[H   1 2 3 4 5 6 7 8 9')" "$out" | wc -l)
  if ((redrawn >= 12)); then pass "console: each later cycle draws the board on a cleared screen"; else
    fail "console: the board drawn from the top of a cleared screen $redrawn times, not 12"; fi
  expect_bytes "console: the ship at A1 placed at its cell" '\e[3;4H+' "$out"
  expect_regex "console: the hidden keys typed in one burst with the word list the computer's ships" \
    '([A-I][1-9] ){9}[A-I][1-9]' "$out"
  expect_bytes "console: exit code 0 after the confirmed quit" 'TORLESK-EXIT-0' "$out"
  expect_probe "console: code page 866 again after the game" 'code-pages:input=866,output=866'
  expect_probe "console: the player's title again after the game" "title:$player_title."
}

# Ctrl+C ends the game, and a cmd line with it: the probe runs the game
# itself, as the player's shell, and outlives the Ctrl+C.
interrupted_session() {
  await 'mettere la 1\xc2\xaa' || return
  type_keys '\x03'
  await 'console-title:'
}

interrupted_run() {
  in_console "console_code_pages.exe $player_title torlesk.exe" interrupted_session
  expect_probe "console: the player's title again after Ctrl+C" "title:$player_title."
  expect_probe "console: code page 866 again after Ctrl+C" 'code-pages:input=866,output=866'
}

# The game waits for a larger window: it is stopped once the notice shows.
small_window_session() {
  await "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe."
  kill "$console_job"
}

# Wine sizes the screen buffer as the terminal, but does not follow it when
# it is resized: only the notice can be seen here.
small_window_run() {
  local out=$work/console.screen
  in_console torlesk.exe small_window_session 'rows 15 cols 80'
  expect_bytes "console: a screen buffer of 80x15 gets the notice" \
    "\e[HLa finestra e' troppo piccola: servono almeno 37 colonne e 21 righe." "$out"
  if LC_ALL=C grep -aqF "$(printf '\xe2\x95\x94')" "$out"; then
    fail "console: the board drawn in a screen buffer of 80x15"
  else
    pass "console: no board in a screen buffer of 80x15"
  fi
}

# The end of what each run wrote, to see what went wrong.
show_output_ends() {
  echo "--- the end of the output on pipes:"
  tail -n 20 "$work/pipe.out" | cat -v
  echo "--- the end of the console's screen:"
  tail -n 40 "$work/console.screen" | cat -v
}

pipe_run
piped_final_wait
make_russian_locale
console_run
interrupted_run
small_window_run
((failures == 0)) || show_output_ends
echo "Wine: $((checks - failures)) passed, $failures failed"
((failures == 0))
