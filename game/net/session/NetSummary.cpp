/*
 * Builds a one-line snapshot of the network state at the moment of the call. FormatNetSummary
 * stops early when there is no manager; otherwise it has ObjectsByClass walk the object store,
 * then joins the total and the per-class text with the role, layer and task figures.
 */
#include "game/net/session/NetSummary.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/text/Utf16.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DuplicatedObject.h"

namespace zyn {
namespace {

constexpr int kClassNameCapacity = 128;

// The host test comes first, so it wins if both tests hold.
const char* RoleName() {
  if (NetManagerBase::IsHost()) return "host";
  if (NetManagerBase::IsClient()) return "client";
  return NetManagerBase::IsOnline() ? "online without a session" : "offline";
}

// "Class 2, Other 1" over every published object of the store, or "" without a store.
std::string ObjectsByClass(uint32_t& total) {
  // Cleared before the store check, so the early return leaves a defined total.
  total = 0;
  std::map<std::string, uint32_t> counts;
  if (Corvane::DOCore::GetInstance() == nullptr) return {};
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    const uint32_t classId = it.GetCurrentHandle().GetClassId();
    const Corvane::DOClass* type = Corvane::DOClass::FromClassID(classId);
    char name[kClassNameCapacity] = "?";
    // An object whose class is unknown or whose name doesn't convert is still counted, under its
    // number: id 7 becomes "class 7".
    if (type == nullptr || Utf16ToUtf8(type->GetClassName(), -1, name, sizeof name) == 0) {
      std::snprintf(name, sizeof name, "class %u", classId);
    }
    ++counts[name];
    ++total;
  }
  std::string text;
  // The map is sorted by name, so the order of the text doesn't depend on the order of the walk.
  for (const auto& [name, count] : counts) {
    if (!text.empty()) text += ", ";
    text += name + " " + std::to_string(count);
  }
  return text;
}

}  // namespace

void FormatNetSummary(char* buffer, size_t size) {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (manager == nullptr) {
    std::snprintf(buffer, size, "[Net] no network manager");
    return;
  }
  const NetComLayer* layer = manager->GetComLayer();
  uint32_t total = 0;
  // Must run before the print call, which reads the total it fills in.
  const std::string byClass = ObjectsByClass(total);
  std::snprintf(buffer, size, "[Net] role %s, layer state %u (%s), pending objects %zu, tasks %zu, replicated objects %u%s%s",
                RoleName(), layer != nullptr ? layer->GetState() : NetComLayer::kStateStopped,
                layer != nullptr && layer->IsActive() ? "active" : "inactive", manager->GetPendingObjectCount(), manager->GetTaskCount(), total,
                byClass.empty() ? "" : ": ", byClass.c_str());
}

}  // namespace zyn
