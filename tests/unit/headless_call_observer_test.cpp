/*
 * Scripts a headless platform directly and checks its call observer: which calls it is told of,
 * and that what it scripts already counts for the call being observed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_platform.h"

namespace kiv::testing {
namespace {

using platform::Key;
using platform::ObservedCall;

TEST(HeadlessCallObserver, IsToldOfEveryPumpAndKeyQueryInTheirOrder) {
  platform::HeadlessPlatform platform;
  std::vector<ObservedCall> seen;
  platform.SetCallObserver([&](ObservedCall call) { seen.push_back(call); });
  platform.PumpEvents();
  platform.QueryKey(Key::Left);
  platform.QueryKey(Key::Z);
  // The pace adds no entry to the list.
  platform.Pace();
  platform.PumpEvents();
  EXPECT_EQ(seen, (std::vector{ObservedCall::PumpEvents, ObservedCall::QueryKey,
                               ObservedCall::QueryKey, ObservedCall::PumpEvents}));
}

TEST(HeadlessCallObserver, WhatItScriptsIsSeenByTheCallThatToldIt) {
  platform::HeadlessPlatform platform;
  platform.Pace();
  platform.SetCallObserver([&](ObservedCall call) {
    const std::uint64_t now = platform.Clock().Elapsed();
    // The hold covers one millisecond from now, enough for this query only if the observer runs
    // before the key is looked up.
    if (call == ObservedCall::QueryKey) platform.HoldKeys(now, now + 1, {Key::Z});
    if (call == ObservedCall::PumpEvents) platform.RequestCloseAt(now);
  });
  EXPECT_TRUE(platform.QueryKey(Key::Z));
  EXPECT_TRUE(platform.PumpEvents().close_requested);
  EXPECT_FALSE(platform.TimedOut());
}

}  // namespace
}  // namespace kiv::testing
