#include "console/line_discipline.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "console/key_decoder.h"

namespace torlesk {

namespace {

// The control characters of `stty sane`.
constexpr char kInterrupt = '\x03';
constexpr char kEndOfFile = '\x04';
constexpr char kStartOutput = '\x11';
constexpr char kReprint = '\x12';
constexpr char kStopOutput = '\x13';
constexpr char kKillLine = '\x15';
constexpr char kLiteralNext = '\x16';
constexpr char kEraseWord = '\x17';
constexpr char kSuspend = '\x1a';
constexpr char kQuit = '\x1c';
constexpr char kEscape = '\x1b';
constexpr char kErase = '\x7f';
constexpr int kTabStop = 8;

// A key without a character of its own, such as an arrow: a terminal would
// put its sequence in the line, which no prompt can take, so the page's
// line holds none of it.
std::size_t key_length(std::string_view bytes) {
  return std::max<std::size_t>(1, decode_key(bytes, kEscapeTimeoutMs).consumed);
}

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Echoed as ^X, two columns wide (ECHOCTL); Tab and the line feed are not.
bool echoed_as_caret(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\n') || c == kErase;
}

// A word character for Ctrl-W, as Linux has it: letters, digits and the
// underscore, and the lead byte of a UTF-8 character that Latin-1 counts
// among its letters.
bool in_word(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte >= 0xC0) return byte != 0xD7 && byte != 0xF7;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string echo_of(char c) {
  if (echoed_as_caret(c)) return {'^', static_cast<char>(c ^ 0x40)};
  return {c};
}

int next_tab_stop(int column) {
  return (column / kTabStop + 1) * kTabStop;
}

bool is_final_byte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

// The column of CUP's "ESC [ row ; column H", counted from 0.
int cup_column(std::string_view parameters) {
  std::size_t semicolon = parameters.find(';');
  int column = 0;
  if (semicolon == std::string_view::npos) return 0;
  for (char digit : parameters.substr(semicolon + 1)) column = column * 10 + (digit - '0');
  return std::max(0, column - 1);
}

// Where the cursor goes from `column` as `bytes` are written: printed
// characters, line ends, backspaces, tabs and CUP move it; the other
// sequences the game writes move it nowhere.
int column_after(int column, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    char c = bytes[at];
    char next = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
    if (c == '\x1b' && next == '[') {
      std::size_t end = at + 2;
      while (end < bytes.size() && !is_final_byte(bytes[end])) ++end;
      if (end == bytes.size()) break;
      if (bytes[end] == 'H') column = cup_column(bytes.substr(at + 2, end - at - 2));
      at = end;
    } else if (c == '\x1b' && next == ']') {
      at = std::min(bytes.find('\x07', at), bytes.size());
    } else if (c == '\r' || c == '\n') {
      column = 0;
    } else if (c == '\b') {
      column = std::max(0, column - 1);
    } else if (c == '\t') {
      column = next_tab_stop(column);
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != kErase && !is_continuation(c)) {
      ++column;
    }
  }
  return column;
}

}  // namespace

std::string LineDiscipline::receive(std::string_view bytes) {
  std::string echo;
  for (std::size_t at = 0; at < bytes.size() && !interrupted_; ++at) {
    char c = bytes[at];
    if (c == kInterrupt && !literal_next_) {
      interrupt(echo);
    } else if (ended_) {
      continue;  // the game ends at its next read: nothing typed later counts
    } else if (raw_) {
      if (!raw_bytes_open_) handed_.emplace_back();
      raw_bytes_open_ = true;
      handed_.back() += c;
    } else if (c == kEscape && !literal_next_) {
      at += key_length(bytes.substr(at)) - 1;
    } else {
      edit(c, echo);
    }
  }
  column_ = column_after(column_, echo);
  return echo;
}

bool LineDiscipline::take(std::string& into) {
  if (handed_.empty()) return false;
  do {
    into += handed_.front();
    handed_.pop_front();
  } while (raw_ && !handed_.empty());
  raw_bytes_open_ = raw_bytes_open_ && !handed_.empty();
  return true;
}

void LineDiscipline::set_raw(bool raw) {
  if (raw == raw_) return;
  raw_ = raw;
  raw_bytes_open_ = false;
  if (!raw || line_.empty()) return;
  hand_over(std::exchange(line_, ""));
  raw_bytes_open_ = true;
}

void LineDiscipline::edit(char c, std::string& echo) {
  if (std::exchange(literal_next_, false)) {
    add(c, echo);
    return;
  }
  switch (c) {
    case '\r':  // ICRNL
    case '\n':
      end_line(echo);
      break;
    case kEndOfFile:
      if (line_.empty()) ended_ = true;
      hand_over(std::exchange(line_, ""));
      break;
    case kErase:
      erase_character(echo);
      break;
    case kKillLine:
      while (!line_.empty()) erase_character(echo);
      break;
    case kEraseWord:
      erase_word(echo);
      break;
    case kReprint:
      reprint(echo);
      break;
    case kLiteralNext:
      literal_next_ = true;
      echo += "^\b";
      break;
    case kStartOutput:
    case kStopOutput:
    case kSuspend:
    case kQuit:
      break;  // the terminal's own, never the line's: a page has no flow control nor jobs
    default:
      add(c, echo);
  }
}

void LineDiscipline::add(char c, std::string& echo) {
  if (line_.empty()) line_column_ = column_after(column_, echo);
  line_ += c;
  echo += echo_of(c);
}

void LineDiscipline::end_line(std::string& echo) {
  line_ += '\n';
  echo += "\r\n";
  hand_over(std::exchange(line_, ""));
}

void LineDiscipline::hand_over(std::string bytes) {
  if (!bytes.empty()) handed_.push_back(std::move(bytes));
}

// The last character, with every byte of its UTF-8, and its cells on the
// screen: two for a ^X, up to the tab stop for a Tab.
void LineDiscipline::erase_character(std::string& echo) {
  std::size_t start = line_.size();
  while (start > 0 && is_continuation(line_[start - 1])) --start;
  if (start > 0) --start;
  if (start == line_.size()) return;
  char first = line_[start];
  line_.erase(start);
  if (first == '\t') {
    std::string rest;
    for (char kept : line_) rest += echo_of(kept);
    int back = column_after(column_, echo) - column_after(line_column_, rest);
    echo.append(static_cast<std::size_t>(std::max(0, back)), '\b');
  } else {
    echo += echoed_as_caret(first) ? "\b \b\b \b" : "\b \b";
  }
}

// Back over what is no word, then over the word before it.
void LineDiscipline::erase_word(std::string& echo) {
  bool seen_word = false;
  while (!line_.empty()) {
    std::size_t start = line_.size() - 1;
    while (start > 0 && is_continuation(line_[start])) --start;
    if (in_word(line_[start])) {
      seen_word = true;
    } else if (seen_word) {
      return;
    }
    erase_character(echo);
  }
}

void LineDiscipline::reprint(std::string& echo) {
  echo += echo_of(kReprint) + "\r\n";
  std::string line = std::exchange(line_, "");
  for (char c : line) add(c, echo);
}

void LineDiscipline::interrupt(std::string& echo) {
  echo += echo_of(kInterrupt);
  interrupted_ = true;
}

std::string LineDiscipline::process_output(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  column_ = column_after(column_, out);
  return out;
}

}  // namespace torlesk
