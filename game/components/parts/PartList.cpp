/*
 * Carries pieces through their states and judges the hits and triggers that concern them. A launch
 * stores a due time, FadePiece turns a due piece to fading and, once faded out, RemovePiece
 * empties its slot; damage that uses up the hit points enters fading directly through
 * DestroyPiece. One index ties together a piece, its record and its definition, so slots are
 * emptied but not moved. The caller owns the list and supplies the time, which must come from the
 * same clock on every call. AcceptsDamage and TriggerAccepts are plain tests that change nothing.
 */
#include "game/components/parts/PartList.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/parts/PieceDamageModels.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace {

// Bit of the rigid-body component's flags: the body follows its parent.
constexpr uint32_t kBodyFollowsParent = 0x1;
// The fade value runs from 0 at the start of a fade up to this, where the piece is removed.
constexpr float kPieceFadedOut = 1.0f;

// Rounds to the nearest millisecond: 1 frame adds 33, 2 frames add 67 and 3 add 100.
uint32_t DueAfterFrames(uint32_t now, uint32_t frames) {
  return now + static_cast<uint32_t>(std::lround(static_cast<float>(frames) * kPieceFrameMs));
}

// A table shorter than the list gives null for the slots beyond it; launching, fading and damage
// then leave those pieces alone.
const PieceDefinition* DefinitionAt(std::span<const PieceDefinition> definitions, uint32_t index) {
  return index < definitions.size() ? &definitions[index] : nullptr;
}

}  // namespace

uint32_t PartList::Size() const {
  // The sign is tested before the cast, which would otherwise turn a count of -1 into a huge
  // number and so into 28 used slots.
  return count <= 0 ? 0u : std::min(static_cast<uint32_t>(count), kCapacity);
}

PhysicsBody* PieceBody(const Instance* piece) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(piece);
  return rigid != nullptr ? rigid->body : nullptr;
}

void SetPieceLaunched(PartList& list, uint32_t index, std::span<const PieceDefinition> definitions, uint32_t now) {
  const PieceDefinition* definition = DefinitionAt(definitions, index);
  if (index >= PartList::kCapacity || definition == nullptr) return;
  PieceRecord& record = list.records[index];
  record.state = PieceState::kLaunched;
  // Zero frames are stored as time 0, which FadePiece takes as no fade; DueAfterFrames would
  // return `now` and the piece would start fading at the next test.
  record.time = definition->framesUntilFade == 0 ? 0 : DueAfterFrames(now, definition->framesUntilFade);
  if (RigidbodyComponent* rigid = FindRigidbodyComponent(list.pieces[index])) rigid->flags &= ~kBodyFollowsParent;
}

void SetAllPiecesLaunched(PartList& list, std::span<const PieceDefinition> definitions, uint32_t now) {
  // An empty slot (a piece removed or let go) has nothing to launch and stays as it was.
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (list.pieces[i] != nullptr) SetPieceLaunched(list, i, definitions, now);
  }
}

bool FadePiece(PartList& list, uint32_t index, std::span<const PieceDefinition> definitions, uint32_t now) {
  const PieceDefinition* definition = DefinitionAt(definitions, index);
  if (index >= PartList::kCapacity || list.pieces[index] == nullptr || definition == nullptr) return false;
  PieceRecord& record = list.records[index];
  Instance& piece = *list.pieces[index];
  RenderNeighbour& effects = GetRenderNeighbour();
  // The due time stays in the record when the state changes, so the fade is measured from it and
  // not from this call: a piece due at 1000 and first tested at 1016 is already 16 ms into its
  // fade.
  if (record.state == PieceState::kLaunched && record.time != 0 && record.time <= now) {
    record.state = PieceState::kFading;
    effects.SetEffectFade(piece, 0.0f);
  }
  if (record.state != PieceState::kFading) return false;
  float fade = kPieceFadedOut;
  if (definition->fadeFrames >= 1) {
    // A destroyed piece is due later than now until its wait is over: no fade before then.
    const auto elapsed = static_cast<float>(std::max<int64_t>(0, static_cast<int64_t>(now) - record.time));
    // With 30 fade frames the fade lasts about 1000 ms, so 500 ms after the due time the value is
    // about 0.5.
    fade = elapsed / (static_cast<float>(definition->fadeFrames) * kPieceFrameMs);
  }
  if (fade < kPieceFadedOut) {
    effects.SetEffectFade(piece, fade);
    return false;
  }
  RemovePiece(list, index);
  return true;
}

void RemovePiece(PartList& list, uint32_t index) {
  if (index >= PartList::kCapacity || list.pieces[index] == nullptr) return;
  Instance& piece = *list.pieces[index];
  // The slot is emptied before the removal calls, so the list no longer names the piece while they
  // run, and a second call for this index returns at the test above. The count stays as it is,
  // which keeps the other pieces matched to their definitions.
  list.pieces[index] = nullptr;
  GetRenderNeighbour().SetEffectFade(piece, kPieceFadedOut);
  list.records[index].state = PieceState::kRemoved;
  RemoveInstancePhysics(piece);
  RemoveInstance(piece, RemovalKind::kGone, true);
}

bool RemovePiecesBelowKillHeight(PartList& list, float killHeight) {
  bool anyLeft = false;
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (list.pieces[i] == nullptr) continue;
    // A piece exactly at the kill height stays. A list without pieces answers true, as nothing is
    // left in it.
    if (list.pieces[i]->position.z < killHeight) {
      RemovePiece(list, i);
    } else {
      anyLeft = true;
    }
  }
  return !anyLeft;
}

