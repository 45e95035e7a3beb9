// Keystrokes a player may make at a word prompt, as a terminal emulator
// sends them, with the words the game then reads and how the input ends.
// The same table runs through a real pseudo-terminal and through the line
// discipline of the consoles that have no kernel: both must agree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torlesk {

enum class Ending {
  kEndOfInput,  // Ctrl-D on an empty line: the reads end
  kInterrupt,   // Ctrl-C: the run ends
};

struct KeystrokeScript {
  std::string_view what;
  std::string_view keys;
  std::vector<std::string> words;  // as code page 437 bytes
  Ending ending = Ending::kEndOfInput;
};

// The keys in octal, which stops at three digits: \004 Ctrl-D, \025 Ctrl-U,
// \027 Ctrl-W, \026 Ctrl-V, \022 Ctrl-R, \023 Ctrl-S, \021 Ctrl-Q, \003
// Ctrl-C, \001 Ctrl-A, \010 Ctrl-H, \000 Ctrl-Space, \177 Backspace.
inline const std::vector<KeystrokeScript>& keystroke_scripts() {
  using namespace std::literals;
  static const std::vector<KeystrokeScript> scripts = {
      {"Enter ends the line", "B2\r\004", {"B2"}},
      {"Tab separates two words", "B2\tC3\r\004", {"B2", "C3"}},
      {"blanks and empty lines are no words", "\r  A1   B2\r\rC3\r\004", {"A1", "B2", "C3"}},
      {"Backspace erases a character of two bytes whole", "A\303\250\1771\r\004", {"A1"}},
      {"a character of two bytes stays one", "1\302\252\r\004", {"1\246"}},
      {"Backspace erases a Tab", "B\t\1772\r\004", {"B2"}},
      {"Ctrl-U erases the line", "C3 C4\025A1\r\004", {"A1"}},
      {"Ctrl-W erases the last word", "C3 C4\027A1\r\004", {"C3", "A1"}},
      {"Ctrl-W takes what follows the word with it", "C3 C4,\027\r\004", {"C3"}},
      {"Ctrl-D hands a line with text over, without a line end", "A\0041\r\004", {"A1"}},
      {"Ctrl-D on text, then on the empty line", "B2\004\004", {"B2"}},
      {"Ctrl-D on an empty line ends the input at once", "\004B2\r", {}},
      {"Ctrl-A stays in the word", "\001B2\r\004", {"\001B2"}},
      {"Ctrl-H stays in the word: Backspace sends Delete", "A\0101\r\004", {"A\0101"}},
      {"Ctrl-V takes the next key into the line as it is", "A\026\0251\r\004", {"A\0251"}},
      {"Ctrl-R shows the line again and changes nothing", "B\0222\r\004", {"B2"}},
      {"Ctrl-S and Ctrl-Q stop and start the output, and stay out", "B\023\0212\r\004", {"B2"}},
      {"Ctrl-Space stays in the word as a NUL", "A\0001\r\004"sv, {"A\0001"s}},
      {"Ctrl-C ends the run, whatever the line holds", "B2\003", {}, Ending::kInterrupt},
  };
  return scripts;
}

}  // namespace torlesk
