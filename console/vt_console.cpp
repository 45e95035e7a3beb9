#include "console/vt_console.h"

#include "console/cp437.h"
#include "console/escape_sequences.h"
#include "console/small_window.h"

namespace torlesk {

// The player's title comes back with the last output, in the same write.
VtConsole::~VtConsole() {
  if (title_kept_) output_ += escape::kPopTitle;
  flush();
}

// Each screen cycle starts here, so this is where a window too small for
// the board holds the game back.
void VtConsole::clear_screen() {
  wait_while_window_too_small();
  output_ += escape::kClearScreen;
}

void VtConsole::set_title(std::string_view title) {
  if (!title_kept_ && device_.keep_player_title()) {
    output_ += escape::kPushTitle;
    title_kept_ = true;
  }
  escape::append_title(output_, title);
}

void VtConsole::set_cursor_position(HANDLE /*handle*/, COORD position) {
  escape::append_cursor_move(output_, position);
}

void VtConsole::write(std::string_view cp437) {
  append_cp437_as_utf8(output_, cp437);
}

// What is typed during a pause shows, as at a prompt.
void VtConsole::pause_ms(int milliseconds) {
  device_.set_key_mode(false);
  flush();
  if (milliseconds > 0) device_.sleep_ms(milliseconds);
}

bool VtConsole::flush() {
  if (!output_.empty() && !output_failed_) output_failed_ = !device_.send(output_);
  output_.clear();
  return !output_failed_;
}

// The notice, again after every change of size, until the board fits. It
// ends when output is lost or input has ended; what the player types
// meanwhile is kept for the reads to come.
void VtConsole::wait_while_window_too_small() {
  while (!output_failed_ && !input_ended()) {
    WindowSize size = device_.window_size();
    if (!too_small(size.columns, size.rows)) return;
    output_ += escape::kClearScreen;
    output_ += kSmallWindowNotice;
    if (!flush() || !wait_for_resize()) return;
  }
}

// Takes in what the player types until the size changes. False once input
// has ended with nothing left to read: the game's next read then ends it,
// as at any read.
bool VtConsole::wait_for_resize() {
  InputBuffer& typed = input().buffer();
  for (;;) {
    if (typed.ended() && typed.buffered() == 0) return false;
    switch (device_.wait_for_resize(!typed.ended())) {
      case VtDevice::WakeUp::kInput:
        typed.read_more();
        break;
      case VtDevice::WakeUp::kResized:
        return true;
      case VtDevice::WakeUp::kFailed:
        return false;
    }
  }
}

}  // namespace torlesk
