/*
 * Turns the collected figures into Markdown tables on standard output. print_report writes the
 * machine line and the table head, then the print functions add their rows through print_row, so
 * they must follow that head directly; the table by turn index comes last with a head of its own.
 * Medians and maxima come from stats.h, which throws on an empty list, so a measurement without
 * samples ends the report with an exception. read_in_process_csv is separate: it loads the
 * benchmark rows that the caller puts into the figures beforehand.
 */
#include "report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "stats.h"

namespace torlesk::bench {

namespace {

constexpr double kFirstPromptRatio = 1.2;
constexpr double kTurnMedianMarginMs = 2;
constexpr double kPeakMemoryRatio = 1.5;
constexpr int kTurnsPerRow = 5;

// printf's checks apply at every call: the pattern is a literal there.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
  // vsnprintf cuts a longer text to 255 characters and still ends it with a null, so a long cell
  // is shortened and never overruns the buffer.
  char text[256];
  std::va_list values;
  va_start(values, pattern);
  std::vsnprintf(text, sizeof text, pattern, values);
  va_end(values);
  return text;
}

void print_row(const std::string& target, const std::string& figure, const std::string& measured,
               const std::string& wanted, const char* met) {
  std::printf("| %s | %s | %s | %s | %s |\n", target.c_str(), figure.c_str(), measured.c_str(),
              wanted.c_str(), met);
}

const char* verdict(bool met) {
  return met ? "yes" : "**no**";
}

std::string cpu_model() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    // The value starts two characters after the first colon, past the colon and its space. Only
    // the first processor's entry is used.
    if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

void print_first_prompt(const FirstPromptFigures& first) {
  // The limit itself still passes: 2.2 ms against 2.0 ms gives 1.10 and "yes", 2.6 ms gives 1.30
  // and "**no**".
  double ratio = first.game_ms / first.baseline_ms;
  print_row("2", format("time to the first prompt, medians of %d runs each", first.runs),
            format("%.3f ms vs %.3f ms: %.2f times", first.game_ms, first.baseline_ms, ratio),
            format("at most %.1f times; curses peer: 1.3 times", kFirstPromptRatio),
            verdict(ratio <= kFirstPromptRatio));
}

// The cells off the diagonal that the computer has not shot before turn
// `turn`: it may shoot the diagonal on every third turn and mostly does then,
// a row drawn in the millisecond of its column being equal to it, until all
// nine are shot.
int cells_off_the_diagonal_unshot(int turn) {
  // 72 is the 81 cells less the nine of the diagonal, and min(9, turn / 3) estimates how many
  // earlier shots fell on the diagonal and so took none of the 72. At turn 12 that is 72 - 12 + 4
  // = 64, at turn 60 it is 72 - 60 + 9 = 21. The lower bound of 1 keeps the division in
  // print_turns from dividing by zero, as it would at 81.
  return std::max(1, 72 - turn + std::min(9, turn / 3));
}

std::vector<double> turn_times(const std::vector<TurnSample>& turns) {
  std::vector<double> times;
  times.reserve(turns.size());
  for (const TurnSample& sample : turns) times.push_back(sample.ms);
  return times;
}

void print_turns(const TurnFigures& turns) {
  std::vector<double> times = turn_times(turns.game_turns);
  double game = median_of(times);
  double baseline = median_of(turns.baseline_replies_ms);
  print_row("3",
            format("computer's turn, median of %zu turns in %d games", times.size(), turns.games),
            format("%.3f ms vs %.3f ms: %+.3f ms", game, baseline, game - baseline),
            format("at most %+.0f ms", kTurnMedianMarginMs),
            verdict(game - baseline <= kTurnMedianMarginMs));
  // There is an element to dereference: with no turns, median_of has already thrown above. Among
  // equally slow turns the first is taken, and its index decides the expected time in the row.
  const TurnSample& slowest =
      *std::max_element(turns.game_turns.begin(), turns.game_turns.end(),
                        [](const TurnSample& a, const TurnSample& b) { return a.ms < b.ms; });
  int unshot = cells_off_the_diagonal_unshot(slowest.turn);
  print_row("3", "computer's turn, slowest",
            format("%.1f ms, at turn index %d", slowest.ms, slowest.turn),
            format("about 72/k ms on average with k cells off the diagonal unshot: %.0f ms at "
                   "that turn (k = %d), with a long tail",
                   72.0 / unshot, unshot),
            "-");
}

void print_memory(const TurnFigures& turns) {
  long game = maximum_of(turns.game_peak_kib);
  long baseline = maximum_of(turns.baseline_peak_kib);
  // Both are whole KiB, so without the casts 3000 / 2000 would give 1 instead of 1.5 and hide a
  // missed target.
  double ratio = static_cast<double>(game) / static_cast<double>(baseline);
  print_row("5", format("peak resident memory, largest of %d whole games", turns.games),
            format("%ld KiB vs %ld KiB: %.2f times", game, baseline, ratio),
            format("at most %.1f times; curses peer: 2 times", kPeakMemoryRatio),
            verdict(ratio <= kPeakMemoryRatio));
}

void print_in_process(const std::vector<InProcessFigure>& figures) {
  for (const InProcessFigure& figure : figures) {
    print_row("-", "in process: " + figure.name,
              format("%.1f %s of processor time", figure.cpu_time, figure.unit.c_str()), "-", "-");
  }
}

struct TurnRow {
  std::vector<double> all;
  std::vector<double> diagonal_barred;
  std::vector<double> diagonal_allowed;
};

std::string median_or_dash(const std::vector<double>& times) {
  // Unlike the whole row, one of its two diagonal columns can be empty, and median_of would throw
  // for it.
  return times.empty() ? "-" : format("%.3f", median_of(times));
}

// The diagonal may be shot on every third turn only; on the others a row
// drawn in the millisecond of the column equals it and must be drawn again.
void print_turn_table(const std::vector<TurnSample>& turns) {
  std::map<int, TurnRow> rows;
  for (const TurnSample& sample : turns) {
    // Integer division groups the turns by five: turn 7 goes to row 1, printed as 5-9. By its
    // remainder, 7 % 3 = 1, it counts as barred, while turn 8 counts as allowed.
    TurnRow& row = rows[sample.turn / kTurnsPerRow];
    row.all.push_back(sample.ms);
    (sample.turn % 3 == 2 ? row.diagonal_allowed : row.diagonal_barred).push_back(sample.ms);
  }
  std::printf(
      "\n| turn index | turns | median ms | median ms, diagonal barred | median ms, diagonal "
      "allowed | slowest ms |\n|---|---|---|---|---|---|\n");
  // The map yields the rows in ascending turn order. A row exists only once a sample has been put
  // into it, so median_of and maximum_of have values here.
  for (const auto& [index, row] : rows) {
    std::printf("| %d-%d | %zu | %.3f | %s | %s | %.3f |\n", index * kTurnsPerRow,
                index * kTurnsPerRow + kTurnsPerRow - 1, row.all.size(), median_of(row.all),
                median_or_dash(row.diagonal_barred).c_str(),
                median_or_dash(row.diagonal_allowed).c_str(), maximum_of(row.all));
  }
}

// A CSV field, without the quotes Google Benchmark puts around names.
std::string unquoted(const std::string& field) {
  // The length check leaves a lone quote as it is, since it has no closing partner to remove.
  if (field.size() >= 2 && field.front() == '"') return field.substr(1, field.size() - 2);
  return field;
}

std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream row(line);
  // Splitting knows nothing of quotes, so a benchmark's name must not contain a comma.
  for (std::string field; std::getline(row, field, ',');) fields.push_back(unquoted(field));
  return fields;
}

}  // namespace

