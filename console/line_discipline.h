// A terminal's canonical mode, for a console with no kernel to keep it: the
// line being typed, edited and echoed as a POSIX terminal does under a
// terminal emulator's settings (`stty sane` with IUTF8), and the lines it
// hands over to the reads. While raw, as for a key read, every byte goes
// through at once, unechoed; Ctrl-C interrupts in both modes.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace torlesk {

class LineDiscipline {
 public:
  // Takes in what the keyboard sent; returns the echo, to be written out.
  // Nothing after a Ctrl-C counts, nor anything after the end of input.
  std::string receive(std::string_view bytes);

  // True when a take would not wait: a line is there, or bytes while raw,
  // or the end of input.
  bool readable() const { return !handed_.empty() || ended_; }

  // Appends the next line (while raw, every byte there is); false, with
  // nothing appended, at the end of input.
  bool take(std::string& into);

  // Raw, the line being typed is handed over as it is, as a terminal's is
  // when its canonical mode goes off; what the keys left unread becomes one
  // line when it comes back on.
  void set_raw(bool raw);

  // Once Ctrl-C was typed: the run ends.
  bool interrupted() const { return interrupted_; }

  // Output as a terminal writes it: "\n" as "\r\n". The column it leaves
  // the cursor in tells how far erasing a Tab goes back.
  std::string process_output(std::string_view bytes);

 private:
  void edit(char c, std::string& echo);
  void add(char c, std::string& echo);
  void end_line(std::string& echo);
  void erase_character(std::string& echo);
  void erase_word(std::string& echo);
  void reprint(std::string& echo);
  void interrupt(std::string& echo);
  void hand_over(std::string bytes);

  std::string line_;                // typed, not yet handed over
  std::deque<std::string> handed_;  // handed over, not yet taken
  int line_column_ = 0;             // where the echo of line_ starts
  int column_ = 0;                  // where output and echo left the cursor
  bool raw_ = false;
  bool raw_bytes_open_ = false;  // the last of handed_ takes the raw bytes to come
  bool literal_next_ = false;    // after Ctrl-V
  bool ended_ = false;
  bool interrupted_ = false;
};

}  // namespace torlesk
