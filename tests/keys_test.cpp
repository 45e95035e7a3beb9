/*
 * Feeds raw key codes to the scripted screen and checks what getarroworf() makes of them. One test
 * covers the number returned for each code or pair, the other the two state fields that keep the
 * codes between calls.
 */
#include "console/keys.h"

#include <vector>

#include "game_fixture.h"

namespace torlesk {
namespace {

using GetArrowOrF = GameTest;

struct KeyCase {
  std::vector<int> codes;
  int key;
};

TEST_F(GetArrowOrF, TurnsEveryKeyIntoItsCode) {
  // A pair without a number of its own returns its second code: 0 then 59 gives 305, but 0xE0 then
  // 59 gives 59. Single bytes come back signed, so 0x85 is 133 - 256 = -123.
  const std::vector<KeyCase> cases = {
      {{0xE0, 72}, 301}, {{0xE0, 80}, 302}, {{0xE0, 75}, 303},  {{0xE0, 77}, 304},
      {{0, 59}, 305},    {{0, 60}, 306},    {{0, 61}, 307},     {{0, 62}, 308},
      {{0, 63}, 309},    {{0, 64}, 310},    {{0, 65}, 311},     {{0, 66}, 312},
      {{0, 67}, 313},    {{0, 68}, 314},    {{0xE0, 133}, 315}, {{0xE0, 134}, 316},
      {{0, 72}, 317},    {{0, 80}, 318},    {{0, 75}, 319},     {{0, 77}, 320},
      {{0xE0, 73}, 321}, {{0xE0, 81}, 322}, {{0xE0, 71}, 323},  {{0xE0, 79}, 324},
      {{0xE0, 82}, 325}, {{0xE0, 83}, 326}, {{0, 73}, 327},     {{0, 81}, 328},
      {{0, 71}, 329},    {{0, 79}, 330},    {{0, 82}, 331},     {{0, 83}, 332},
      {{8}, 8},          {{13}, 13},        {{10}, 10},         {{7}, 7},
      {{9}, 9},          {{27}, 27},        {{'a'}, 97},        {{0x85}, -123},
      {{0xFF}, -1},      {{0, 94}, 94},     {{0xE0, 141}, 141}, {{0xE0, 59}, 59},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "codes " << c.codes[0] << (c.codes.size() > 1 ? " + " : "")
                                    << (c.codes.size() > 1 ? c.codes[1] : 0));
    for (int code : c.codes) screen.press({code});
    EXPECT_EQ(getarroworf(), c.key);
  }
  EXPECT_FALSE(screen.input_ended());
}

TEST_F(GetArrowOrF, KeepsTheCodesOfTheLastKey) {
  screen.press({0, 72, 0xE0, 80, 'x'});
  getarroworf();
  EXPECT_EQ(state.FIRSTNUMBERARROWORF, 0);
  EXPECT_EQ(state.SECONDNUMBERARROWORF, 72);
  getarroworf();
  // 0xE0 is kept signed, 224 - 256 = -32. The 80 after it is not stored, so the 72 of the earlier
  // key stays.
  EXPECT_EQ(state.FIRSTNUMBERARROWORF, -32);
  EXPECT_EQ(state.SECONDNUMBERARROWORF, 72);
  getarroworf();
  EXPECT_EQ(state.FIRSTNUMBERARROWORF, 'x');
  EXPECT_EQ(state.SECONDNUMBERARROWORF, 72);
}

}  // namespace
}  // namespace torlesk
