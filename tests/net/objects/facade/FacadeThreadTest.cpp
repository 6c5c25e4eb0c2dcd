// A kit with its scheduler and transport threads: the facade starts it from the test's
// thread, a hosted session runs on the worker, and the synchronous termination waits on
// the test's thread while the worker tears the kit down.

#include <gtest/gtest.h>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/facade/NetKit.h"
#include "net/objects/session/SessionControl.h"
#include "platform/net/NetworkInterfaces.h"

namespace facade_test {
namespace {

TEST(FacadeThreadTest, AThreadedKitStartsHostsAndTerminatesFromTheMainThread) {
  platform::ScopedInterfaceList interfaces(
      std::vector<platform::InterfaceAddress>{{1, platform::InterfaceKind::kEthernet, {127, 0, 0, 1}, {255, 0, 0, 0}, {2, 0, 0, 0, 0, 1}}});
  const char16_t* oldBind = Corvane::BindAddress.Get();
  const uint16_t oldPort = Corvane::DefaultPort.Get();
  Corvane::BindAddress.Get() = u"127.0.0.1";
  Corvane::DefaultPort.Get() = 0;
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(false);  // the scheduler thread turns it on
  {
    Corvane::NetKit kit;
    ASSERT_TRUE(kit.IsValid());
    EXPECT_TRUE(Corvane::IsThreadSafetyEnabled());
    {
      Corvane::MainLockHold hold;
      ASSERT_TRUE(Corvane::SessionControl::CreateSession(u"harbour", true));
      EXPECT_EQ(Corvane::Session::GetLocalRole(), Corvane::Session::kRoleMaster);
    }
    EXPECT_TRUE(kit.Terminate());
    EXPECT_EQ(Corvane::DOCore::GetInstance(), nullptr);
  }
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::SetThreadedMode(false);
  Corvane::BindAddress.Get() = oldBind;
  Corvane::DefaultPort.Get() = oldPort;
}

}  // namespace
}  // namespace facade_test
