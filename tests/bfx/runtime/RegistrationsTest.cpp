// The middleware's self-registering statics reach a program that links the runtime as an
// ordinary archive and names none of them: every debug setting and call timer is listed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bfx/runtime/debug/Setting.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace {

constexpr size_t kSettingCount = 38;
constexpr int32_t kTimerCount = 12;

TEST(RegistrationsTest, EveryDebugSettingIsRegistered) {
  std::set<std::string> names;
  std::string newest;
  std::string oldest;
  for (const bfx::Setting* s = bfx::Setting::GetFirst(); s != nullptr; s = s->GetNext()) {
    if (newest.empty()) newest = s->GetName();
    oldest = s->GetName();
    names.insert(s->GetName());
  }
  EXPECT_EQ(names.size(), kSettingCount);
  EXPECT_EQ(oldest, "idle_state");
  EXPECT_EQ(newest, "enable_htimers");
}

TEST(RegistrationsTest, EveryCallTimerIsRegisteredAtItsIndex) {
  ASSERT_EQ(bfx::TimerRegistration::GetCount(), kTimerCount);
  // The newest registration heads the list, so the indices count down from it.
  int32_t expected = kTimerCount - 1;
  for (const bfx::TimerRegistration* t = bfx::TimerRegistration::GetFirst(); t != nullptr; t = t->GetNext()) {
    EXPECT_EQ(t->GetIndex(), expected--) << t->GetName();
  }
  EXPECT_EQ(expected, -1);
  EXPECT_STREQ(bfx::TimerRegistration::GetFirst()->GetName(), "simulate");
}

}  // namespace
