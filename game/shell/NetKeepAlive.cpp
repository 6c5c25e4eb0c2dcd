/*
 * Keeps one step pointer, null until registered, so file waits can call NetKeepAlive before a
 * network manager exists.
 */
#include "game/shell/NetKeepAlive.h"

#include "engine/file/FileSystemHooks.h"

namespace zyn {
namespace {
NetKeepAliveStep g_step = nullptr;
}  // namespace

void NetKeepAlive() {
  if (g_step != nullptr) g_step();
}

void SetNetKeepAliveStep(NetKeepAliveStep step) { g_step = step; }

void InstallNetKeepAliveForFileWaits() { SetFileWaitKeepAlive(&NetKeepAlive); }

}  // namespace zyn
