// Part objects over any bytes: the definition through its reader (an accepted one with its
// part definitions, triggers and actions put in low blocks, as loaded data points at them),
// then a run of operations on an object of up to four parts: hits, contacts, named triggers,
// frames, part damage, a save and restore round trip, the object's command messages (move,
// velocity, wake, push, detach, rebuild), the part messages (hide, destroy, damage model,
// lookup), and a restore from the input's own bytes (the saved
// record of message 0x8DBA43B4, mutated). Nothing may be left in the world.
//
// Input: the 68-byte definition, four 32-byte part definitions, four 28-byte triggers, four
// 60-byte actions, 16 operation bytes, then the bytes a restore reads.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/components/families/partobject/PartObjectCommands.h"
#include "game/components/families/partobject/PartObjectData.h"
#include "game/components/families/partobject/PartObjectMessages.h"
#include "game/components/families/partobject/PartObjectSave.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/physics/FamilyState.h"
#include "game/components/parts/PieceMessages.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"

namespace {

constexpr uint32_t kParts = 4;
constexpr uint32_t kTriggers = 4;
constexpr size_t kDefinition = sizeof(zyn::PartObjectDefinition);
constexpr size_t kPartBytes = kParts * sizeof(zyn::PieceDefinition);
constexpr size_t kTriggerBytes = kTriggers * sizeof(zyn::TriggerDefinition);
constexpr size_t kActionBytes = kTriggers * sizeof(zyn::PartTriggerAction);
constexpr size_t kOperations = 16;
constexpr size_t kHead = kDefinition + kPartBytes + kTriggerBytes + kActionBytes + kOperations;

// A part the object takes out of the world (one a restore finds saved without its body) goes
// with its components and body, as the game's removal takes them.
class PartRemoval final : public zyn::InstanceRemovalSteps {
 public:
  explicit PartRemoval(fuzz::ComponentWorld& world) : world_(world) {}
  void ReleaseEntries(zyn::Instance&) override {}
  void Announce(zyn::Instance&) override {}
  void DropSavedRecords(zyn::Instance&) override {}
  void Detach(zyn::Instance&) override {}
  void MarkDead(zyn::Instance&) override {}
  void DestroyComponents(zyn::Instance& instance) override { world_.ReleaseComponents(instance); }
  void ReleaseObject(zyn::Instance&) override {}

 private:
  fuzz::ComponentWorld& world_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static PartRemoval removal(world);
  zyn::InstanceRemovalStepsSlot().Install(removal);
  if (size < kHead) return 0;
  // The reader checks the lists lie inside the bytes it reads: it reads the head alone, its
  // lists left out, and the lists below are put in place after it.
  zyn::PartObjectDefinition head;
  std::memcpy(&head, data, kDefinition);
  const int32_t partCount = head.partCount;
  const uint32_t triggerCount = head.triggerCount;
  if (partCount > 0) head.partCount = 0;
  head.triggerCount = triggerCount <= zyn::kMaxPartTriggers ? 0 : triggerCount;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(&head), kDefinition);
  zyn::PartObjectDefinition definition;
  const char* why = nullptr;
  if (!zyn::ReadPartObjectDefinition(bytes, &definition, &why)) return 0;
  if (partCount > 0 && head.parts == nullptr) return 0;         // the reader's own refusals
  if (triggerCount != 0 && head.triggers == nullptr) return 0;
  definition.partCount = partCount;
  definition.triggerCount = triggerCount;

  // The loaded blocks: part definitions without damage lists, triggers naming their actions.
  const fuzz::LowBlock parts(data + kDefinition, kPartBytes);
  const fuzz::LowBlock triggers(data + kDefinition + kPartBytes, kTriggerBytes);
  const fuzz::LowBlock actions(data + kDefinition + kPartBytes + kTriggerBytes, kActionBytes);
  auto* partDefinitions = reinterpret_cast<zyn::PieceDefinition*>(parts.get());
  for (uint32_t i = 0; i < kParts; ++i) {
    partDefinitions[i].damageStates = nullptr;
    partDefinitions[i].damageStateCount = 0;
    partDefinitions[i].damageFilter = nullptr;
  }
  auto* triggerList = reinterpret_cast<zyn::TriggerDefinition*>(triggers.get());
  auto* actionList = reinterpret_cast<zyn::PartTriggerAction*>(actions.get());
  for (uint32_t i = 0; i < kTriggers; ++i) {
    const bool hasAction = triggerList[i].action.Word() != 0;
    triggerList[i].action = hasAction ? reinterpret_cast<const uint8_t*>(&actionList[i]) : nullptr;
  }
  definition.parts = partDefinitions;
  if (definition.partCount > static_cast<int32_t>(kParts)) definition.partCount = kParts;
  definition.triggers = triggerList;
  if (definition.triggerCount > kTriggers) definition.triggerCount = kTriggers;

