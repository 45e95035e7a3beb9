// Turns the bytes a terminal sends for one key press into the codes the
// Windows console's _getch would give for it. Pure: no reading, no clock.
#pragma once

#include <cstddef>
#include <string_view>

namespace torlesk {

// How long to wait for the rest of a sequence before a lone Escape is taken
// as the Escape key.
inline constexpr int kEscapeTimeoutMs = 50;

struct DecodedKey {
  enum class Status {
    kKey,       // codes[0..count) are the key's codes; `consumed` bytes are used
    kNeedMore,  // the bytes may be the start of a longer sequence: read more
    kIgnored,   // an unknown sequence, `consumed` bytes long, consumed whole
  };
  Status status = Status::kNeedMore;
  std::size_t consumed = 0;
  int codes[2] = {0, 0};
  int count = 0;
};

// `bytes` holds what was read since the key press began; `ms_since_last_byte`
// is how long ago its last byte came. Once that reaches kEscapeTimeoutMs no
// more bytes belong to this key, and the decoder never answers kNeedMore.
DecodedKey decode_key(std::string_view bytes, int ms_since_last_byte);

}  // namespace torlesk
