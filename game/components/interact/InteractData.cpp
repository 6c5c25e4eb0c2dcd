/*
 * Checks an interact block in place before its pointers are followed. InteractBlockFits walks from
 * the block to its profiles, advertise profiles, interactions and user variables, and tests an
 * array's extent before it reads an element. The fault helpers return null for a good record or a
 * fixed message for the first bad one; the walk stops there and hands the message out through
 * `why`. InstallInteractDataHooks registers the walk under the block's component key as the check
 * for such definitions.
 */
#include "game/components/interact/InteractData.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/interact/AttackInteraction.h"
#include "game/components/interact/CarryInteraction.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/components/interact/LoadedText.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

namespace {

// A null point of interest counts as fitting, since a volume may have none.
bool PoiFits(const PointOfInterest* poi, const void* section, size_t size) {
  return poi == nullptr || ElementsInsideSection(poi, 1, section, size);
}

// Mode 2's rows end at a null record; each row and record lies inside the section.
bool TypedAlignmentsFit(const TypedAlignment* rows, const void* section, size_t size) {
  // The list carries no count, so the section bound is what stops an unterminated one: with 20
  // bytes left, the 8-byte rows at offsets 0 and 8 fit, the one at 16 does not, and the result is
  // false. A row has to be inside before its record is read, the ending row included.
  for (const TypedAlignment* row = rows;; ++row) {
    if (!ElementsInsideSection(row, 1, section, size)) return false;
    if (row->record.Get() == nullptr) return true;
    if (!PoiFits(row->record, section, size)) return false;
  }
}

bool AlignmentFits(const InteractProfile& profile, const void* section, size_t size) {
  const void* alignment = profile.alignment.Get();
  if (alignment == nullptr) return true;
  // Only mode 2 changes how the untyped pointer is read. With any other value, mode 0 included, a
  // non-null alignment is checked as a single 36-byte point of interest.
  if (profile.alignmentMode == static_cast<uint32_t>(AlignmentMode::kPerCharacterType))
    return TypedAlignmentsFit(static_cast<const TypedAlignment*>(alignment), section, size);
  return PoiFits(static_cast<const PointOfInterest*>(alignment), section, size);
}

// Returns null when the profile fits, else a string literal, which stays valid after the call. The
// first failure wins, so a profile with a bad name and bad keys reports the name.
const char* ProfileFault(const InteractProfile& profile, const void* section, size_t size) {
  if (!LoadedTextFits(profile.name, section, size)) return "interact data: a profile's name lies outside the section";
  if (!InteractVolumeFits(profile.range, section, size))
    return "interact data: a profile's range volume lies outside the section";
  if (!LoadedListFits(profile.keys.Get(), profile.keyCount, section, size))
    return "interact data: a profile's keys lie outside the section";
  if (!AlignmentFits(profile, section, size)) return "interact data: a profile's alignment lies outside the section";
  if (!LoadedListFits(profile.requiredTraits.Get(), profile.requiredTraitCount, section, size) ||
      !LoadedListFits(profile.excludingTraits.Get(), profile.excludingTraitCount, section, size))
    return "interact data: a profile's traits lie outside the section";
  if (!LoadedListFits(profile.slotKeys.Get(), profile.slotKeyCount, section, size))
    return "interact data: a profile's slot keys lie outside the section";
  return nullptr;
}

// Same convention as ProfileFault: null means the record fits.
const char* AdvertiseFault(const AdvertiseProfile& profile, const void* section, size_t size) {
  if (!LoadedTextFits(profile.name, section, size))
    return "interact data: an advertise profile's name lies outside the section";
  if (!InteractVolumeFits(profile.volume, section, size))
    return "interact data: an advertise profile's volume lies outside the section";
  if (!LoadedListFits(profile.keys.Get(), profile.keyCount, section, size))
    return "interact data: an advertise profile's keys lie outside the section";
  return nullptr;
}

}  // namespace

bool InteractVolumeFits(const InteractVolume* volume, const void* section, size_t size) {
  if (volume == nullptr) return true;
  // The left test must come first: `poi` is a field of the volume, so it may be read only once the
  // volume itself is known to be inside.
  return ElementsInsideSection(volume, 1, section, size) && PoiFits(volume->poi, section, size);
}

