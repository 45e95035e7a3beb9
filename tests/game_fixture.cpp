#include "game_fixture.h"

namespace torlesk {

namespace {

const char* box_character(unsigned char c) {
  switch (c) {
    case 0xC9:
      return "╔";
    case 0xCB:
      return "╦";
    case 0xBB:
      return "╗";
    case 0xCC:
      return "╠";
    case 0xCE:
      return "╬";
    case 0xB9:
      return "╣";
    case 0xC8:
      return "╚";
    case 0xCA:
      return "╩";
    case 0xBC:
      return "╝";
    case 0xCD:
      return "═";
    case 0xBA:
      return "║";
    case 0xA6:
      return "ª";
    default:
      return nullptr;
  }
}

}  // namespace

std::string GameTest::shown_row(int y) const {
  std::string shown;
  for (char c : screen.row(y)) {
    const char* box = box_character(static_cast<unsigned char>(c));
    if (box != nullptr) {
      shown += box;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string GameTest::shown_rows(int first, int last) const {
  std::string text;
  for (int y = first; y <= last; ++y) text += shown_row(y) + "\n";
  return text;
}

std::string lines(std::initializer_list<const char*> words) {
  std::string text;
  for (const char* word : words) text += std::string(word) + "\n";
  return text;
}

}  // namespace torlesk
