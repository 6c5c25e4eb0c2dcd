#include "online/feldra/core/ZGameHooks.h"

#include <mutex>

namespace Feldra {
namespace {

std::mutex hooksLock;
ZGameHooks installedHooks;

}  // namespace

void SetGameHooks(const ZGameHooks& hooks) {
  std::lock_guard<std::mutex> guard(hooksLock);
  installedHooks = hooks;
}

ZGameHooks GetGameHooks() {
  std::lock_guard<std::mutex> guard(hooksLock);
  return installedHooks;
}

}  // namespace Feldra