std::vector<InProcessFigure> read_in_process_csv(const std::string& path) {
  std::ifstream csv(path);
  if (!csv) throw std::runtime_error("cannot read " + path);
  std::vector<InProcessFigure> figures;
  bool in_rows = false;
  for (std::string line; std::getline(csv, line);) {
    // Lines ahead of the column heads are skipped. After them each line must be a full row; even
    // an empty one throws.
    if (line.starts_with("name,")) {
      in_rows = true;
    } else if (in_rows) {
      std::vector<std::string> fields = csv_fields(line);
      if (fields.size() < 5)
        throw std::runtime_error(
            std::string("unreadable line in ").append(path).append(": ").append(line));
      // The columns are name, iterations, real time, processor time and unit: from
      // "BM_X/30",1000,12.5,12.3,us this keeps BM_X/30, 12.3 and us.
      figures.push_back({fields[0], std::stod(fields[3]), fields[4]});
    }
  }
  return figures;
}

void print_report(const Figures& figures) {
  std::printf("Measured on %ld processors, %s.\n\n", sysconf(_SC_NPROCESSORS_ONLN),
              cpu_model().c_str());
  std::printf("| target | figure | measured | wanted | met |\n|---|---|---|---|---|\n");
  print_first_prompt(figures.first_prompt);
  print_turns(figures.turns);
  print_memory(figures.turns);
  print_in_process(figures.in_process);
  print_turn_table(figures.turns.game_turns);
}

}  // namespace torlesk::bench
