// Every escape sequence the game writes to a terminal, named once. The POSIX console, the Windows
// console on a redirected output and the browser console all write these and no others:
//   "\x1b[H\x1b[2J\x1b[3J"  CUP home, ED 2, ED 3: clear the display and its
//                           scrollback, cursor at the top left
//   "\x1b[<r>;<c>H"         CUP: cursor to row r, column c, both counted from 1
//   "\x1b[22;0t"            XTWINOPS 22: push the window and icon titles on
//                           the terminal's stack, before the game's first title
//   "\x1b]0;<t>\x07"        OSC 0: window and icon title t
//   "\x1b[23;0t"            XTWINOPS 23: pop them again, so the player's own
//                           title comes back
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace torlesk::escape {

inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J\x1b[3J";
inline constexpr std::string_view kPushTitle = "\x1b[22;0t";
inline constexpr std::string_view kPopTitle = "\x1b[23;0t";

// CUP to a console position; a negative column or row counts as 0.
void append_cursor_move(std::string& out, COORD position);

// OSC 0 with a code page 437 title, written as UTF-8; control characters
// are left out, since they would end the sequence early.
void append_title(std::string& out, std::string_view cp437_title);

}  // namespace torlesk::escape
