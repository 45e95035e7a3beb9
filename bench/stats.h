/*
 * Summarises a list of samples as its median or its maximum; an empty list throws.
 */
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace torlesk::bench {

template <typename T>
T median_of(std::vector<T> values) {
  if (values.empty()) throw std::runtime_error("a median of nothing");
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  // An even count has two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2.
  return (values[middle - 1] + values[middle]) / 2;
}

template <typename T>
T maximum_of(const std::vector<T>& values) {
  if (values.empty()) throw std::runtime_error("a maximum of nothing");
  return *std::max_element(values.begin(), values.end());
}

}  // namespace torlesk::bench
