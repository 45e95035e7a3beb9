// The console on Windows. When standard output is a console, the clear and
// the cursor moves go through the console API; on a pipe or a file they are
// written as the clear and the cursor move of console/escape_sequences.h,
// and no other sequences.
// Every other byte goes out as the code page 437 byte it is, to a console
// switched to that code page for the run.
#include "console/console.h"
#include "console/console_input.h"
#include "console/escape_sequences.h"
#include "console/small_window.h"

// After the game's headers: windows.h makes STD_OUTPUT_HANDLE a macro, which
// would rewrite the game's constant of the same name. MinGW's C++ library
// already keeps windows.h from defining min and max; MSVC's does not.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <conio.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torlesk {

namespace {

constexpr UINT kCodePage437 = 437;

// What the control handler needs, in statics it may touch from its own thread.
std::atomic<UINT> saved_input_code_page{0};
std::atomic<UINT> saved_output_code_page{0};
std::atomic_flag console_restored;
// The window's title before the game's first, the longest a console keeps.
wchar_t saved_title[32 * 1024];
std::atomic<bool> title_saved{false};

void save_title() {
  if (title_saved) return;
  saved_title[0] = L'\0';
  GetConsoleTitleW(saved_title, sizeof saved_title / sizeof saved_title[0]);
  title_saved = true;
}

// Done once, however many ways out are taken.
void restore_console() {
  if (console_restored.test_and_set()) return;
  if (UINT code_page = saved_input_code_page) SetConsoleCP(code_page);
  if (UINT code_page = saved_output_code_page) SetConsoleOutputCP(code_page);
  if (title_saved) SetConsoleTitleW(saved_title);
}

// Ctrl+C, Ctrl+Break or a closed window: the player's code pages and title
// come back, then the default handler ends the program.
BOOL WINAPI on_console_event(DWORD /*event*/) {
  restore_console();
  return FALSE;
}

// A program without a console reads 0 for both code pages and switches none.
void switch_to_code_page_437() {
  saved_input_code_page = GetConsoleCP();
  saved_output_code_page = GetConsoleOutputCP();
  if (saved_input_code_page != 0) SetConsoleCP(kCodePage437);
  if (saved_output_code_page != 0) SetConsoleOutputCP(kCodePage437);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// What CLS does: every cell of the whole buffer blank in the current colours,
// then the cursor home.
void blank_screen_buffer(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  ::COORD home{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterA(output, ' ', cells, home, &done);
  FillConsoleOutputAttribute(output, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(output, home);
}

// The size of the screen buffer, which the board is drawn in; 0 by 0 when
// it cannot be had.
::COORD screen_buffer_size(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return ::COORD{0, 0};
  return info.dwSize;
}

// The console's input events while the game waits for a larger window:
// changes of size reported, and keys taken out of the input queue and put
// back, in their order, when the wait is over.
// On redirected input the console's own input still tells of its size.
class ConsoleEvents {
 public:
  explicit ConsoleEvents(HANDLE input) : input_(input) {
    if (!is_console(input_)) {
      input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
      opened_ = input_ != INVALID_HANDLE_VALUE;
    }
    if (GetConsoleMode(input_, &mode_)) {
      SetConsoleMode(input_, mode_ | ENABLE_WINDOW_INPUT);
    } else {
      close();
    }
  }

  ~ConsoleEvents() {
    if (!input_) return;
    DWORD written = 0;
    if (!keys_.empty()) {
      WriteConsoleInputW(input_, keys_.data(), static_cast<DWORD>(keys_.size()), &written);
    }
    SetConsoleMode(input_, mode_);
    close();
  }

  ConsoleEvents(const ConsoleEvents&) = delete;
  ConsoleEvents& operator=(const ConsoleEvents&) = delete;

  // Until the next events have come and been taken in; false once input
  // has ended, or no console can be waited on.
  bool wait() {
    if (!input_ || WaitForSingleObject(input_, INFINITE) != WAIT_OBJECT_0) return false;
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, records, 64, &count)) return false;
    for (DWORD k = 0; k < count; ++k) {
      if (records[k].EventType == KEY_EVENT) take_key(records[k]);
    }
    return !ended_;
  }

 private:
  // Follows the line as the console edits it, enough to see the end of
  // input, where the console is the game's input.
  void take_key(const INPUT_RECORD& record) {
    keys_.push_back(record);
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    wchar_t c = key.uChar.UnicodeChar;
    if (!key.bKeyDown || c == 0) return;
    if (c == L'\r') {
      ended_ = !opened_ && !text_typed_ && !line_.empty() && line_.front() == kEndOfFile;
      text_typed_ = text_typed_ || line_.find_first_not_of(L" \t") != std::wstring::npos;
      line_.clear();
    } else if (c == L'\b') {
      if (!line_.empty()) line_.pop_back();
    } else {
      line_ += c;
    }
  }

  void close() {
    if (opened_) CloseHandle(input_);
    opened_ = false;
    input_ = nullptr;
  }

  static constexpr wchar_t kEndOfFile = 0x1A;  // Ctrl+Z

  HANDLE input_;
  bool opened_ = false;
  DWORD mode_ = 0;
  std::vector<INPUT_RECORD> keys_;
  std::wstring line_;
  bool text_typed_ = false;
  bool ended_ = false;
};

class WindowsConsole : public DeviceConsole, private WholeKeys {
 public:
  WindowsConsole()
      : output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        stdin_(GetStdHandle(STD_INPUT_HANDLE)),
        stdout_is_console_(is_console(output_)),
        stdin_is_console_(is_console(stdin_)) {
    switch_to_code_page_437();
  }

  ~WindowsConsole() override {
    flush();
    restore_console();
  }

  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Each screen cycle starts here, so this is where a screen buffer too
  // small for the board holds the game back.
  void clear_screen() override {
    if (!stdout_is_console_) {
      pending_ += escape::kClearScreen;
      return;
    }
    flush();
    wait_while_screen_buffer_too_small();
    blank_screen_buffer(output_);
  }

  // The console window's title, whether or not standard output goes there.
  void set_title(std::string_view title) override {
    save_title();
    SetConsoleTitleA(std::string(title).c_str());
  }

  HANDLE std_handle(int which) override { return GetStdHandle(static_cast<DWORD>(which)); }

  void set_cursor_position(HANDLE handle, COORD position) override {
    if (!stdout_is_console_) {
      escape::append_cursor_move(pending_, position);
      return;
    }
    flush();
    SetConsoleCursorPosition(handle, ::COORD{position.X, position.Y});
  }

  void write(std::string_view cp437) override { pending_ += cp437; }

  void pause_ms(int milliseconds) override {
    flush();
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
  }

  long clock_ms() override { return steady_ms() - start_ms_; }

 private:
  // Writes out all that was buffered. After a failed write nothing more is
  // written, and reads end: a player who cannot see the game cannot play it.
  bool flush() override {
    constexpr std::size_t kMaxWriteBytes =
        std::size_t{16} * 1024;  // older consoles refuse much larger writes
    std::string_view rest = pending_;
    while (!rest.empty() && !output_failed_) {
      DWORD chunk = static_cast<DWORD>(std::min(rest.size(), kMaxWriteBytes));
      DWORD written = 0;
      if (WriteFile(output_, rest.data(), chunk, &written, nullptr) && written > 0) {
        rest.remove_prefix(written);
      } else {
        output_failed_ = true;
      }
    }
    pending_.clear();
    return !output_failed_;
  }

  // The notice, again after every change of size, until the board fits.
  // It waits on the console's own events, its size changing and keys; the
  // keys go back to the console's input queue for the reads. It ends when
  // output is lost, and at Ctrl+Z and Enter on a line of their own unless a
  // line typed before holds something to read.
  void wait_while_screen_buffer_too_small() {
    ConsoleEvents events(stdin_);
    ::COORD shown{0, 0};
    for (::COORD size = screen_buffer_size(output_);
         too_small(size.X, size.Y) && !output_failed_ && !input_ended();
         size = screen_buffer_size(output_)) {
      if (size.X != shown.X || size.Y != shown.Y) {
        blank_screen_buffer(output_);
        pending_ += kSmallWindowNotice;
        flush();
        shown = size;
      }
      if (!events.wait()) break;
    }
  }

  // A console hands over whole lines and _getch bypasses them, so what is
  // buffered there is all of the current line, and after a key read nothing
  // the player typed; a pipe may bring the rest of its line later.
  InputKind kind() const override { return {.whole_lines = stdin_is_console_}; }

  // A console hands over one typed line per read, in its input code page; a
  // line that starts with Ctrl+Z reads as zero bytes, the end of input.
  bool refill(std::string& buffer) override {
    constexpr DWORD kChunk = 16 * 1024;
    std::size_t kept = buffer.size();
    buffer.resize(kept + kChunk);
    DWORD got = 0;
    BOOL read = ReadFile(stdin_, buffer.data() + kept, kChunk, &got, nullptr);
    buffer.resize(kept + got);
    return read && got > 0;  // else end of file, a closed pipe, or another error
  }

  WholeKeys* whole_keys() override { return this; }
  int read_whole_key() override { return _getch(); }

  HANDLE output_;
  HANDLE stdin_;
  bool stdout_is_console_;
  bool stdin_is_console_;
  std::string pending_;  // what goes out at the next flush
  bool output_failed_ = false;
  long start_ms_ = steady_ms();
};

}  // namespace

Console& platform_console() {
  static WindowsConsole instance;
  return instance;
}

}  // namespace torlesk
