/*
 * Gives the activities common access to the player, her controller entries, tuning data, instance
 * variables, animation inputs, clocks and events. PlayerOf accepts a null state control, but the
 * entry readers dereference theirs, so callers need a valid one before reading. Where a bone,
 * markup or animated component cannot be found, the helpers answer with a fallback or null, or do
 * nothing. Nothing is cached here: variables, symbols and the world matrix are fetched again on
 * each call.
 */
#include "game/player/activities/ActivityAccess.h"

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::activity {

Vector3 BonePoint(const Instance& owner, int32_t bone) {
  const TransformComponent* transform = TransformComponent::Of(&owner);
  // The negative test comes before the cast, because -1 as an unsigned number would be a huge
  // index.
  if (transform == nullptr || transform->current == nullptr || bone < 0 ||
      static_cast<uint32_t>(bone) >= transform->matrixCount) {
    return owner.position;
  }
  // Row 3 of the bone's matrix holds its translation.
  const float* t = transform->current[bone].m[3];
  return {t[0], t[1], t[2], 0.0f};
}

Player* PlayerOf(const StateControl* ctx) { return ctx != nullptr ? Player::Of(ctx->owner) : nullptr; }

void SetCombatActivityFlags(Player& player, uint8_t bits, bool on) {
  if (player.combat != nullptr) player.combat->SetActivityFlags(bits, on);
}

Markup* TargetMarkup(const Player& player) {
  const TraversalTargetRecord& target = player.candidateTarget;
  if (target.markup == nullptr) return nullptr;
  // A markup whose owner handle is unset is returned without a lookup. With a handle set, the
  // unique id goes along with the slot index, so that another instance in the same slot is not
  // taken for the owner.
  if (target.markupOwner.IsSet() && FindInstance(target.markupOwner.slotIndex, target.markupOwner.uniqueId) == nullptr) {
    return nullptr;
  }
  return target.markup;
}

float ReadFloat(const StateControl* ctx, int16_t id, float fallback) {
  // The fallback doubles as the output variable, so it is returned whenever the entry writes
  // nothing.
  ctx->Entry(id).ReadFloat(&fallback, ctx);
  return fallback;
}

int32_t ReadInt(const StateControl* ctx, int16_t id, int32_t fallback) {
  ctx->Entry(id).ReadInt(&fallback, ctx);
  return fallback;
}

bool ReadBool(const StateControl* ctx, int16_t id, bool fallback) {
  // The entry writes a byte, so the truth value goes through one, and any non-zero result counts
  // as true.
  uint8_t value = fallback ? 1 : 0;
  ctx->Entry(id).ReadBool(&value, ctx);
  return value != 0;
}

bool HasValue(const StateControl* ctx, int16_t id) { return ctx->Entry(id).value != nullptr; }

bool ReadChannel(const StateControl* ctx, int16_t id, int32_t* channel) {
  constexpr int32_t kNoChannel = -1;
  const StateControlValue* value = ctx->Entry(id).value;
  // The type is checked before the payload is read, so a plain number in the entry is not mistaken
  // for a channel.
  if (value == nullptr || value->type != kChannelValueType) return false;
  const int32_t named = static_cast<int32_t>(value->payload);
  if (named == kNoChannel) return false;
  *channel = named;
  return true;
}

float TuningFloat(const Player& player, uint32_t offset) { return player.data.F32(offset); }
int32_t TuningInt(const Player& player, uint32_t offset) { return player.data.I32(offset); }
int16_t TuningI16(const Player& player, uint32_t offset) { return player.data.I16(offset); }

float OwnerFloat(const Instance& owner, const char* name) {
  return VariableRef::MakeInstanceVariable(owner, name).GetFloat();
}
bool OwnerBool(const Instance& owner, const char* name) {
  return VariableRef::MakeInstanceVariable(owner, name).GetBool();
}
void SetOwnerFloat(const Instance& owner, const char* name, float value) {
  VariableRef::MakeInstanceVariable(owner, name).SetFloat(value);
}
void SetOwnerBool(const Instance& owner, const char* name, bool value) {
  VariableRef::MakeInstanceVariable(owner, name).SetBool(value ? 1 : 0);
}

void SetAnimFloat(Instance& owner, const char* name, float value) {
  AnimatedComponent* animated = FindAnimatedComponent(owner);
  if (animated == nullptr) return;
  Symbol symbol;  // its reference is released when it goes
  Symbol::FromName(symbol, name, true);
  // Id 0 means the name gave no symbol, and then no input is set.
  if (symbol.Id() != 0) animated->SetNamedValue(symbol.Id(), TypedValue::Float(value));
}

namespace activity_access {
// The row is returned as it stands in the matrix, not normalised, so any scale in the world matrix
// shows in the length of the axis.
Vector3 Row(const Instance& owner, int row) {
  Matrix m;
  owner.GetWorldMatrix(m);
  return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f};
}
}  // namespace activity_access

Vector3 RightOf(const Instance& owner) { return activity_access::Row(owner, 0); }
// Row 1 points backwards, hence the negation.
Vector3 ForwardOf(const Instance& owner) { return Negate(activity_access::Row(owner, 1)); }
Vector3 UpOf(const Instance& owner) { return activity_access::Row(owner, 2); }

uint32_t NowMs() { return GetShellNeighbour().PlayClockMs(); }
float FrameStep() { return GetShellNeighbour().FrameTime(); }

void SendToOwner(Instance& owner, const char* name) {
  // Without an event manager the event is dropped, not queued.
  if (EventManager* events = GetEventManager()) events->SendByName(name, &owner, 0, nullptr, 0);
}

}  // namespace zyn::activity
