#include "engine/world/Runnable.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/resource/ResolveLoader.h"

namespace zyn {

namespace {
constexpr int kRunnablePriority = 3;
constexpr size_t kRunnablePathSize = 512;
}  // namespace

bool Runnable::Load(RunnableHolder& holder) {
  if (holder.request != nullptr) ResolveRelease(&holder.request);
  holder.request = nullptr;
  holder.data = nullptr;
  if (holder.currentName[0] == '\0') return false;

  char path[kRunnablePathSize];
  const int length =
      std::snprintf(path, sizeof path, "%sDesign\\Runnables\\%s.drm", GetResolveDataRoot(), holder.currentName);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
    Log("[World] Runnable path too long for \"%s\"", holder.currentName);
    return false;
  }
  ResolveRequest request{.path = path, .primaryOut = &holder.data, .priority = kRunnablePriority};
  holder.request = ResolveLoad(request);
  if (FileSystem* files = GetFileSystem()) files->Sync();
  return true;
}

const char* Runnable::GetUnitName(const RunnableHolder& holder) {
  if (holder.data == nullptr) return "";
  const char* name = static_cast<const RunnableData*>(holder.data)->unitName.Get();
  return name != nullptr ? name : "";
}

void Runnable::PushName(RunnableHolder& holder, const char* name) {
  if (holder.currentName[0] != '\0') std::memcpy(holder.previousName, holder.currentName, kRunnableNameSize);
  std::snprintf(holder.currentName, kRunnableNameSize, "%s", name != nullptr ? name : "");
}

void Runnable::PopName(RunnableHolder& holder) {
  if (holder.previousName[0] != '\0') std::memcpy(holder.currentName, holder.previousName, kRunnableNameSize);
}

}  // namespace zyn
