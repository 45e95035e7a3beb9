// The platform operations the game needs, behind one small interface: a POSIX
// terminal, the Windows console, or a fake screen in the tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torlesk {

// A console position as the Windows console has it: column first, then row.
struct COORD {
  std::int16_t X;
  std::int16_t Y;
};

using HANDLE = void*;
inline constexpr int STD_OUTPUT_HANDLE = -11;

// What a key read returns once standard input is exhausted.
inline constexpr int END_OF_INPUT = -1;
// The code a key read gives for Enter, as _getch has it; a line feed read as
// a key on redirected input gives it too.
inline constexpr int ENTER_CODE = 13;

class Console {
 public:
  virtual ~Console() = default;

  // Blanks the screen and puts the cursor at column 0, row 0. Where the
  // window is too small for the board, first writes a notice and waits,
  // however long it takes, until the window is large enough (or input or
  // output is lost); what the player types meanwhile stays for the reads.
  virtual void clear_screen() = 0;
  // The window's title; the player's own comes back when the program ends,
  // where the platform keeps it.
  virtual void set_title(std::string_view title) = 0;
  // The handle set_cursor_position takes, for STD_OUTPUT_HANDLE.
  virtual HANDLE std_handle(int which) = 0;
  // The next character lands at `position`; nothing scrolls or moves.
  virtual void set_cursor_position(HANDLE handle, COORD position) = 0;

  // Code page 437 bytes; on the screen before the next wait of any kind.
  virtual void write(std::string_view cp437) = 0;

  // One whitespace-delimited word, as code page 437 bytes; the whitespace
  // after it stays unread. Waits for a line when nothing is left of the
  // last. Returns false, with the word empty, when standard input holds no
  // further word, and at every read after that.
  virtual bool read_word(std::string& word) = 0;

  // Never waits. After a word read it drops the rest of that word's line,
  // its line end included, so the next word comes from a new line; where
  // the line's end has not arrived yet (a pipe), it goes as it arrives.
  // After a key read on a terminal it drops nothing: keys typed ahead are
  // the player's next keys. On redirected input, after a key read it drops
  // the rest of the current line.
  virtual void discard_pending_input() = 0;

  // One code of a key press, 0 to 255, without echo; a key without a
  // character of its own comes as a prefix (0 or 0xE0) and a second code,
  // the second at the next call. On redirected input, one byte, a line feed
  // being ENTER_CODE. END_OF_INPUT once standard input is exhausted.
  virtual int read_key() = 0;

  // Returns after `milliseconds`, the output written out first.
  virtual void pause_ms(int milliseconds) = 0;

  // Milliseconds since the program started, from a monotonic wall clock.
  virtual long clock_ms() = 0;

  // Calendar time in whole seconds.
  virtual long long calendar_seconds() = 0;

  // True once a read has found standard input exhausted. A failed write
  // loses the output for good: the first read after it, of either kind,
  // ends the input, and this turns true there.
  virtual bool input_ended() const = 0;
};

// Milliseconds on the monotonic clock, from an arbitrary start: the one
// clock of every platform's console.
long steady_ms();

// The console every routine of the game writes to and reads from.
void use_console(Console& active);
Console& console();

// The console of the platform the program was built for.
Console& platform_console();

// Shorthands the game's routines use.
void clear_screen();
void set_title(const char* title);
HANDLE get_std_handle(int which);
void set_cursor_position(HANDLE handle, COORD position);
void put(std::string_view cp437);
void put(char c);
void put_number(int n);
bool read_word(std::string& word);
void discard_pending_input();
int read_key();
void pause_ms(int milliseconds);
long clock_ms();
long long calendar_seconds();
bool input_ended();

}  // namespace torlesk
