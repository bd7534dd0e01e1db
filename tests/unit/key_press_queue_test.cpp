#include "platform/key_press_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv::platform {
namespace {

// The answers of `count` queries of Z, as "1" for down and "0" for up, the key `held` or not.
std::string Answers(KeyPressQueue& presses, int count, bool held) {
  std::string answers;
  for (int i = 0; i < count; ++i) answers += presses.Take(Key::Z, held) ? '1' : '0';
  return answers;
}

TEST(KeyPressQueue, EachPressOfABurstReachesAQueryWithTheKeyUpBetween) {
  struct Case {
    const char* name;
    int presses;      // between two queries
    bool held_after;  // the last one still held
    const char* answers;
  };
  const Case cases[] = {
      {"nothing", 0, false, "0000000"},
      {"one tap", 1, false, "1000000"},
      {"one press, held", 1, true, "1111111"},
      {"three taps", 3, false, "1010100"},
      {"two taps and a third press held", 3, true, "1010111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyPressQueue presses;
    for (int i = 0; i < c.presses; ++i) presses.Press(Key::Z);
    EXPECT_EQ(Answers(presses, 7, c.held_after), c.answers);
    // Another key saw none of it.
    EXPECT_FALSE(presses.Take(Key::C, false));
  }
}

TEST(KeyPressQueue, AKeyLetGoAndPressedAgainBetweenTwoQueriesIsShownUpOnceInBetween) {
  KeyPressQueue presses;
  presses.Press(Key::Down);
  EXPECT_TRUE(presses.Take(Key::Down, true));
  EXPECT_TRUE(presses.Take(Key::Down, true));  // held
  presses.Press(Key::Down);                    // let go and pressed again, unseen
  EXPECT_FALSE(presses.Take(Key::Down, true));
  EXPECT_TRUE(presses.Take(Key::Down, true));
  EXPECT_FALSE(presses.Take(Key::Down, false));
}

// What the message window does at its page waits, the first already past its release wait:
// it polls until the key is down, and the next page waits until it is up first. Counts the
// pages turned within a budget of queries.
int PagesTurned(KeyPressQueue& presses, int pages) {
  int turned = 0;
  int queries = 0;
  while (turned < pages) {
    while (!presses.Take(Key::Z, false)) {
      if (++queries > 100) return turned;
    }
    ++turned;
    while (presses.Take(Key::Z, false)) {
      if (++queries > 100) return turned;
    }
  }
  return turned;
}

TEST(KeyPressQueue, ThreeTapsAtOnceTurnThreePagesWhileTheFirstPageIsPolled) {
  KeyPressQueue presses;
  EXPECT_FALSE(presses.Take(Key::Z, false));  // the first page's poll
  for (int i = 0; i < 3; ++i) presses.Press(Key::Z);
  EXPECT_EQ(PagesTurned(presses, 4), 3);
}

TEST(KeyPressQueue, HasNewsWhileAPressWaitsOrTheKeyShownDownWasLetGo) {
  KeyPressQueue presses;
  EXPECT_FALSE(presses.HasNews(Key::X, false));
  EXPECT_TRUE(presses.HasNews(Key::X, true));  // down, never shown
  presses.Press(Key::X);
  presses.Press(Key::X);
  EXPECT_TRUE(presses.HasNews(Key::X, false));
  EXPECT_TRUE(presses.Take(Key::X, false));
  EXPECT_TRUE(presses.HasNews(Key::X, false));  // the key up before the second press
  EXPECT_FALSE(presses.Take(Key::X, false));
  EXPECT_TRUE(presses.HasNews(Key::X, true));
  EXPECT_TRUE(presses.Take(Key::X, true));
  EXPECT_FALSE(presses.HasNews(Key::X, true));  // held, as shown
  EXPECT_TRUE(presses.HasNews(Key::X, false));  // let go
  EXPECT_FALSE(presses.HasNews(Key::Z, false));
}

}  // namespace
}  // namespace kiv::platform
