/*
 * Runs short hand-written logs through parse_calls and WaitCounter and checks the tallies. The
 * table gives each log a fresh counter; the second test feeds one counter twice, because the mark
 * has to fall between two batches. The last test checks the parser alone.
 */
#include "syscall_log.h"

#include <gtest/gtest.h>

namespace torlesk::bench {
namespace {

struct Expected {
  WaitKind kind;
  int waits;
  int writes;
  int most_writes;
  long most_allocations;
};

struct Case {
  const char* log;
  Expected expected;
  int writes_after_last_wait;
};

// The kind given to add() is kShotPrompt throughout.
TEST(WaitCounter, TalliesWhatComesBeforeEachWait) {
  // In the third log both calls on descriptor 0 are waits: the poll closes with 2 + 1 = 3
  // allocations and the read with none, so the most is 3. In the fourth only the first sleep has
  // the write before it. In the fifth, descriptors 2 and 5 count neither as writes nor as waits.
  const Case cases[] = {
      {"write 1 2100 0\nread 0 65536 0\n", {WaitKind::kShotPrompt, 1, 1, 1, 0}, 0},
      {"write 1 10 0\nwrite 1 20 0\nread 0 65536 0\n", {WaitKind::kShotPrompt, 1, 2, 2, 0}, 0},
      {"write 1 10 2\npoll 0 50 1\nread 0 65536 0\n", {WaitKind::kShotPrompt, 2, 1, 1, 3}, 0},
      {"write 1 10 0\nsleep - 500 0\nsleep - 20 4\nread 0 1 0\n",
       {WaitKind::kPause, 2, 1, 1, 4},
       0},
      {"write 2 10 0\nread 5 10 0\nread 0 1 0\n", {WaitKind::kShotPrompt, 1, 0, 0, 0}, 0},
      {"read 0 1 0\nwrite 1 1 0\nwrite 1 8 0\n", {WaitKind::kShotPrompt, 1, 0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    WaitCounter counter;
    counter.add(parse_calls(c.log), WaitKind::kShotPrompt);
    const WaitTally& tally = counter.tally(c.expected.kind);
    EXPECT_EQ(tally.waits, c.expected.waits);
    EXPECT_EQ(tally.writes, c.expected.writes);
    EXPECT_EQ(tally.most_writes, c.expected.most_writes);
    EXPECT_EQ(tally.most_allocations, c.expected.most_allocations);
    EXPECT_EQ(counter.writes_after_last_wait(), c.writes_after_last_wait);
  }
}

TEST(WaitCounter, CountsAllocationsUnderWayOnlyOnceMarked) {
  WaitCounter counter;
  counter.add(parse_calls("write 1 10 7\nread 0 1 0\n"), WaitKind::kShipPrompt);
  counter.mark_under_way();
  counter.add(parse_calls("write 1 10 2\nread 0 1 1\n"), WaitKind::kShotPrompt);
  // The 7 came before the mark; after it, the write's 2 and the read's own 1 add up to 3.
  EXPECT_EQ(counter.most_allocations_under_way(), 3);
  EXPECT_EQ(counter.tally(WaitKind::kShipPrompt).most_allocations, 7);
}

TEST(ParseCalls, LeavesAnUnfinishedLineOut) {
  std::vector<LoggedCall> calls = parse_calls("write 1 12 3\nsleep - 40 0\nread 0 6");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "write");
  EXPECT_EQ(calls[0].fd, 1);
  EXPECT_EQ(calls[0].amount, 12);
  EXPECT_EQ(calls[0].allocations, 3);
  EXPECT_EQ(calls[1].name, "sleep");
  EXPECT_EQ(calls[1].fd, -1);
  EXPECT_EQ(calls[1].amount, 40);
}

}  // namespace
}  // namespace torlesk::bench