void DestroyPiece(PieceRecord& record, const PieceDefinition& definition, Instance& piece, uint32_t now) {
  record.hitPoints = 0;
  // Fading is set at once although the fade itself waits for the time below; DamagePiece takes
  // launched pieces only, so further hits during the wait are ignored. Unlike a launch, 0 frames
  // here means the fade starts now.
  record.state = PieceState::kFading;
  record.time = DueAfterFrames(now, definition.framesUntilFade);
  if (MarkupManager* markups = GetMarkupManager()) markups->RemoveInstanceMarkups(piece);
  if (definition.destroyedAnim != kNoFamilyAnim) PlayAnimOnce(piece, definition.destroyedAnim);
}

bool DamagePiece(PartList& list, const PieceDamageMessage& message, std::span<const PieceDefinition> definitions,
                 uint32_t now) {
  if (message.piece == nullptr) return false;
  for (uint32_t i = 0; i < list.Size(); ++i) {
    // The piece is found by its address, and one that is waiting, fading or removed takes no
    // damage.
    if (list.pieces[i] != message.piece || list.records[i].state != PieceState::kLaunched) continue;
    const PieceDefinition* definition = DefinitionAt(definitions, i);
    if (definition == nullptr || definition->takesDamage == 0) return false;
    if (!AcceptsDamage(definition->damageFilter, message.source)) return false;
    PieceRecord& record = list.records[i];
    const float whole = static_cast<float>(definition->hitPoints);
    // The share before the hit must be taken before the hit points change. With 100 whole, 80 left
    // and an amount of 35.9, 35 is subtracted and the shares are 0.8 before and 0.45 after, so a
    // damage state at 0.5 is crossed. A definition without hit points gives 0 for both shares.
    const float before = whole > 0.0f ? static_cast<float>(record.hitPoints) / whole : 0.0f;
    // The amount is truncated; clamped first so a huge one cannot overflow the 16-bit count.
    const float given = std::isnan(message.amount) ? 0.0f : message.amount;
    const auto amount = static_cast<int32_t>(std::clamp(given, -65536.0f, 65536.0f));
    // The subtraction runs in 32 bits, where the clamped amount fits, and the result is clamped
    // again before it is narrowed to 16.
    record.hitPoints = static_cast<int16_t>(std::clamp(record.hitPoints - amount, -32768, 32767));
    if (record.hitPoints <= 0) {
      DestroyPiece(record, *definition, *message.piece, now);
      return true;
    }
    const float after = whole > 0.0f ? static_cast<float>(record.hitPoints) / whole : 0.0f;
    if (const PieceDamageState* state = FindCrossedDamageState(definition->DamageStates(), before, after)) {
      ShowDamageState(*message.piece, *state);
    }
    return true;
  }
  return false;
}

bool AcceptsDamage(const PieceDamageFilter* filter, const PieceDamageSource& source) {
  if (filter == nullptr) return true;
  if (filter->sources != nullptr) {
    for (uint32_t i = 0; i < filter->sourceCount; ++i) {
      // A listed id is accepted whatever its kind and object flags are.
      if (filter->sources[i] == source.id) return true;
    }
  }
  if ((filter->flags & PieceDamageFilter::kListedOnly) != 0) return source.kind == 0;
  struct KindBits {
    uint32_t kind, character, object;
  };
  constexpr KindBits kKinds[] = {{2, PieceDamageFilter::kCharacterKind2, PieceDamageFilter::kObjectKind2},
                                 {3, PieceDamageFilter::kCharacterKind3, PieceDamageFilter::kObjectKind3},
                                 {4, PieceDamageFilter::kCharacterKind4, PieceDamageFilter::kObjectKind4}};
  constexpr uint32_t kCharacter = 0x8;
  constexpr uint32_t kObject = 0x10;
  // Both the kind and the object flag must fit: a source of kind 3 with object flag 0x10 needs
  // kObjectKind3 set in the filter. Kinds other than 2, 3 and 4 match no row and are refused.
  for (const KindBits& k : kKinds) {
    if (source.kind != k.kind) continue;
    if ((source.objectFlags & kCharacter) != 0 && (filter->flags & k.character) != 0) return true;
    if ((source.objectFlags & kObject) != 0 && (filter->flags & k.object) != 0) return true;
  }
  return false;
}

bool TriggerAccepts(const TriggerDefinition& trigger, const TriggerHit& hit) {
  constexpr uint32_t kPushKind = 10;
  constexpr uint32_t kAnyoneKind = 6;
  constexpr uint32_t kPlayerKind13 = 13;
  constexpr uint32_t kLastBitKind = 5;
  if (hit.kind == kPushKind && (trigger.flags & TriggerDefinition::kContact) != 0 &&
      (hit.first.Length() > trigger.firstThreshold || hit.second.Length() > trigger.secondThreshold)) {
    return true;
  }
  if (hit.byPlayer) {
    // The kind's range is tested before the shift, as a larger kind would reach bits with other
    // meanings. Kind 2 tests the bit two places above kPlayerKind0.
    if (hit.kind <= kLastBitKind && (trigger.flags & (TriggerDefinition::kPlayerKind0 << hit.kind)) != 0) return true;
    if (hit.kind == kPlayerKind13 && (trigger.secondFlags & TriggerDefinition::kPlayerKind13) != 0) return true;
  }
  return hit.kind == kAnyoneKind && (trigger.flags & TriggerDefinition::kAnyoneKind6) != 0;
}

}  // namespace zyn
