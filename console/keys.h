// Key codes as getarroworf returns them: the keys without a character of
// their own from 301 up, every other key as its own code.
#pragma once

namespace torlesk {

inline constexpr int UP = 301;
inline constexpr int DOWN = 302;
inline constexpr int LEFT = 303;
inline constexpr int RIGHT = 304;
inline constexpr int F1 = 305;
inline constexpr int F2 = 306;
inline constexpr int F3 = 307;
inline constexpr int F4 = 308;
inline constexpr int F5 = 309;
inline constexpr int F6 = 310;
inline constexpr int F7 = 311;
inline constexpr int F8 = 312;
inline constexpr int F9 = 313;
inline constexpr int F10 = 314;
inline constexpr int F11 = 315;
inline constexpr int F12 = 316;
inline constexpr int UP_NUM = 317;
inline constexpr int DOWN_NUM = 318;
inline constexpr int LEFT_NUM = 319;
inline constexpr int RIGHT_NUM = 320;
inline constexpr int PAGEUP = 321;
inline constexpr int PAGEDOWN = 322;
inline constexpr int HOME = 323;
inline constexpr int END = 324;
inline constexpr int INSERT = 325;
inline constexpr int DEL = 326;
inline constexpr int PAGEUP_NUM = 327;
inline constexpr int PAGEDOWN_NUM = 328;
inline constexpr int HOME_NUM = 329;
inline constexpr int END_NUM = 330;
inline constexpr int INSERT_NUM = 331;
inline constexpr int DELETE_NUM = 332;
inline constexpr int BACKSPACE = 8;
inline constexpr int ENTER = 13;
inline constexpr int CTRL_ENTER = 10;
inline constexpr int CTRL_G = 7;
inline constexpr int TAB = 9;
inline constexpr int ESC = 27;

// Reads one key press without echo and returns its key code: a constant above
// for a key that comes as a prefix (0 or 0xE0) and a second code, any other
// code as the signed character it is. A second code after a prefix that no
// key above has comes back as itself, 0 to 255 (0 then 94 gives 94). Keeps the first code in
// FIRSTNUMBERARROWORF and a second after 0 in SECONDNUMBERARROWORF. At the end
// of input it returns END_OF_INPUT: a caller that reads until a key must ask.
int getarroworf();

}  // namespace torlesk
