#!/usr/bin/env bash
# Configures the game in every build type and reads its compile commands:
# each carries one optimisation level, the build type's, and one
# _FORTIFY_SOURCE, level 2 unless the compiler or CPPFLAGS define their own,
# which then stands alone, even on a reconfigure, and builds without warnings.
# Usage: compile_flags.sh SOURCE_DIR CXX_COMPILER
set -euo pipefail
source_dir=$1
compiler=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# CPPFLAGS=$cppflags, and none of the caller's flags. $1: folder; then cmake's arguments.
configure() {
  local build=$1
  shift
  env -u CXXFLAGS -u LDFLAGS CPPFLAGS="$cppflags" cmake -S "$source_dir" -B "$build" \
    -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=OFF -DTORLESK_BENCH=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >/dev/null
}

# Every command of the folder $1 must carry exactly the flags $3
# (blank-separated) that match $2.
expect_flags() {
  local commands command found
  commands=$(grep -o '"command": "[^"]*"' "$1/compile_commands.json") ||
    { fail "$1: no compile commands"; return; }
  while read -r command; do
    found=$(grep -oE -- " $2" <<<"$command" | tr -d ' ' | paste -sd ' ' || true)
    [ "$found" = "$3" ] || fail "${1##*/} (CPPFLAGS='$cppflags'): '$found' where '$3' was wanted in $command"
  done <<<"$commands"
}
optimisation='-O[0-9sgz]*'
fortify='-D_FORTIFY_SOURCE=[^ ]*'

# A compiler that defines the macro itself when optimising (Ubuntu's) gets none from us.
macros=$("$compiler" -O2 -dM -E -x c++ - </dev/null)
if [[ $macros == *"#define _FORTIFY_SOURCE "* ]]; then
  default_fortify=""
else
  default_fortify="-D_FORTIFY_SOURCE=2"
fi

cppflags=""
for case in Debug: Release:-O3 RelWithDebInfo:-O2 MinSizeRel:-Os; do
  type=${case%%:*}
  configure "$scratch/$type" -DCMAKE_BUILD_TYPE="$type"
  expect_flags "$scratch/$type" "$optimisation" "${case#*:}"
  if [ "$type" = Debug ]; then
    expect_flags "$scratch/$type" "$fortify" ""
  else
    expect_flags "$scratch/$type" "$fortify" "$default_fortify"
  fi
done

cppflags="-D_FORTIFY_SOURCE=3"
configure "$scratch/Release" -DTORLESK_WERROR=ON
expect_flags "$scratch/Release" "$fortify" "-D_FORTIFY_SOURCE=3"
expect_flags "$scratch/Release" "$optimisation" "-O3"
cmake --build "$scratch/Release" -j "$(nproc)" --target torlesk >"$scratch/build.log" 2>&1 ||
  fail "the build with CPPFLAGS=$cppflags and -Werror: $(grep -m 5 -E 'warning|error' "$scratch/build.log")"

((failures == 0)) || exit 1
echo "every compile command: one optimisation level, the build type's, and one _FORTIFY_SOURCE"
