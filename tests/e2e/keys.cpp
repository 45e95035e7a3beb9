/*
 * Turns the codes a single-key read returns back into the bytes a terminal sends, one string per
 * key press. The codes are walked in order: a prefix takes the next code with it and the pair is
 * looked up in kPrefixedKeys, while other codes go out as one byte. At the first code without a
 * key the walk fails, leaving in presses the ones found so far.
 */
#include "keys.h"

#include <algorithm>
#include <utility>

namespace torlesk::e2e {

namespace {

bool is_prefix(int code) {
  return code == kCursorPrefix || code == kFunctionPrefix;
}

// A prefix with nothing after it: any key of that prefix gives it first.
std::string_view any_key_of(int prefix) {
  return prefix == kCursorPrefix ? kUp : kF1;
}

}  // namespace

testing::AssertionResult key_presses_for(std::span<const int> codes,
                                         std::vector<std::string>& presses) {
  presses.clear();
  for (std::size_t k = 0; k < codes.size(); ++k) {
    int code = codes[k];
    // Tested before the pair, which reads one code further: with 224 as the last code there is no
    // second one to read.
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