// `why` is handed on only when refusing; on success nothing is written to it here, so read it only
// after a false result.
bool InteractBlockFits(const InteractBlock* block, const void* section, size_t size, const char** why) {
  if (block == nullptr || !ElementsInsideSection(block, 1, section, size))
    return RefuseLoaded(why, "interact data: the block lies outside the section");
  if (!LoadedListFits(block->profiles.Get(), block->profileCount, section, size))
    return RefuseLoaded(why, "interact data: the profiles lie outside the section");
  // The loop may index the array only because its whole extent passed just above; with no profiles
  // it does nothing.
  for (uint32_t i = 0; i < block->profileCount; ++i)
    if (const char* fault = ProfileFault(block->profiles[i], section, size)) return RefuseLoaded(why, fault);
  if (!LoadedListFits(block->advertises.Get(), block->advertiseCount, section, size))
    return RefuseLoaded(why, "interact data: the advertise profiles lie outside the section");
  for (uint32_t i = 0; i < block->advertiseCount; ++i)
    if (const char* fault = AdvertiseFault(block->advertises[i], section, size)) return RefuseLoaded(why, fault);
  // More interactions than a component holds are cut at initialisation; only those are read.
  const uint32_t interactions = block->interactionCount < kMaxInteractions ? block->interactionCount : kMaxInteractions;
  // The clamped count sets the extent: 12 listed interactions need only 8 x 256 = 2048 bytes
  // inside the section, and 3 need 768.
  if (!LoadedListFits(block->interactions.Get(), interactions, section, size))
    return RefuseLoaded(why, "interact data: the interactions lie outside the section");
  for (uint32_t i = 0; i < interactions; ++i) {
    const InteractionRecord& record = block->interactions[i];
    if (!LoadedListFits(record.characterTypes.Get(), record.characterTypeCount, section, size))
      return RefuseLoaded(why, "interact data: an interaction's character types lie outside the section");
    // The id picks the layout laid over the record's bytes. The lists found through that layout
    // are checked in addition to the character types, which every record has.
    if (record.id == kCarryInteractionId) {
      const auto& carry = *reinterpret_cast<const CarryInteraction*>(&record);
      if (!LoadedListFits(carry.pickupAnimations.Get(), carry.pickupAnimationCount, section, size) ||
          !LoadedListFits(carry.throwAnimations.Get(), carry.throwAnimationCount, section, size) ||
          !LoadedListFits(carry.pickupPoints.Get(), carry.pickupPointCount, section, size) ||
          !LoadedListFits(carry.attachSegments.Get(), carry.attachSegmentCount, section, size))
        return RefuseLoaded(why, "interact data: a carry interaction's lists lie outside the section");
      if (!NamedRecordsFit(carry.assignments.Get(), carry.assignmentCount, section, size))
        return RefuseLoaded(why, "interact data: a carry interaction's assignments lie outside the section");
    }
    if (record.id == kAttackInteractionId) {
      const auto& attack = *reinterpret_cast<const AttackInteraction*>(&record);
      if (!NamedRecordsFit(attack.throwConditions.Get(), attack.throwConditionCount, section, size))
        return RefuseLoaded(why, "interact data: an attack interaction's throw conditions lie outside the section");
      if (!LoadedTextFits(attack.throwVariable.Get(), section, size))
        return RefuseLoaded(why, "interact data: an attack interaction's throw variable lies outside the section");
    }
    if (record.id == kThrowableSourceInteractionId) {
      const auto& source = *reinterpret_cast<const ThrowableSourceInteraction*>(&record);
      if (!LoadedListFits(source.throwables.Get(), source.throwableCount, section, size))
        return RefuseLoaded(why, "interact data: a throwable source's object ids lie outside the section");
    }
    // Runs for each kept record whatever its id, after the id-specific lists.
    if (const char* fault = UseEntryFault(record, section, size)) return RefuseLoaded(why, fault);
  }
  if (!LoadedListFits(block->userVariables.Get(), block->userVariableCount, section, size))
    return RefuseLoaded(why, "interact data: the user variables lie outside the section");
  return true;
}

void InstallInteractDataHooks() {
  // The hook's signature is untyped, so this lambda restores the block type and passes the 32-bit
  // size on as size_t. The cast is right only for definitions stored under kInteractDataName, the
  // key used below.
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return InteractBlockFits(static_cast<const InteractBlock*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kInteractDataName), kFits});
}

}  // namespace zyn
