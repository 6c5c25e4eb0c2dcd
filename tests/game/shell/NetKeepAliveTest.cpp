/*
 * Checks that file-wait keep-alive calls reach the network step once one is set: the call before
 * it adds nothing, the two after count 2.
 */
#include "game/shell/NetKeepAlive.h"

#include <gtest/gtest.h>

#include "engine/file/FileSystemHooks.h"

namespace zyn {
namespace {

int g_steps = 0;

TEST(NetKeepAliveTest, FileWaitsRunTheRegisteredNetworkStep) {
  g_steps = 0;
  InstallNetKeepAliveForFileWaits();
  CallFileWaitKeepAlive();  // no network manager: nothing happens
  SetNetKeepAliveStep([] { ++g_steps; });
  CallFileWaitKeepAlive();
  CallFileWaitKeepAlive();
  EXPECT_EQ(g_steps, 2);
  // Both hooks are global state that outlives this test, so they are cleared to keep later file
  // waits in the process from running the lambda.
  SetNetKeepAliveStep(nullptr);
  SetFileWaitKeepAlive(nullptr);
}

}  // namespace
}  // namespace zyn
