// Prints the console's code pages and title, so that a script can see what
// a program run before it in the same console left behind. With a title and
// a program, it plays the player's shell: sets that title, runs the program,
// outlives the Ctrl+C that ends it, and prints what it left behind.
#include <windows.h>

#include <cstdio>

namespace {

BOOL WINAPI outlive_ctrl_c(DWORD /*event*/) {
  return TRUE;
}

void run(const char* title, char* program) {
  SetConsoleTitleA(title);
  SetConsoleCtrlHandler(outlive_ctrl_c, TRUE);  // a handler, unlike an ignore, is not inherited
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, program, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::printf("console-run-failed:%lu\n", GetLastError());
    return;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) run(argv[1], argv[2]);
  char title[1024] = "";
  GetConsoleTitleA(title, sizeof title);
  // No blanks: Wine draws them on a terminal as cursor moves.
  for (char* c = title; *c != '\0'; ++c) {
    if (*c == ' ') *c = '_';
  }
  // From column 0, or Wine wraps the line after what the program left on it.
  std::printf("\nconsole-code-pages:input=%u,output=%u\n", GetConsoleCP(), GetConsoleOutputCP());
  std::printf("console-title:%s.\n", title);
  return 0;
}
