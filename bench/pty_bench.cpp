// Runs the real game in pseudo-terminals against a minimal C program and
// prints every figure beside its target. Options: --runs N (first prompt),
// --games N (whole games), --in-process FILE (Google Benchmark's CSV
// output, to list in the same table).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "report.h"

namespace {

struct Options {
  int runs = 25;
  int games = 20;
  std::string in_process_csv;
};

Options parse_options(int argc, char** argv) {
  Options options;
  for (int k = 1; k + 1 < argc; k += 2) {
    std::string name = argv[k];
    std::string value = argv[k + 1];
    if (name == "--runs") {
      options.runs = std::stoi(value);
    } else if (name == "--games") {
      options.games = std::stoi(value);
    } else if (name == "--in-process") {
      options.in_process_csv = value;
    } else {
      throw std::invalid_argument("unknown option " + name);
    }
  }
  return options;
}

void progress(const char* step) {
  std::fprintf(stderr, "torlesk_pty_bench: %s\n", step);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace torlesk::bench;
  try {
    Options options = parse_options(argc, argv);
    Figures figures;
    progress("time to the first prompt");
    figures.first_prompt = measure_first_prompt(options.runs);
    progress("the computer's turns and peak memory over whole games");
    figures.turns = measure_turns(figures.first_prompt.screen, options.games);
    if (!options.in_process_csv.empty()) {
      figures.in_process = read_in_process_csv(options.in_process_csv);
    }
    print_report(figures);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "torlesk_pty_bench: %s\n", error.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
