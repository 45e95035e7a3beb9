/* Preloaded into the game by the pty driver: logs every write, read, poll and
   sleep, one line each ("write 1 2345 0": call, descriptor, bytes or
   milliseconds, heap allocations since the previous line), to the file named
   by TORLESK_BENCH_SYSCALL_LOG. The log goes out through the raw system call,
   so that logging never logs itself. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);

static int log_fd = -1;
static unsigned long allocations;

__attribute__((constructor)) static void open_log(void) {
  const char* path = getenv("TORLESK_BENCH_SYSCALL_LOG");
  if (path != NULL) log_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

static char* append_number(char* at, unsigned long n) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = (char)('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

/* A descriptor of -1 stands for none, as for a sleep. */
static void log_call(const char* name, int fd, unsigned long amount) {
  char line[96];
  char* at = line;
  if (log_fd < 0) return;
  while (*name != '\0') *at++ = *name++;
  *at++ = ' ';
  if (fd < 0) {
    *at++ = '-';
  } else {
    at = append_number(at, (unsigned long)fd);
  }
  *at++ = ' ';
  at = append_number(at, amount);
  *at++ = ' ';
  at = append_number(at, allocations);
  *at++ = '\n';
  allocations = 0;
  syscall(SYS_write, log_fd, line, (size_t)(at - line));
}

/* ISO C has no cast from an object pointer to a function pointer. */
static void find_real(void* function_pointer, const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  memcpy(function_pointer, &found, sizeof found);
}

static unsigned long milliseconds_of(const struct timespec* span) {
  return (unsigned long)span->tv_sec * 1000 + (unsigned long)span->tv_nsec / 1000000;
}

ssize_t write(int fd, const void* bytes, size_t count) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (real_write == NULL) find_real(&real_write, "write");
  log_call("write", fd, count);
  return real_write(fd, bytes, count);
}

ssize_t read(int fd, void* bytes, size_t count) {
  static ssize_t (*real_read)(int, void*, size_t);
  if (real_read == NULL) find_real(&real_read, "read");
  log_call("read", fd, count);
  return real_read(fd, bytes, count);
}

int poll(struct pollfd* watched, nfds_t count, int timeout_ms) {
  static int (*real_poll)(struct pollfd*, nfds_t, int);
  if (real_poll == NULL) find_real(&real_poll, "poll");
  log_call("poll", count > 0 ? watched[0].fd : -1, timeout_ms < 0 ? 0 : (unsigned long)timeout_ms);
  return real_poll(watched, count, timeout_ms);
}

/* The game waits with pselect, which macOS's terminals need: logged as the
   poll of the one descriptor it watches. */
int pselect(int count, fd_set* readable, fd_set* writable, fd_set* failed,
            const struct timespec* timeout, const sigset_t* mask) {
  static int (*real_pselect)(int, fd_set*, fd_set*, fd_set*, const struct timespec*,
                             const sigset_t*);
  if (real_pselect == NULL) find_real(&real_pselect, "pselect");
  int fd = 0;
  while (fd < count && !(readable != NULL && FD_ISSET(fd, readable)) &&
         !(writable != NULL && FD_ISSET(fd, writable))) {
    ++fd;
  }
  log_call("poll", fd < count ? fd : -1, timeout == NULL ? 0 : milliseconds_of(timeout));
  return real_pselect(count, readable, writable, failed, timeout, mask);
}

int nanosleep(const struct timespec* wanted, struct timespec* left) {
  static int (*real_nanosleep)(const struct timespec*, struct timespec*);
  if (real_nanosleep == NULL) find_real(&real_nanosleep, "nanosleep");
  log_call("sleep", -1, milliseconds_of(wanted));
  return real_nanosleep(wanted, left);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* wanted,
                    struct timespec* left) {
  static int (*real_clock_nanosleep)(clockid_t, int, const struct timespec*, struct timespec*);
  if (real_clock_nanosleep == NULL) find_real(&real_clock_nanosleep, "clock_nanosleep");
  log_call("sleep", -1, milliseconds_of(wanted));
  return real_clock_nanosleep(clock, flags, wanted, left);
}

void* malloc(size_t size) {
  ++allocations;
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  ++allocations;
  return __libc_realloc(block, size);
}
