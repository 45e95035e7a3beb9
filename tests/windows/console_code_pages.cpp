// Prints the console's code pages, so that a script can see what a program
// run before it in the same console left behind.
#include <windows.h>

#include <cstdio>

int main() {
  // No blanks: Wine draws them on a terminal as cursor moves.
  std::printf("console-code-pages:input=%u,output=%u\n", GetConsoleCP(), GetConsoleOutputCP());
  return 0;
}
