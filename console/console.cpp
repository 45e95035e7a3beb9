/*
 * Forwards the game's free functions to the one active Console, so the routines need not know
 * which platform they run on. use_console must come before any of the forwarding calls. steady_ms
 * stands apart and needs no active console.
 */
#include "console/console.h"

#include <charconv>
#include <chrono>
#include <cstddef>

namespace torlesk {

namespace {
Console* active_console = nullptr;
}

// Only the address is kept: `active` must outlive every later call.
void use_console(Console& active) {
  active_console = &active;
}

Console& console() {
  return *active_console;
}

long steady_ms() {
  using namespace std::chrono;
  return static_cast<long>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void clear_screen() {
  console().clear_screen();
}
void set_title(const char* title) {
  console().set_title(title);
}
HANDLE get_std_handle(int which) {
  return console().std_handle(which);
}
void set_cursor_position(HANDLE handle, COORD position) {
  console().set_cursor_position(handle, position);
}
void put(std::string_view cp437) {
  console().write(cp437);
}
void put(char c) {
  console().write(std::string_view(&c, 1));
}

void put_number(int n) {
  // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars cannot run out of room;
  // it adds no terminator, hence the length taken from result.ptr.
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  console().write(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

bool read_word(std::string& word) {
  return console().read_word(word);
}
void discard_pending_input() {
  console().discard_pending_input();
}
int read_key() {
  return console().read_key();
}
void pause_ms(int milliseconds) {
  console().pause_ms(milliseconds);
}
long clock_ms() {
  return console().clock_ms();
}
long long calendar_seconds() {
  return console().calendar_seconds();
}
bool input_ended() {
  return console().input_ended();
}

}  // namespace torlesk
