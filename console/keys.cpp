/*
 * Turns the one or two codes of a key press into a single key number: a prefix of 0xE0 or 0 picks
 * a table, and the code read after it is looked up there. The raw codes also go into the shared
 * game state.
 */
#include "console/keys.h"

#include <cstddef>

#include "console/console.h"
#include "game/state.h"

namespace torlesk {

namespace {

struct SecondCode {
  int code;
  int key;
};

constexpr SecondCode kAfterE0[] = {
    {72, UP},     {80, DOWN},     {77, RIGHT}, {75, LEFT}, {133, F11},   {134, F12},
    {73, PAGEUP}, {81, PAGEDOWN}, {71, HOME},  {79, END},  {82, INSERT}, {83, DEL},
};

// Code 72 is UP (301) after 0xE0 but UP_NUM (317) here, so the two tables cannot be merged.
constexpr SecondCode kAfterZero[] = {
    {59, F1},           {60, F2},       {61, F3},        {62, F4},         {63, F5},
    {64, F6},           {65, F7},       {66, F8},        {67, F9},         {68, F10},
    {72, UP_NUM},       {80, DOWN_NUM}, {77, RIGHT_NUM}, {75, LEFT_NUM},   {73, PAGEUP_NUM},
    {81, PAGEDOWN_NUM}, {71, HOME_NUM}, {79, END_NUM},   {82, INSERT_NUM}, {83, DELETE_NUM},
};

template <std::size_t N>
int key_after_prefix(const SecondCode (&table)[N], int second) {
  for (const SecondCode& entry : table) {
    if (entry.code == second) return entry.key;
  }
  return second;
}

static_assert(ENTER == ENTER_CODE, "Enter reads as the key code it is");

}  // namespace

int getarroworf() {
  int first = read_key();
  // The cast stores 0xE0 (224) as -32, so the prefix tests below need the uncast int.
  state.FIRSTNUMBERARROWORF = static_cast<signed char>(first);
  if (first == 0xE0) return key_after_prefix(kAfterE0, read_key());
  if (first == 0) {
    int second = read_key();
    state.SECONDNUMBERARROWORF = static_cast<signed char>(second);
    return key_after_prefix(kAfterZero, second);
  }
  // The single codes, BACKSPACE to ESC, equal their keys: every code read
  // alone comes back as the signed character it is.
  return static_cast<signed char>(first);
}

}  // namespace torlesk
