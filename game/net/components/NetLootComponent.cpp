#include "game/net/components/NetLootComponent.h"

#include <string_view>

#include "net/kit/errors/LastError.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/ObjectErrors.h"

namespace zyn {

namespace {
// The players' class, known by name: nothing here depends on the player classes.
constexpr std::u16string_view kPlayerClassName = u"NetPlayer";
}  // namespace

void NetLootComponent::RMC_RequestLoot(uint32_t playerHandle) {
  const Corvane::DOHandle handle(playerHandle);
  if (Corvane::DOCore::FindObject(handle) == nullptr) {
    Corvane::SignalErrorCode(Corvane::kWarningEmptyReference);
    return;
  }
  if (std::u16string_view(Corvane::DOClass::GetClassName(handle)) != kPlayerClassName) {
    Corvane::SignalErrorCode(Corvane::kErrorWrongClass);
    return;
  }
  lootedBy_.push_back(playerHandle);
}

}  // namespace zyn
