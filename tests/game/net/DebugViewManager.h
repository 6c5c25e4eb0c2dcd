#pragma once
// The network manager as far as the debug views reach it: the process's manager for the
// object's lifetime, with a debugger whose text the views append to.
//
//   test::DebugViewManager manager;
//   object->DebugDescribe();
//   EXPECT_STREQ(manager.debugger.text.chars, "(Updates Enabled) ()");

#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"

namespace test {

class DebugViewManager final : public zyn::NetManagerBase {
 public:
  DebugViewManager() { SetInstance(this); }
  ~DebugViewManager() override { SetInstance(nullptr); }
  zyn::NetDebugger* GetNetDebugger() override { return &debugger; }
  zyn::NetDebugger debugger;
};

}  // namespace test
