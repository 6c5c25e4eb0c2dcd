#include "game/components/families/partobject/PartObjectSave.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/Quaternion.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/partobject/PartObjectMarkers.h"
#include "game/components/families/partobject/PartObjectTriggers.h"
#include "game/components/parts/PieceVisibility.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace save_restore {

/// The part in slot `index` lets go of the object's body and leaves the list and the world.
void DropPart(const Instance& instance, PartList& parts, uint32_t index) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(parts.pieces[index]);
  if (rigid != nullptr && rigid->body == PieceBody(&instance)) rigid->body = nullptr;
  RemovePiece(parts, index);
}

}  // namespace save_restore

namespace {

/// The header as stored (little-endian words).
struct SavedHeader {
  uint32_t header;
  uint32_t fireTime;
  int32_t armedIndex;
  float savedVector[3];
  uint32_t partRecords;  ///< 0: a saved image holds no addresses
  uint16_t hitsLeft;
  uint16_t hitsWord;
  uint32_t hitRecord[3];
  uint32_t stateFlags;
  float elapsedShake;
};
static_assert(sizeof(SavedHeader) == kPartObjectRecordHeader);

struct SavedPart {
  float position[3];
  float orientation[4];
  uint16_t flags;
  uint16_t padding;
};
static_assert(sizeof(SavedPart) == kPartObjectRecordPerPart);

int32_t ArmedIndex(const PartObjectState& state) {
  if (state.armedAction == nullptr || state.definition == nullptr) return -1;
  const std::span<const TriggerDefinition> triggers = state.definition->Triggers();
  for (uint32_t i = 0; i < triggers.size(); ++i) {
    if (ActionOf(triggers[i]) == state.armedAction) return static_cast<int32_t>(i);
  }
  return -1;
}

const PartTriggerAction* ActionAt(const PartObjectState& state, int32_t index) {
  if (state.definition == nullptr || index < 0) return nullptr;
  const std::span<const TriggerDefinition> triggers = state.definition->Triggers();
  return static_cast<uint32_t>(index) < triggers.size() ? ActionOf(triggers[static_cast<uint32_t>(index)]) : nullptr;
}

bool AllFinite(const float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

}  // namespace

uint32_t PartObjectRecordSize(const PartObjectState& state) {
  return kPartObjectRecordHeader + kPartObjectRecordPerPart * state.parts.Size();
}

uint32_t WritePartObjectRecord(const PartObjectState& state, std::span<std::byte> out) {
  const uint32_t size = PartObjectRecordSize(state);
  if (out.size() < size) return 0;
  std::memset(out.data(), 0, size);
  for (uint32_t i = 0; i < state.parts.Size(); ++i) {
    SavedPart part = {};
    const PhysicsBody* body = PieceBody(state.parts.pieces[i]);
    const Instance* piece = state.parts.pieces[i];
    if (body == nullptr) {
      part.flags = kSavedPartMissing;
    } else {
      const float place[3] = {body->position.x - state.origin.x, body->position.y - state.origin.y,
                              body->position.z - state.origin.z};
      std::memcpy(part.position, place, sizeof place);
      const float turn[4] = {body->orientation.x, body->orientation.y, body->orientation.z, body->orientation.w};
      std::memcpy(part.orientation, turn, sizeof turn);
      if (body->IsAsleep()) part.flags = kSavedPartAsleep;
    }
    // A hidden part is saved hidden with its body too: the restore shows every part saved
    // without the bit, so a hidden part must not lose it.
    if (piece != nullptr && PieceHidden(*piece)) part.flags |= kSavedPartHidden;
    std::memcpy(out.data() + kPartObjectRecordHeader + kPartObjectRecordPerPart * i, &part, sizeof part);
  }
  SavedHeader header = {};
  header.header = state.header;
  header.fireTime = state.fireTime;
  header.armedIndex = ArmedIndex(state);
  header.savedVector[0] = state.savedVector.x;
  header.savedVector[1] = state.savedVector.y;
  header.savedVector[2] = state.savedVector.z;
  header.hitsLeft = state.hitsLeft;
  header.hitsWord = state.hitsWord;
  std::memcpy(header.hitRecord, state.hitRecord, sizeof header.hitRecord);
  header.stateFlags = state.stateFlags;
  header.elapsedShake = state.elapsedShake;
  std::memcpy(out.data(), &header, sizeof header);
  return size;
}

bool RestorePartObjectRecord(Instance& instance, PartObjectState& state, std::span<const std::byte> record,
                             uint32_t now) {
  if (record.size() < kPartObjectRecordHeader) return false;
  SavedHeader header;
  std::memcpy(&header, record.data(), sizeof header);
  const uint32_t savedParts = static_cast<uint32_t>((record.size() - kPartObjectRecordHeader) / kPartObjectRecordPerPart);
  const uint32_t parts = savedParts < state.parts.Size() ? savedParts : state.parts.Size();
  const auto partAt = [&](uint32_t i) {
    SavedPart part;
    std::memcpy(&part, record.data() + kPartObjectRecordHeader + kPartObjectRecordPerPart * i, sizeof part);
    return part;
  };
  state.header = header.header;
  state.armedAction = ActionAt(state, header.armedIndex);
  if ((header.stateFlags & PartObjectState::kReleased) != 0) {
    // Parts saved without a body (faded out, destroyed or let go) leave the list before the
    // others take bodies of their own. The object's birth made each of them again and nothing
    // else holds it, so it leaves the world too: left there it would be a part the save never
    // had, holding on to the object's body.
    for (uint32_t i = 0; i < parts; ++i) {
      if ((partAt(i).flags & kSavedPartMissing) != 0) save_restore::DropPart(instance, state.parts, i);
    }
    ReleaseAllParts(instance, state, {}, now);
    for (uint32_t i = 0; i < parts; ++i) {
      PhysicsBody* body = PieceBody(state.parts.pieces[i]);
      const SavedPart part = partAt(i);
      if (body == nullptr || !AllFinite(part.position, 3) || !AllFinite(part.orientation, 4)) continue;
      body->SetPosition({part.position[0] + state.origin.x, part.position[1] + state.origin.y,
                         part.position[2] + state.origin.z, 0.0f});
      body->SetOrientation({part.orientation[0], part.orientation[1], part.orientation[2], part.orientation[3]});
      if ((part.flags & kSavedPartAsleep) != 0) {
        body->Sleep();
      } else {
        body->Wake();
      }
      GetMultibodyClient().UpdateInstanceFromBody(*state.parts.pieces[i], body);
    }
  }
  for (uint32_t i = 0; i < parts; ++i) {
    if (Instance* piece = state.parts.pieces[i]) SetPieceVisibility(*piece, (partAt(i).flags & kSavedPartHidden) != 0);
  }
  state.savedVector = {header.savedVector[0], header.savedVector[1], header.savedVector[2], 0.0f};
  state.hitsLeft = header.hitsLeft;
  state.hitsWord = header.hitsWord;
  std::memcpy(state.hitRecord, header.hitRecord, sizeof state.hitRecord);
  state.stateFlags = header.stateFlags;
  state.fireTime = header.fireTime;
  state.elapsedShake = std::isfinite(header.elapsedShake) ? header.elapsedShake : 0.0f;
  if ((state.stateFlags & PartObjectState::kMarkupUpdated) != 0) RefreshPartMarkup(state.parts);
  // Without its action an armed object would wait for a fire that never comes.
  if (state.armedAction == nullptr) state.stateFlags &= ~PartObjectState::kArmed;
  return true;
}

}  // namespace zyn
