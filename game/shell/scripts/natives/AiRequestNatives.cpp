#include "game/shell/scripts/natives/AiRequestNatives.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/commands/StatusTicket.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/GoapAiNatives.h"

namespace {

using zyn::BuiltNative;

/// Words of a request target that Construct clears: the data, the node and the kind.
constexpr size_t kClearedTargetBytes = offsetof(AiRequestTargetValue, spare);
/// The flag byte of a move request: bit 0 and bit 1 from the script's two bools.
constexpr uint8_t kMoveFlagA = 0x1, kMoveFlagB = 0x2;

StatusTicket ReadTicket(const void* self) {
  StatusTicket ticket;
  std::memcpy(&ticket, self, sizeof ticket);
  return ticket;
}

bool ReadTarget(uint32_t address, AiRequestTargetValue* target) {
  const uint8_t* value = zyn::ScriptAddress(address);
  if (value == nullptr) return false;
  std::memcpy(target, value, sizeof *target);
  return true;
}

/// The live instance explicit target data names in its first two words, or null.
zyn::Instance* TargetInstance(const AiRequestTargetValue& target) {
  if (target.kind != AiRequestTargetValue::kExplicit) return nullptr;
  return zyn::GetInstance({target.data[0], target.data[1]});
}

void StoreTicket(void* result, const StatusTicket& ticket) {
  if (result != nullptr) std::memcpy(result, &ticket, sizeof ticket);
}

/// Starts the request on the receiver's NPC and answers its ticket; nothing without an NPC.
template <class Data>
void Start(void* self, void* result, int32_t kind, const NpcCommandData& command, const Data& data) {
  NpcComponent* npc = GoapAiNpcOf(self);
  if (npc == nullptr) return;
  StoreTicket(result, npc->StartRequest(kind, command, {reinterpret_cast<const uint8_t*>(&data), sizeof data}));
}

// Ticket 0: the request is cancelled and the ticket detached.
void CancelRequest(void* self, uint32_t, const uint32_t*, void*) {
  if (self == nullptr) return;
  StatusTicket ticket = ReadTicket(self);
  if (ticket.Reset()) std::memcpy(self, &ticket, sizeof ticket);
}

// Ticket 1: the request's status (4 while the ticket follows none).
void RequestStatus(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreIntResult(result, ReadTicket(self).GetStatus());
}

// Ticket 2: the request's status text.
void RequestStatusText(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreTextResult(result, ReadTicket(self).StatusText());
}

// Target 0: explicit target data, four words.
void SetTargetData(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* words = zyn::ScriptAddress(zyn::WordArgument(n, a, 0));
  if (self == nullptr || words == nullptr) return;
  AiRequestTargetValue target;
  std::memcpy(&target, self, sizeof target);
  std::memcpy(target.data, words, sizeof target.data);
  target.kind = AiRequestTargetValue::kExplicit;
  std::memcpy(self, &target, sizeof target);
}

// Target 1: the waypoint node after the given one (its unit in the low half of the node word,
// the following index in the high half); no node clears the node word and keeps the kind.
void SetTargetNode(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self == nullptr) return;
  AiRequestTargetValue target;
  std::memcpy(&target, self, sizeof target);
  int32_t unitId = 0, index = 0;
  if (WaypointNodeOfValue(zyn::WordArgument(n, a, 0), &unitId, &index)) {
    target.node = (static_cast<uint32_t>(unitId) & 0xFFFFu) | (static_cast<uint32_t>(index + 1) << 16);
    target.kind = AiRequestTargetValue::kNode;
  } else {
    target.node = 0;
  }
  std::memcpy(self, &target, sizeof target);
}

// 34: a state request of the value.
void RequestState(void* self, uint32_t n, const uint32_t* a, void* result) {
  NpcCommandData command;
  command.value = zyn::IntArgument(n, a, 0);
  Start(self, result, NpcComponent::kRequestIdCommand, command, command.value);
}

// 35: a move to the target (its instance's position when it names one), with two floats and
// two flags.
void RequestMove(void* self, uint32_t n, const uint32_t* a, void* result) {
  AiRequestTargetValue target;
  if (!ReadTarget(zyn::WordArgument(n, a, 0), &target)) return;
  NpcCommandData command;
  if (const zyn::Instance* instance = TargetInstance(target)) {
    command.point = instance->position;
  } else {
    float p[3];
    std::memcpy(p, target.data, sizeof p);
    command.point = {p[0], p[1], p[2], 0.0f};
  }
  command.point.w = 0.0f;
  command.first = zyn::FloatArgument(n, a, 1);
  command.second = zyn::FloatArgument(n, a, 2);
  command.flags = (zyn::BoolArgument(n, a, 3) ? kMoveFlagA : 0u) | (zyn::BoolArgument(n, a, 4) ? kMoveFlagB : 0u);
  // The request's data: {destination (four words), the two floats, the flag byte}.
  const float words[6] = {command.point.x, command.point.y, command.point.z, 0.0f, command.first, command.second};
  uint8_t data[sizeof words + 1];
  std::memcpy(data, words, sizeof words);
  data[sizeof words] = static_cast<uint8_t>(command.flags);
  Start(self, result, NpcComponent::kMoveCommand, command, data);
}

// 36: a request about the target's instance: the NPC follows it; refused when the target names
// no instance.
void RequestFollow(void* self, uint32_t n, const uint32_t* a, void* result) {
  AiRequestTargetValue target;
  if (!ReadTarget(zyn::WordArgument(n, a, 0), &target)) return;
  NpcCommandData command;
  const zyn::Instance* instance = TargetInstance(target);
  command.value = NpcComponent::kFollowMode;
  command.instance = instance != nullptr ? instance->handle : zyn::InstanceHandle{0, 0};
  Start(self, result, NpcComponent::kFollowCommand, command, target);
}

// 37: a turn towards the position, with a float.
void RequestTurn(void* self, uint32_t n, const uint32_t* a, void* result) {
  float p[3];
  if (!zyn::ReadFloats(zyn::WordArgument(n, a, 0), p, 3)) return;
  NpcCommandData command;
  command.point = {p[0], p[1], p[2], 0.0f};
  command.first = zyn::FloatArgument(n, a, 1);
  const float data[5] = {p[0], p[1], p[2], 0.0f, command.first};
  Start(self, result, NpcComponent::kTurnCommand, command, data);
}

constexpr BuiltNative kHandleNatives[] = {{0, &CancelRequest}, {1, &RequestStatus}, {2, &RequestStatusText}};
constexpr BuiltNative kTargetNatives[] = {{0, &SetTargetData}, {1, &SetTargetNode}};
constexpr BuiltNative kRequestNatives[] = {
    {34, &RequestState}, {35, &RequestMove}, {36, &RequestFollow}, {37, &RequestTurn}};
static_assert(std::size(kRequestNatives) == kGoapAiRequestNativeCount);

}  // namespace

void AiRequestHandleNativeType::Construct(uint8_t* value, const void*) {
  if (value == nullptr) return;
  const StatusTicket ticket = StatusTicket::Fresh();
  std::memcpy(value, &ticket, sizeof ticket);
}

void AiRequestTargetNativeType::Construct(uint8_t* value, const void*) {
  if (value != nullptr) std::memset(value, 0, kClearedTargetBytes);
}

std::span<const BuiltNative> AiRequestHandleNatives() { return kHandleNatives; }
std::span<const BuiltNative> AiRequestTargetNatives() { return kTargetNatives; }
std::span<const BuiltNative> GoapAiRequestNatives() { return kRequestNatives; }
