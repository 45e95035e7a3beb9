/*
 * Checks decode_key on the bytes terminals send for keys: how many bytes one key takes, and which
 * codes the game then reads. Each table row gives the bytes waiting and the time since the last
 * one came; expect_decodes compares the status, the bytes consumed and the codes. Time matters
 * only for input that could still be the start of something longer: it is waited for while fresh
 * and settled once the timeout is reached.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torlesk {
namespace {

using Status = DecodedKey::Status;

// No time passed, and the first moment at which waiting is over.
constexpr int kFresh = 0;
constexpr int kLate = kEscapeTimeoutMs;

// For kNeedMore rows the last two fields are placeholders and are not compared, since nothing has
// been decoded yet.
struct Row {
  std::string name;
  std::string bytes;
  int ms_since_last_byte;
  Status status;
  std::size_t consumed;
  std::vector<int> codes;
};

void expect_decodes(const std::vector<Row>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DecodedKey decoded = decode_key(row.bytes, row.ms_since_last_byte);
    EXPECT_EQ(decoded.status, row.status);
    if (row.status == Status::kNeedMore) continue;
    EXPECT_EQ(decoded.consumed, row.consumed);
    EXPECT_EQ(std::vector<int>(decoded.codes, decoded.codes + decoded.count), row.codes);
  }
}

Row key(std::string name, std::string bytes, std::vector<int> codes) {
  // Taken before the return, whose braces are evaluated left to right: by the time the fifth field
  // is set, bytes has been moved from.
  auto consumed = bytes.size();
  return {std::move(name), std::move(bytes), kFresh, Status::kKey, consumed, std::move(codes)};
}

TEST(KeyDecoder, SingleBytes) {
  // Both bytes a terminal may send for Backspace give 8. The NUL needs a string built with its
  // length, because a literal would end at it and be empty; it reads as the pair 0, 3.
  expect_decodes({
      key("Enter", "\r", {13}),
      key("Ctrl+Enter", "\n", {10}),
      key("Tab", "\t", {9}),
      key("Backspace as BS", "\b", {8}),
      key("Backspace as DEL", "\x7f", {8}),
      key("Ctrl+G", "\a", {7}),
      key("letter", "a", {'a'}),
      key("digit", "7", {'7'}),
      key("Ctrl+A", "\x01", {1}),
      key("Ctrl+@ pairs like _getch", std::string(1, '\0'), {0, 3}),
      {"only the first key is taken", "ab", kFresh, Status::kKey, 1, {'a'}},
  });
}

TEST(KeyDecoder, Utf8CharacterAsCp437Byte) {
  // A character is consumed with all its bytes, so "éx" takes two and leaves the x. A malformed
  // sequence gives one '?' and loses only its first byte: after "\xc3z" the z is still there to be
  // read as a key. A sequence cut short may yet be completed, so it waits until the timeout.
  expect_decodes({
      key("a grave", "à", {0x85}),
      key("feminine ordinal", "ª", {0xA6}),
      key("lacking in the code page", "€", {'?'}),
      {"character then more keys", "éx", kFresh, Status::kKey, 2, {0x82}},
      {"stray continuation", "\x80", kFresh, Status::kKey, 1, {'?'}},
      {"never UTF-8", "\xff", kFresh, Status::kKey, 1, {'?'}},
      {"lead byte then ASCII", "\xc3z", kFresh, Status::kKey, 1, {'?'}},
      {"overlong", "\xc0\xaf", kFresh, Status::kKey, 1, {'?'}},
      {"truncated, waiting", "\xc3", kFresh, Status::kNeedMore, 0, {}},
      {"truncated three-byte, waiting", "\xe2\x82", kFresh, Status::kNeedMore, 0, {}},
      {"truncated, timed out", "\xe2\x82", kLate, Status::kKey, 1, {'?'}},
  });
}

TEST(KeyDecoder, LoneEscapeAfterTimeout) {
  // The limit itself counts as timed out: one millisecond less still waits, because an arrow key
  // starts with the same byte.
  expect_decodes({
      {"just pressed", "\x1b", kEscapeTimeoutMs - 1, Status::kNeedMore, 0, {}},
      {"timed out", "\x1b", kEscapeTimeoutMs, Status::kKey, 1, {27}},
      {"long ago", "\x1b", 10000, Status::kKey, 1, {27}},
  });
}

TEST(KeyDecoder, EscapeBeforeByteStartingNoSequence) {
  // The byte after Escape already rules out a sequence, so there is no wait. Only the Escape is
  // consumed, and the x, the second Escape or the Enter is decoded next.
  expect_decodes({
      {"Alt+x", "\x1bx", kFresh, Status::kKey, 1, {27}},
      {"Escape twice", "\x1b\x1b", kFresh, Status::kKey, 1, {27}},
      {"Escape then Enter", "\x1b\r", kFresh, Status::kKey, 1, {27}},
  });
}

TEST(KeyDecoder, IncompleteSequences) {
  // Once a [ or an O has followed, the timeout drops the whole fragment and gives no key; treating
  // it as a lone Escape would leave "[1;5" behind as typed characters.
  expect_decodes({
      {"CSI alone", "\x1b[", kFresh, Status::kNeedMore, 0, {}},
      {"SS3 alone", "\x1bO", kFresh, Status::kNeedMore, 0, {}},
      {"CSI with a parameter", "\x1b[1;5", kFresh, Status::kNeedMore, 0, {}},
      {"Linux console F-key prefix", "\x1b[[", kFresh, Status::kNeedMore, 0, {}},
      {"number without its final", "\x1b[2", kFresh, Status::kNeedMore, 0, {}},
      {"CSI timed out", "\x1b[", kLate, Status::kIgnored, 2, {}},
      {"SS3 timed out", "\x1bO", kLate, Status::kIgnored, 2, {}},
      {"CSI with parameters timed out", "\x1b[1;5", kLate, Status::kIgnored, 5, {}},
      {"Linux prefix timed out", "\x1b[[", kLate, Status::kIgnored, 3, {}},
  });
}

TEST(KeyDecoder, UnknownSequenceConsumedWhole) {
  // An unknown sequence goes up to and including its final byte, so that no part of it is read as
  // typing: "\x1b[200~text" loses six bytes and keeps "text". One broken off ends before the byte
  // that broke it: "\x1b[1\x1b[A" loses three, and the Up arrow after it still decodes. A final A
  // is no arrow when a private mark or an intermediate byte comes before it.
  expect_decodes({
      {"CSI 99~", "\x1b[99~", kFresh, Status::kIgnored, 5, {}},
      {"CSI 99~ then a key", "\x1b[99~a", kFresh, Status::kIgnored, 5, {}},
      {"bracketed paste start", "\x1b[200~text", kFresh, Status::kIgnored, 6, {}},
      {"bracketed paste end", "\x1b[201~", kFresh, Status::kIgnored, 6, {}},
      {"unknown final letter", "\x1b[1;2z", kFresh, Status::kIgnored, 6, {}},
      {"focus report", "\x1b[I", kFresh, Status::kIgnored, 3, {}},
      {"private report", "\x1b[?1;2c", kFresh, Status::kIgnored, 7, {}},
      {"private sequence with an arrow letter", "\x1b[<0;1A", kFresh, Status::kIgnored, 7, {}},
      {"with an intermediate byte", "\x1b[1 A", kFresh, Status::kIgnored, 5, {}},
      {"SS3 unknown final", "\x1bOz", kFresh, Status::kIgnored, 3, {}},
      {"Linux prefix, unknown letter", "\x1b[[Z", kFresh, Status::kIgnored, 4, {}},
      {"broken off by a new sequence", "\x1b[1\x1b[A", kFresh, Status::kIgnored, 3, {}},
      {"broken off by a control", "\x1bO\r", kFresh, Status::kIgnored, 2, {}},
  });
}

constexpr int kE0 = 0xE0;

// Every key the cursor block and F11/F12 give, in every form a terminal
// sends it: prefix 0xE0.
TEST(KeyDecoder, CursorBlockKeys) {
  // Modifiers are dropped: Ctrl+Up, "\x1b[1;5A", gives the same pair as plain Up. In the rxvt
  // forms the modifier shows in the final byte instead, a small letter for an arrow and $, ^ or @
  // in place of the ~.
  expect_decodes({
      key("Up CSI", "\x1b[A", {kE0, 72}),
      key("Down CSI", "\x1b[B", {kE0, 80}),
      key("Right CSI", "\x1b[C", {kE0, 77}),
      key("Left CSI", "\x1b[D", {kE0, 75}),
      key("Up SS3", "\x1bOA", {kE0, 72}),
      key("Down SS3", "\x1bOB", {kE0, 80}),
      key("Right SS3", "\x1bOC", {kE0, 77}),
      key("Left SS3", "\x1bOD", {kE0, 75}),
      key("Home CSI H", "\x1b[H", {kE0, 71}),
      key("Home SS3 H", "\x1bOH", {kE0, 71}),
      key("Home CSI 1~", "\x1b[1~", {kE0, 71}),
      key("Home CSI 7~", "\x1b[7~", {kE0, 71}),
      key("End CSI F", "\x1b[F", {kE0, 79}),
      key("End SS3 F", "\x1bOF", {kE0, 79}),
      key("End CSI 4~", "\x1b[4~", {kE0, 79}),
      key("End CSI 8~", "\x1b[8~", {kE0, 79}),
      key("Insert", "\x1b[2~", {kE0, 82}),
      key("Delete", "\x1b[3~", {kE0, 83}),
      key("PageUp", "\x1b[5~", {kE0, 73}),
      key("PageDown", "\x1b[6~", {kE0, 81}),
      key("F11", "\x1b[23~", {kE0, 133}),
      key("F12", "\x1b[24~", {kE0, 134}),
      key("Ctrl+Up", "\x1b[1;5A", {kE0, 72}),
      key("Shift+End", "\x1b[1;2F", {kE0, 79}),
      key("Alt+PageUp", "\x1b[5;3~", {kE0, 73}),
      key("Ctrl+F12", "\x1b[24;5~", {kE0, 134}),
      key("rxvt Shift+Up", "\x1b[a", {kE0, 72}),
      key("rxvt Ctrl+Left", "\x1bOd", {kE0, 75}),
      key("rxvt Shift+Delete", "\x1b[3$", {kE0, 83}),
      key("rxvt Ctrl+PageDown", "\x1b[6^", {kE0, 81}),
      key("rxvt Ctrl+Shift+Home", "\x1b[7@", {kE0, 71}),
  });
}

// F1-F10 and the numeric keypad with num lock off: prefix 0.
TEST(KeyDecoder, FunctionAndKeypadKeys) {
  // The prefix alone tells the keypad from the cursor block: "\x1bOx" gives 0, 72 where "\x1b[A"
  // gives 0xE0, 72. The second bracket matters as well, since "\x1b[[A" is F1 and not Up. The
  // numbers before ~ have a gap, 15 for F5 but 17 for F6, so the codes can't be had by counting on
  // from F1. Keypad Enter, star and minus give one plain code without a prefix.
  expect_decodes({
      key("F1 SS3", "\x1bOP", {0, 59}),
      key("F2 SS3", "\x1bOQ", {0, 60}),
      key("F3 SS3", "\x1bOR", {0, 61}),
      key("F4 SS3", "\x1bOS", {0, 62}),
      key("F1 VT220", "\x1b[11~", {0, 59}),
      key("F2 VT220", "\x1b[12~", {0, 60}),
      key("F3 VT220", "\x1b[13~", {0, 61}),
      key("F4 VT220", "\x1b[14~", {0, 62}),
      key("F1 Linux", "\x1b[[A", {0, 59}),
      key("F2 Linux", "\x1b[[B", {0, 60}),
      key("F3 Linux", "\x1b[[C", {0, 61}),
      key("F4 Linux", "\x1b[[D", {0, 62}),
      key("F5 Linux", "\x1b[[E", {0, 63}),
      key("F1 CSI P", "\x1b[P", {0, 59}),
      key("Shift+F1 CSI 1;2P", "\x1b[1;2P", {0, 59}),
      key("Ctrl+F4 CSI 1;5S", "\x1b[1;5S", {0, 62}),
      key("Shift+F2 SS3 2Q", "\x1bO2Q", {0, 60}),
      key("F5", "\x1b[15~", {0, 63}),
      key("F6", "\x1b[17~", {0, 64}),
      key("F7", "\x1b[18~", {0, 65}),
      key("F8", "\x1b[19~", {0, 66}),
      key("F9", "\x1b[20~", {0, 67}),
      key("F10", "\x1b[21~", {0, 68}),
      key("Shift+F10", "\x1b[21;2~", {0, 68}),
      key("keypad Up", "\x1bOx", {0, 72}),
      key("keypad Down", "\x1bOr", {0, 80}),
      key("keypad Left", "\x1bOt", {0, 75}),
      key("keypad Right", "\x1bOv", {0, 77}),
      key("keypad PageUp", "\x1bOy", {0, 73}),
      key("keypad PageDown", "\x1bOs", {0, 81}),
      key("keypad Home", "\x1bOw", {0, 71}),
      key("keypad End", "\x1bOq", {0, 79}),
      key("keypad Insert", "\x1bOp", {0, 82}),
      key("keypad Delete", "\x1bOn", {0, 83}),
      key("keypad Enter", "\x1bOM", {13}),
      key("keypad star", "\x1bOj", {'*'}),
      key("keypad minus", "\x1bOm", {'-'}),
  });
}

TEST(KeyDecoder, SequenceThenMoreBytesTakesOnlyTheSequence) {
  // Consumed must stop at the end of the first key, 3 of the 6 bytes for two arrows, or the second
  // key would be lost.
  expect_decodes({
      {"two arrows", "\x1b[A\x1b[B", kFresh, Status::kKey, 3, {kE0, 72}},
      {"F5 then a letter", "\x1b[15~q", kFresh, Status::kKey, 5, {0, 63}},
      {"keypad Enter then Escape", "\x1bOM\x1b", kFresh, Status::kKey, 3, {13}},
  });
}

}  // namespace
}  // namespace torlesk
