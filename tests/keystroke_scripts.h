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

inline const std::vector<KeystrokeScript>& keystroke_scripts() {
  using namespace std::literals;
  static const std::vector<KeystrokeScript> scripts = {
      {"Enter ends the line", "B2\r\x04", {"B2"}},
      {"Tab separates two words", "B2\tC3\r\x04", {"B2", "C3"}},
      {"blanks and empty lines are no words", "\r  A1   B2\r\rC3\r\x04", {"A1", "B2", "C3"}},
      {"Backspace erases a character of two bytes whole", "A\xc3\xa8\x7f" "1\r\x04", {"A1"}},
      {"a character of two bytes stays one", "1\xc2\xaa\r\x04", {"1\xa6"}},
      {"Backspace erases a Tab", "B\t\x7f" "2\r\x04", {"B2"}},
      {"Ctrl-U erases the line", "C3 C4\x15" "A1\r\x04", {"A1"}},
      {"Ctrl-W erases the last word", "C3 C4\x17" "A1\r\x04", {"C3", "A1"}},
      {"Ctrl-W takes what follows the word with it", "C3 C4,\x17\r\x04", {"C3"}},
      {"Ctrl-D hands a line with text over, without a line end", "A\x04" "1\r\x04", {"A1"}},
      {"Ctrl-D on text, then on the empty line", "B2\x04\x04", {"B2"}},
      {"Ctrl-D on an empty line ends the input at once", "\x04" "B2\r", {}},
      {"Ctrl-A stays in the word", "\x01" "B2\r\x04", {"\x01" "B2"}},
      {"Ctrl-H stays in the word: Backspace sends Delete", "A\b1\r\x04", {"A\b1"}},
      {"Ctrl-V takes the next key into the line as it is", "A\x16\x15" "1\r\x04", {"A\x15" "1"}},
      {"Ctrl-R shows the line again and changes nothing", "B\x12" "2\r\x04", {"B2"}},
      {"Ctrl-S and Ctrl-Q stop and start the output, and stay out", "B\x13\x11" "2\r\x04", {"B2"}},
      {"Ctrl-Space stays in the word as a NUL", "A\0" "1\r\x04"sv, {"A\0" "1"s}},
      {"Ctrl-C ends the run, whatever the line holds", "B2\x03", {}, Ending::kInterrupt},
  };
  return scripts;
}

}  // namespace torlesk