  zyn::Instance* object = world.NewInstance(3000, zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f}, false);
  zyn::PartObjectState state;
  state.definition = &definition;
  state.hitsLeft = definition.hitsNeeded;
  std::vector<zyn::Instance*> made;
  std::vector<zyn::InstanceHandle> handles;
  for (int32_t i = 0; i < definition.partCount; ++i) {
    zyn::Instance* part = world.NewInstance(3001 + static_cast<uint32_t>(i), zyn::Vector3{1.0f * i, 0.0f, 1.0f, 0.0f}, true);
    made.push_back(part);
    handles.push_back(part->handle);
    state.parts.pieces[i] = part;
  }
  state.parts.count = definition.partCount;

  const uint8_t* operations = data + kHead - kOperations;
  const std::span<const std::byte> rest(reinterpret_cast<const std::byte*>(data + kHead), size - kHead);
  uint32_t now = 1000;
  for (size_t i = 0; i < kOperations; ++i) {
    const uint8_t op = operations[i];
    switch (op % 8) {
      case 0: {
        zyn::PartHit hit = {{static_cast<uint32_t>(op >> 3), (op & 4) != 0, {op * 0.5f, 0, 0, 0}, {}}, nullptr, {}, (op & 8) != 0, {op, 0, 0}};
        if (!made.empty()) hit.hitInstance = made[op % made.size()];
        zyn::HitPartObject(*object, state, hit, world.client.World());
        break;
      }
      case 1: {
        zyn::ContactPoint contact = {};
        contact.relativeVelocity = {0.1f * op, 0.0f, 0.0f, 0.0f};
        for (const zyn::TriggerDefinition& trigger : definition.Triggers()) {
          zyn::CheckContactTrigger(state, std::span<const zyn::ContactPoint>(&contact, 1), trigger, world.client.World());
        }
        break;
      }
      case 2: zyn::ArmTriggerById(*object, state, op, world.client.World()); break;
      case 3:
        now += static_cast<uint32_t>(op) * 20u;
        zyn::ProcessPartObjectTriggers(*object, state, now, 1.0f / 30.0f);
        break;
      case 4: {
        std::vector<std::byte> saved(zyn::PartObjectRecordSize(state));
        if (zyn::WritePartObjectRecord(state, saved) != saved.size()) __builtin_trap();
        if (!zyn::RestorePartObjectRecord(*object, state, saved, now)) __builtin_trap();
        break;
      }
      case 5: {
        const zyn::PieceDamageMessage hit = {static_cast<float>(op) - 100.0f, made.empty() ? nullptr : made[op % made.size()], {op, op % 5u, op & 0x18u}};
        zyn::DamagePiece(state.parts, hit, state.PartDefinitions(), now);
        break;
      }
      case 6: {
        // A command or part message with the operation's own values: its id by the
        // operation's high bits.
        static constexpr uint32_t kCommands[] = {zyn::kPartVelocityMessage,  zyn::kPartMoveMessage,
                                                 zyn::kPartWakeMessage,      zyn::kPartPushMessage,
                                                 zyn::kPartDetachMessage,    zyn::kPartRebuildMessage,
                                                 zyn::kPartHidePartsMessage, zyn::kPartDestroyMessage,
                                                 zyn::kPartModelMessage,     zyn::kPartLookupMessage};
        const uint32_t id = kCommands[(op >> 3) % std::size(kCommands)];
        const zyn::Vector3 vector = {static_cast<float>(op) - 128.0f, 0.5f * op, 1.0f, 0.0f};
        const int32_t word = static_cast<int32_t>(op >> 4) - 2;
        zyn::PhysicsPushMessage push = {vector, vector, vector, vector, nullptr, static_cast<uint32_t>(op & 15), 0};
        const zyn::RigidBodyHideAtomMessage hide = {word, op & 1u};
        const zyn::PieceModelRequest model = {word, op & 3u};
        zyn::PieceLookupRequest lookup = {op & 7u, {}};
        const void* payload = static_cast<const void*>(&vector);
        switch (id) {
          case zyn::kPartPushMessage: payload = &push; break;
          case zyn::kPartWakeMessage:
          case zyn::kPartDetachMessage: payload = &word; break;
          case zyn::kPartHidePartsMessage: payload = &hide; break;
          case zyn::kPartDestroyMessage: payload = zyn::AsMessageData(static_cast<uint32_t>(word)); break;
          case zyn::kPartModelMessage: payload = &model; break;
          case zyn::kPartLookupMessage: payload = &lookup; break;
          default: break;
        }
        zyn::FamilyState header;
        if (!zyn::PartObjectCommand(*object, header, state, {id, payload}, now, world.client.World())) {
          zyn::PartObjectMessage(*object, state, {id, payload}, now, world.client.World());
        }
        break;
      }
      default: {
        // The saved record in a buffer of its own size, so a read past it is caught.
        std::vector<std::byte> record(rest.begin(), rest.end());
        zyn::RestorePartObjectRecord(*object, state, record, now);
        break;
      }
    }
    if (state.parts.Size() > zyn::PartList::kCapacity) __builtin_trap();
  }
  // Parts the object removed are gone already.
  for (size_t i = 0; i < made.size(); ++i) {
    if (zyn::GetInstance(handles[i]) == made[i]) world.Release(made[i]);
  }
  world.Release(object);
  world.Finish();
  return 0;
}
