#include "keys.h"

#include <algorithm>
#include <utility>

namespace torlesk::e2e {

namespace {

constexpr int kCursorPrefix = 224;
constexpr int kFunctionPrefix = 0;

struct PrefixedKey {
  int prefix;
  int code;
  std::string_view bytes;
};

constexpr PrefixedKey kPrefixedKeys[] = {
    {kCursorPrefix, 72, kUp},
    {kCursorPrefix, 80, kDown},
    {kCursorPrefix, 77, kRight},
    {kCursorPrefix, 75, kLeft},
    {kCursorPrefix, 71, kHome},
    {kCursorPrefix, 79, "\x1b[F"},
    {kCursorPrefix, 73, "\x1b[5~"},
    {kCursorPrefix, 81, "\x1b[6~"},
    {kCursorPrefix, 82, "\x1b[2~"},
    {kCursorPrefix, 83, "\x1b[3~"},
    {kCursorPrefix, 133, "\x1b[23~"},
    {kCursorPrefix, 134, kF12},
    {kFunctionPrefix, 59, kF1},
    {kFunctionPrefix, 60, "\x1bOQ"},
    {kFunctionPrefix, 61, "\x1bOR"},
    {kFunctionPrefix, 62, "\x1bOS"},
    {kFunctionPrefix, 63, "\x1b[15~"},
    {kFunctionPrefix, 64, "\x1b[17~"},
    {kFunctionPrefix, 65, "\x1b[18~"},
    {kFunctionPrefix, 66, "\x1b[19~"},
    {kFunctionPrefix, 67, "\x1b[20~"},
    {kFunctionPrefix, 68, "\x1b[21~"},
    // The numeric keypad with num lock off, in application mode.
    {kFunctionPrefix, 72, "\x1bOx"},
    {kFunctionPrefix, 80, "\x1bOr"},
    {kFunctionPrefix, 77, "\x1bOv"},
    {kFunctionPrefix, 75, "\x1bOt"},
    {kFunctionPrefix, 71, "\x1bOw"},
    {kFunctionPrefix, 79, "\x1bOq"},
    {kFunctionPrefix, 73, "\x1bOy"},
    {kFunctionPrefix, 81, "\x1bOs"},
    {kFunctionPrefix, 82, "\x1bOp"},
    {kFunctionPrefix, 83, "\x1bOn"},
};

// Taken by the terminal itself in raw mode, which keeps signals and flow
// control: Ctrl+C, Ctrl+Q, Ctrl+S, Ctrl+Z and Ctrl+\.
constexpr int kTakenByTheTerminal[] = {3, 17, 19, 26, 28};

bool is_prefix(int code) {
  return code == kCursorPrefix || code == kFunctionPrefix;
}

// A prefix with nothing after it: any key of that prefix gives it first.
std::string_view any_key_of(int prefix) {
  return prefix == kCursorPrefix ? kUp : kF1;
}

bool sent_as_itself(int code) {
  return code >= 1 && code <= 126 &&
         std::ranges::find(kTakenByTheTerminal, code) == std::ranges::end(kTakenByTheTerminal);
}

}  // namespace

testing::AssertionResult key_presses_for(std::span<const int> codes,
                                         std::vector<std::string>& presses) {
  presses.clear();
  for (std::size_t k = 0; k < codes.size(); ++k) {
    int code = codes[k];
    if (is_prefix(code) && k + 1 == codes.size()) {
      presses.emplace_back(any_key_of(code));
    } else if (is_prefix(code)) {
      int second = codes[++k];
      const auto* key = std::ranges::find_if(kPrefixedKeys, [&](const PrefixedKey& candidate) {
        return candidate.prefix == code && candidate.code == second;
      });
      if (key == std::ranges::end(kPrefixedKeys)) {
        return testing::AssertionFailure() << "no key gives the codes " << code << ", " << second;
      }
      presses.emplace_back(key->bytes);
    } else if (sent_as_itself(code)) {
      presses.emplace_back(1, static_cast<char>(code));
    } else {
      return testing::AssertionFailure() << "no key press sends the code " << code;
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace torlesk::e2e
