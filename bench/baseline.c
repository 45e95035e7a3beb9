/* The least a program can do for the same screens: its first argument in one
   write, then, for each line read, its second argument in one write, until
   standard input ends. What the game's start-up and turns are held against. */
#include <string.h>
#include <unistd.h>

static int write_all(const char* text) {
  size_t left = strlen(text);
  while (left > 0) {
    ssize_t written = write(STDOUT_FILENO, text, left);
    if (written <= 0) return -1;
    text += written;
    left -= (size_t)written;
  }
  return 0;
}

int main(int argc, char** argv) {
  char line[4096];
  if (argc < 2 || write_all(argv[1]) != 0) return 1;
  while (read(STDIN_FILENO, line, sizeof line) > 0) {
    if (argc > 2 && write_all(argv[2]) != 0) return 1;
  }
  return 0;
}
