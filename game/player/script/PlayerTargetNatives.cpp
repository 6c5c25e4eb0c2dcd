// The player script's natives of what she aims at or hangs from: her target markup against a
// markup value, the instance that owns her target or that she is linked to, and the instance
// her grapple's rope is attached to.

#include "game/player/script/PlayerBaseNatives.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/player/Player.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/script/PlayerNativeAccess.h"

namespace zyn {

namespace {

// A markup placed by a unit carries the unit's markup id; a markup without a unit record
// has none to compare.
bool UnitMarkupId(const Markup* markup, int16_t& id) {
  if (markup == nullptr || markup->unitRecord == nullptr) return false;
  id = markup->unitRecord->markupId;
  return true;
}

// 1: her target markup is the markup the value names (the same unit markup id).
void PlayerTargetIsMarkup(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  if (value == nullptr) return;
  const Player* player = PlayerOfNative(self);
  const auto* named = static_cast<const Markup*>(ResolveMarkupValue(value));
  int16_t targetId = 0;
  int16_t namedId = 0;
  StoreBoolResult(result, player != nullptr && UnitMarkupId(player->GetTarget(), targetId) &&
                              UnitMarkupId(named, namedId) && targetId == namedId);
}

// The intro id her linked instance was placed with; false without a valid link or a
// placement record.
bool LinkedPlacementId(const Player& player, uint32_t& introId) {
  if (!player.IsLinkedInstanceValid()) return false;
  const IntroComponent* intro = GetIntroComponent(player.GetLinkedInstance());
  if (intro == nullptr || intro->placementRecord == nullptr) return false;
  introId = intro->placementRecord->uniqueId;
  return true;
}

// 2: the referenced instance owns her target markup, or else is the one she is linked to.
void PlayerTargetOrLinkIs(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* reference = ScriptAddress(WordArgument(n, a, 0));
  if (reference == nullptr) return;
  const Player* player = PlayerOfNative(self);
  const uint32_t introId = LoadWord(reference);
  const Markup* target = player != nullptr ? player->GetTarget() : nullptr;
  const bool ownsTarget = target != nullptr && target->owner != nullptr && target->owner->uniqueId == introId;
  uint32_t linkedId = 0;
  StoreBoolResult(result, ownsTarget || (player != nullptr && LinkedPlacementId(*player, linkedId) && linkedId == introId));
}

// 60: her grapple's rope is attached to the referenced instance.
void PlayerGrappledTo(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  Instance* instance = PlayerOfNative(self) != nullptr ? BoundInstance(self) : nullptr;
  const Instance* attached = FindGrappleOf(instance).attached;
  StoreBoolResult(result, attached != nullptr && attached == ReferencedInstance(n, a, 0));
}

constexpr BuiltNative kTargetNatives[] = {
    {1, &PlayerTargetIsMarkup},
    {2, &PlayerTargetOrLinkIs},
    {60, &PlayerGrappledTo},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseTargetNatives() { return kTargetNatives; }

}  // namespace zyn
