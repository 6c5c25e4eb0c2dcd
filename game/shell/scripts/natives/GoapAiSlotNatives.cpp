// The "goapaibase" natives of the AI's behaviour slots (44 to 71): the parameter records the
// AI's plan runs with, read and written in their move-requirement form. A slot index outside
// the slots (or an AI without them) does nothing and answers the neutral value.
#include <bit>
#include <iterator>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/GoapAiNatives.h"

namespace {

using zyn::BuiltNative;
using Move = GOAP::MoveRequirement;

/// Native 44 leaves the fourth value as this bit pattern.
constexpr uint32_t kClearedValueD = 0xFFFFFFFFu;
/// The target storage: four words, a handle in the first two or a position in all four.
constexpr uint32_t kTargetWords = 4;

/// The slot named by the first argument.
Move* SlotOf(void* self, uint32_t n, const uint32_t* a) {
  AiControllerComponent* ai = GoapAiOf(self);
  GoapActionParams* params = ai != nullptr ? GoapAiBehaviourSlot(*ai, zyn::IntArgument(n, a, 0)) : nullptr;
  return params != nullptr ? &GOAP::MoveRequirementOf(*params) : nullptr;
}

zyn::InstanceHandle TargetHandle(const Move& slot) {
  zyn::InstanceHandle handle{0, 0};
  std::memcpy(&handle, &slot.position, sizeof handle);
  return handle;
}

void SetTargetHandle(Move& slot, const zyn::InstanceHandle& handle) { std::memcpy(&slot.position, &handle, sizeof handle); }

// 44: the target cleared, the give-up distance -1, the speed word all ones, the stuck time 0.
void ClearTarget(void* self, uint32_t n, const uint32_t* a, void*) {
  Move* slot = SlotOf(self, n, a);
  if (slot == nullptr) return;
  SetTargetHandle(*slot, {0, 0});
  slot->giveUpDistance = -1.0f;
  slot->speedScale = std::bit_cast<float>(kClearedValueD);
  slot->stuckSeconds = 0.0f;
}

// 45, 48: the script object of the instance in the target or second-target handle.
template <bool second>
void TargetObject(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Move* slot = SlotOf(self, n, a);
  const zyn::InstanceHandle handle =
      slot == nullptr ? zyn::InstanceHandle{0, 0} : second ? slot->targetInstance : TargetHandle(*slot);
  StoreInstanceObject(result, zyn::GetInstance(handle));
}

// 46, 49: the target or second-target handle from an object's instance (zero without one).
template <bool second>
void SetTargetObject(void* self, uint32_t n, const uint32_t* a, void*) {
  Move* slot = SlotOf(self, n, a);
  const uint32_t word = zyn::WordArgument(n, a, 1);
  if (slot == nullptr || word == 0) return;
  const zyn::Instance* instance = zyn::InstanceOfObjectWord(word);
  const zyn::InstanceHandle handle = instance != nullptr ? instance->handle : zyn::InstanceHandle{0, 0};
  if (second)
    slot->targetInstance = handle;
  else
    SetTargetHandle(*slot, handle);
}

// 47: the movement defaults.
void ResetSlot(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Move* slot = SlotOf(self, n, a)) slot->Reset();
}

// 50, 51: the target read as, or set to, a position.
void TargetPosition(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Move* slot = SlotOf(self, n, a);
  const zyn::Vector3 p = slot != nullptr ? slot->position : zyn::Vector3{};
  const float words[kTargetWords] = {p.x, p.y, p.z, p.w};
  zyn::StoreFloatsResult(result, words, kTargetWords);
}
void SetTargetPosition(void* self, uint32_t n, const uint32_t* a, void*) {
  Move* slot = SlotOf(self, n, a);
  float words[kTargetWords];
  if (slot == nullptr || !zyn::ReadFloats(zyn::WordArgument(n, a, 1), words, kTargetWords)) return;
  slot->position = {words[0], words[1], words[2], words[3]};
}

// 52 to 61: the five values.
template <float Move::*value>
void Value(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Move* slot = SlotOf(self, n, a);
  zyn::StoreFloatResult(result, slot != nullptr ? slot->*value : 0.0f);
}
template <float Move::*value>
void SetValue(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Move* slot = SlotOf(self, n, a)) slot->*value = zyn::FloatArgument(n, a, 1);
}

// 62 to 71: the flags of the first and second flag bytes.
template <uint8_t Move::*byte, uint8_t bit>
void Flag(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Move* slot = SlotOf(self, n, a);
  zyn::StoreBoolResult(result, slot != nullptr && (slot->*byte & bit) != 0);
}
template <uint8_t Move::*byte, uint8_t bit>
void SetFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  Move* slot = SlotOf(self, n, a);
  if (slot == nullptr) return;
  slot->*byte = zyn::BoolArgument(n, a, 1) ? static_cast<uint8_t>(slot->*byte | bit)
                                           : static_cast<uint8_t>(slot->*byte & ~bit);
}

// The slot's values and flags as the natives name them.
constexpr float Move::*kValueA = &Move::minDistance;
constexpr float Move::*kValueB = &Move::maxDistance;
constexpr float Move::*kValueC = &Move::giveUpDistance;
constexpr float Move::*kValueD = &Move::speedScale;
constexpr float Move::*kValueE = &Move::stuckSeconds;
constexpr uint8_t kFlagA = Move::kCheckDirectPath, kFlagB = Move::kOffMeshTolerant;
constexpr uint8_t kFlagC = Move::kSightAtEnd, kFlagD = Move::kRepulsorOff, kFlagE = Move::kStopAtRadius;

constexpr BuiltNative kSlotNatives[] = {
    {44, &ClearTarget},
    {45, &TargetObject<false>},
    {46, &SetTargetObject<false>},
    {47, &ResetSlot},
    {48, &TargetObject<true>},
    {49, &SetTargetObject<true>},
    {50, &TargetPosition},
    {51, &SetTargetPosition},
    {52, &Value<kValueA>},
    {53, &SetValue<kValueA>},
    {54, &Value<kValueB>},
    {55, &SetValue<kValueB>},
    {56, &Value<kValueC>},
    {57, &SetValue<kValueC>},
    {58, &Value<kValueD>},
    {59, &SetValue<kValueD>},
    {60, &Value<kValueE>},
    {61, &SetValue<kValueE>},
    {62, &Flag<&Move::flags, kFlagA>},
    {63, &SetFlag<&Move::flags, kFlagA>},
    {64, &Flag<&Move::flags2, kFlagC>},
    {65, &SetFlag<&Move::flags2, kFlagC>},
    {66, &Flag<&Move::flags, kFlagB>},
    {67, &SetFlag<&Move::flags, kFlagB>},
    {68, &Flag<&Move::flags2, kFlagD>},
    {69, &SetFlag<&Move::flags2, kFlagD>},
    {70, &Flag<&Move::flags2, kFlagE>},
    {71, &SetFlag<&Move::flags2, kFlagE>},
};
static_assert(std::size(kSlotNatives) == kGoapAiSlotNativeCount);

}  // namespace

std::span<const BuiltNative> GoapAiSlotNatives() { return kSlotNatives; }
