// The line discipline of the consoles without a kernel, read through the VT
// console as the game reads it: the keystroke table that a pseudo-terminal
// also runs, and the echo a terminal would show.
#include "console/line_discipline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/vt_console.h"
#include "fake_terminal.h"
#include "keystroke_scripts.h"

namespace torlesk {
namespace {

TEST(LineDiscipline, GivesTheWordsAndEndingsOfATerminal) {
  for (const KeystrokeScript& script : keystroke_scripts()) {
    SCOPED_TRACE(script.what);
    FakeTerminal terminal;
    VtConsole console(terminal);
    terminal.send_keys(script.keys);
    std::vector<std::string> words;
    for (std::string word; console.read_word(word);) words.push_back(word);
    EXPECT_EQ(words, script.words);
    EXPECT_EQ(terminal.interrupted(), script.ending == Ending::kInterrupt);
  }
}

struct EchoCase {
  const char* what;
  std::string_view keys;
  std::string_view echo;
};

TEST(LineDiscipline, EchoesAsATerminalDoes) {
  const EchoCase cases[] = {
      {"a line, its end as a new line", "B2\r", "B2\r\n"},
      {"a character of two bytes erased in one cell", "\xc3\xa8\x7f", "\xc3\xa8\b \b"},
      {"a control key as ^A, erased in two cells", "\x01\x7f", "^A\b \b\b \b"},
      {"a Tab erased back to where it began", "AB\t\x7f", "AB\t\b\b\b\b\b\b"},
      {"a line erased one cell at a time", "AB\x15", "AB\b \b\b \b"},
      {"Ctrl-R shows the line again below", "B\x12", "B^R\r\nB"},
      {"Ctrl-V as a caret under the cursor", "\x16\x15", "^\b^U"},
      {"Ctrl-D and Ctrl-S nowhere", "A\x04\x13", "A"},
      {"Ctrl-C as ^C, and nothing after it",
       "A\x03"
       "B",
       "A^C"},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.what);
    LineDiscipline line_discipline;
    EXPECT_EQ(line_discipline.receive(c.keys), c.echo);
  }
}

// The prompt's column counts: a Tab goes to the next multiple of 8 from it.
TEST(LineDiscipline, ErasesATabFromThePromptsColumn) {
  LineDiscipline line_discipline;
  line_discipline.process_output("\x1b[22;1HNave: ");
  EXPECT_EQ(line_discipline.receive("\t\x7f"), "\t\b\b");
}

// Raw, as for a key read, every byte goes through unechoed, and the line
// typed before goes with them.
TEST(LineDiscipline, HandsEveryByteOverWhileRaw) {
  LineDiscipline line_discipline;
  EXPECT_EQ(line_discipline.receive("B"), "B");
  line_discipline.set_raw(true);
  EXPECT_EQ(line_discipline.receive("\x04\x7f"), "");
  std::string taken;
  ASSERT_TRUE(line_discipline.take(taken));
  EXPECT_EQ(taken, "B\x04\x7f");
  EXPECT_FALSE(line_discipline.readable());
}

}  // namespace
}  // namespace torlesk
