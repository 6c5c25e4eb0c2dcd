/*
 * Lays out an interact block as a fixed head, three blocks of rows (profiles, advertise profiles,
 * interactions) and the data those rows point at. AppendInteractBlock reserves a block of rows,
 * then calls a Put helper per row; the helpers write fixed fields in place and append texts,
 * lists, volumes and points of interest at the end of the layout. Places are passed around as
 * offsets, which stay valid as the layout grows. Put helpers fill space that already exists, while
 * Append helpers add a record and return its offset for the caller to link.
 */
#include "tools/packer/objects/items/InteractBlockWriter.h"

#include <cstddef>
#include <utility>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

namespace {

using zyn::AdvertiseProfile;
using zyn::InteractBlock;
using zyn::InteractProfile;
using zyn::InteractVolume;
using zyn::PointOfInterest;

// An empty text is still appended and pointed at, so the word is set either way.
void PutText(ByteLayout& out, uint32_t pointer, const std::string& text) { out.Point(pointer, out.AppendText(text)); }

// `record` is the start of a row reserved as an InteractionRecord. CarryInteraction's offsets
// count from that same start, so the carry fields share the row and have to fit within its size.
void PutCarry(ByteLayout& out, uint32_t record, const CarryContents& carry) {
  using zyn::CarryInteraction;
  out.Put<uint8_t>(record + offsetof(CarryInteraction, pickupFlags), carry.pickupFlags);
  // Pairs each float with its offset, so that one loop writes them all; a new float field needs
  // just one more row here.
  const std::pair<size_t, float> floats[] = {
      {offsetof(CarryInteraction, pickupSearchRadius), carry.pickupSearchRadius},
      {offsetof(CarryInteraction, pickupApproachMin), carry.pickupApproachMin},
      {offsetof(CarryInteraction, pickupReach), carry.pickupReach},
      {offsetof(CarryInteraction, pickupFacingTolerance), carry.pickupFacingTolerance},
      {offsetof(CarryInteraction, throwApproachSpeed), carry.throwApproachSpeed},
      {offsetof(CarryInteraction, throwReach), carry.throwReach},
      {offsetof(CarryInteraction, throwBandMin), carry.throwBandMin},
      {offsetof(CarryInteraction, throwBandMax), carry.throwBandMax},
      {offsetof(CarryInteraction, throwFacingTolerance), carry.throwFacingTolerance},
      {offsetof(CarryInteraction, carryValue), carry.carryValue},
  };
  for (const auto& [offset, value] : floats) out.Put<float>(record + static_cast<uint32_t>(offset), value);
  PutList(out, record + offsetof(CarryInteraction, pickupAnimations), carry.pickupAnimations);
  PutCount(out, record + offsetof(CarryInteraction, pickupAnimationCount), carry.pickupAnimations.size());
  PutList(out, record + offsetof(CarryInteraction, throwAnimations), carry.throwAnimations);
  PutCount(out, record + offsetof(CarryInteraction, throwAnimationCount), carry.throwAnimations.size());
  PutList(out, record + offsetof(CarryInteraction, pickupPoints), carry.pickupPoints);
  PutCount(out, record + offsetof(CarryInteraction, pickupPointCount), carry.pickupPoints.size());
  PutList(out, record + offsetof(CarryInteraction, attachSegments), carry.attachSegments);
  PutCount(out, record + offsetof(CarryInteraction, attachSegmentCount), carry.attachSegments.size());
  // PutAssignments takes the offsets of both words, the count first and the pointer second,
  // whereas the lists above set the two in separate calls.
  PutAssignments(out, record + offsetof(CarryInteraction, assignmentCount), record + offsetof(CarryInteraction, assignments),
                 carry.assignments);
}

void PutThrowableSource(ByteLayout& out, uint32_t record, const ThrowableSourceContents& source) {
  using zyn::ThrowableSourceInteraction;
  out.Put<uint32_t>(record + offsetof(ThrowableSourceInteraction, sourceFlags), source.sourceFlags);
  PutList(out, record + offsetof(ThrowableSourceInteraction, throwables), source.throwables);
  PutCount(out, record + offsetof(ThrowableSourceInteraction, throwableCount), source.throwables.size());
}

// Writes into the same interaction row as the other parts, using AttackInteraction's offsets.
void PutAttackThrows(ByteLayout& out, uint32_t record, const AttackThrowContents& throws) {
  using zyn::AttackInteraction;
  out.Put<int32_t>(record + offsetof(AttackInteraction, throwAlliance), throws.alliance);
  out.Put<uint32_t>(record + offsetof(AttackInteraction, throwObjectCount), throws.objectCount);
  PutUseConditions(out, record + offsetof(AttackInteraction, throwConditionCount),
                   record + offsetof(AttackInteraction, throwConditions), throws.conditions);
  // Unlike PutText, an empty name appends nothing and leaves the pointer word as it was; the scope
  // is written in both cases.
  if (!throws.variable.empty())
    out.Point(record + offsetof(AttackInteraction, throwVariable), out.AppendText(throws.variable));
  out.Put<int32_t>(record + offsetof(AttackInteraction, throwVariableScope), throws.variableScope);
}

// Appends an unlinked record: the caller has to point a word at the returned offset. PutVolume and
// PutAlignment both do so.
uint32_t AppendPoi(ByteLayout& out, const PoiContents& poi) {
  const uint32_t at = out.Append(sizeof(PointOfInterest));
  out.Put<uint8_t>(at + offsetof(PointOfInterest, kind), poi.kind);
  out.Put<int16_t>(at + offsetof(PointOfInterest, index), poi.index);
  for (uint32_t i = 0; i < 3; ++i) {
    // Position and rotation are three adjacent floats, so i = 2 writes 8 bytes into each.
    out.Put<float>(at + offsetof(PointOfInterest, position) + 4 * i, poi.position[i]);
    out.Put<float>(at + offsetof(PointOfInterest, rotation) + 4 * i, poi.rotation[i]);
  }
  out.Put<uint32_t>(at + offsetof(PointOfInterest, headingOnly), poi.headingOnly ? 1 : 0);
  return at;
}

// Without a volume nothing is appended and the word at `pointer` is not touched, so it keeps the
// value it had when its row was reserved.
void PutVolume(ByteLayout& out, uint32_t pointer, const std::optional<VolumeContents>& volume) {
  if (!volume) return;
  const uint32_t at = out.Append(sizeof(InteractVolume));
  // The link can be made before the volume is filled, since it depends on the offset alone and not
  // on the contents.
  out.Point(pointer, at);
  out.Put<uint32_t>(at, volume->shape);
  // Six adjacent floats: i = 5 writes 20 bytes past the start of dims. What they mean depends on
  // the shape; a sphere has its radius in the first.
  for (uint32_t i = 0; i < 6; ++i) out.Put<float>(at + offsetof(InteractVolume, dims) + 4 * i, volume->dims[i]);
  if (volume->poi) out.Point(at + offsetof(InteractVolume, poi), AppendPoi(out, *volume->poi));
  out.Put<uint32_t>(at + offsetof(InteractVolume, pointKind), volume->pointKind);
  out.Put<float>(at + offsetof(InteractVolume, facingAngle), volume->facingAngle);
  out.Put<float>(at + offsetof(InteractVolume, extraReach), volume->extraReach);
  out.Put<float>(at + offsetof(InteractVolume, sightRadius), volume->sightRadius);
  out.Put<uint8_t>(at + offsetof(InteractVolume, flags), volume->flags);
}

// Takes the start of the profile row rather than the alignment word, because the mode, the
// settings and the pointer all sit in that row.
void PutAlignment(ByteLayout& out, uint32_t at, const InteractProfileContents& profile) {
  out.Put<uint32_t>(at + offsetof(InteractProfile, alignmentMode), profile.alignmentMode);
  PutFields(out, at + offsetof(InteractProfile, settings), profile.settings);
  const uint32_t pointer = at + offsetof(InteractProfile, alignment);
  // The mode decides what the alignment word leads to: an array of rows by character type, or a
  // single point of interest. The contents for the other case are ignored. Two typed alignments
  // reserve three rows, the last one left unfilled as the end mark; an empty list still gets that
  // end row and a pointer to it.
  if (profile.alignmentMode == static_cast<uint32_t>(zyn::AlignmentMode::kPerCharacterType)) {
    // Rows ended by a null record.
    const uint32_t rows = out.Append((profile.typedAlignments.size() + 1) * sizeof(zyn::TypedAlignment));
    out.Point(pointer, rows);
    for (size_t i = 0; i < profile.typedAlignments.size(); ++i) {
      const auto row = static_cast<uint32_t>(rows + i * sizeof(zyn::TypedAlignment));
      // A row is the character type followed by a pointer at +4. The points of interest are
      // appended behind the reserved rows, so the array stays in one piece.
      out.Put<int32_t>(row, profile.typedAlignments[i].characterType);
      out.Point(row + 4, AppendPoi(out, profile.typedAlignments[i].record));
    }
  } else if (profile.alignment) {
    // With no alignment given, the pointer word is left alone.
    out.Point(pointer, AppendPoi(out, *profile.alignment));
  }
}

// Fills one reserved profile row. The type named in each Put sets how many bytes are written, so
// it must match the width of the field in InteractProfile; a wider type would run over the
// neighbouring field.
void PutProfile(ByteLayout& out, uint32_t at, const InteractProfileContents& profile) {
  PutText(out, at + offsetof(InteractProfile, name), profile.name);
  PutVolume(out, at + offsetof(InteractProfile, range), profile.volume);
  out.Put<int32_t>(at + offsetof(InteractProfile, slot), profile.slot);
  out.Put<int32_t>(at + offsetof(InteractProfile, secondSlot), profile.secondSlot);
  // startsEnabled becomes the whole startFlags byte, which is separate from the `flags` byte
  // copied a few lines below.
  out.Put<uint8_t>(at + offsetof(InteractProfile, startFlags), profile.startsEnabled ? InteractProfile::kStartsEnabled : 0);
  out.Put<uint32_t>(at + offsetof(InteractProfile, endAction), profile.endAction);
  out.Put<uint8_t>(at + offsetof(InteractProfile, placeCount), profile.placeCount);
  out.Put<uint8_t>(at + offsetof(InteractProfile, flags), profile.flags);
  PutList(out, at + offsetof(InteractProfile, keys), profile.keys);
  PutCount(out, at + offsetof(InteractProfile, keyCount), profile.keys.size());
  PutAlignment(out, at, profile);
  out.Put<uint32_t>(at + offsetof(InteractProfile, animGoal), profile.animGoal);
  PutList(out, at + offsetof(InteractProfile, requiredTraits), profile.requiredTraits);
  PutCount(out, at + offsetof(InteractProfile, requiredTraitCount), profile.requiredTraits.size());
  PutList(out, at + offsetof(InteractProfile, excludingTraits), profile.excludingTraits);
  PutCount(out, at + offsetof(InteractProfile, excludingTraitCount), profile.excludingTraits.size());
  // The count goes in before its list here; the order does not matter, because they are separate
  // words in the row.
  PutCount(out, at + offsetof(InteractProfile, slotKeyCount), profile.slotKeys.size());
  PutList(out, at + offsetof(InteractProfile, slotKeys), profile.slotKeys);
  out.Put<uint8_t>(at + offsetof(InteractProfile, lendAtStart), profile.lendAtStart);
  out.Put<uint8_t>(at + offsetof(InteractProfile, lendAtEnd), profile.lendAtEnd);
  out.Put<uint32_t>(at + offsetof(InteractProfile, kind), profile.kind);
  out.Put<float>(at + offsetof(InteractProfile, speedLimit), profile.speedLimit);
  out.Put<uint8_t>(at + offsetof(InteractProfile, needsLighter), profile.needsLighter);
  out.Put<uint32_t>(at + offsetof(InteractProfile, waitDisabled), profile.waitDisabled);
  out.Put<float>(at + offsetof(InteractProfile, waitTime), profile.waitTime);
  out.Put<int32_t>(at + offsetof(InteractProfile, syncMode), profile.syncMode);
  out.Put<float>(at + offsetof(InteractProfile, holdTime), profile.holdTime);
  out.Put<float>(at + offsetof(InteractProfile, holdTimeMode2), profile.holdTimeMode2);
  out.Put<uint32_t>(at + offsetof(InteractProfile, holdEnabled), profile.holdEnabled);
  out.Put<uint32_t>(at + offsetof(InteractProfile, attachMode), profile.attachMode);
  out.Put<uint8_t>(at + offsetof(InteractProfile, attachKind), profile.attachKind);
  out.Put<uint16_t>(at + offsetof(InteractProfile, attachIndex), profile.attachIndex);
  out.Put<uint8_t>(at + offsetof(InteractProfile, keepTakeOffMode1), profile.keepTakeOffMode1);
  out.Put<uint8_t>(at + offsetof(InteractProfile, keepTakeOffMode23), profile.keepTakeOffMode23);
  out.Put<uint32_t>(at + offsetof(InteractProfile, familyWord), profile.familyWord);
  out.Put<uint8_t>(at + offsetof(InteractProfile, entryFlags), profile.entryFlags);
}

// A shorter counterpart of PutProfile for AdvertiseProfile rows. The flags byte comes from
// startsEnabled alone, so it is 1 or 0.
void PutAdvertise(ByteLayout& out, uint32_t at, const AdvertiseProfileContents& profile) {
  PutText(out, at + offsetof(AdvertiseProfile, name), profile.name);
  PutVolume(out, at + offsetof(AdvertiseProfile, volume), profile.volume);
  out.Put<uint8_t>(at + offsetof(AdvertiseProfile, flags), profile.startsEnabled ? 1 : 0);
  PutList(out, at + offsetof(AdvertiseProfile, keys), profile.keys);
  PutCount(out, at + offsetof(AdvertiseProfile, keyCount), profile.keys.size());
}

}  // namespace

// Sets the shape and the first dimension and leaves the rest at the defaults of VolumeContents;
// the caller can still add a point of interest or a reach to the returned value.
VolumeContents SphereVolume(float radius) {
  VolumeContents volume;
  volume.shape = static_cast<uint32_t>(zyn::VolumeShape::kSphere);
  volume.dims[0] = radius;
  return volume;
}

// The head is appended first, so the returned offset is where the block starts, and the data it
// points at follows.
uint32_t AppendInteractBlock(ByteLayout& out, const InteractBlockContents& block) {
  const uint32_t at = out.Append(sizeof(InteractBlock));
  out.Put<uint8_t>(at + offsetof(InteractBlock, flags), block.flags);
  // All profile rows are reserved before the first is filled. PutProfile appends names and lists,
  // so growing the array row by row would put profile 0's name where row 1 has to start. Row 2 is
  // at profiles + 2 * sizeof(InteractProfile).
  const uint32_t profiles =
      AppendRows(out, at + offsetof(InteractBlock, profiles), block.profiles.size(), sizeof(InteractProfile));
  PutCount(out, at + offsetof(InteractBlock, profileCount), block.profiles.size());
  for (size_t i = 0; i < block.profiles.size(); ++i)
    PutProfile(out, static_cast<uint32_t>(profiles + i * sizeof(InteractProfile)), block.profiles[i]);
  const uint32_t advertises =
      AppendRows(out, at + offsetof(InteractBlock, advertises), block.advertises.size(), sizeof(AdvertiseProfile));
  PutCount(out, at + offsetof(InteractBlock, advertiseCount), block.advertises.size());
  for (size_t i = 0; i < block.advertises.size(); ++i)
    PutAdvertise(out, static_cast<uint32_t>(advertises + i * sizeof(AdvertiseProfile)), block.advertises[i]);
  const uint32_t interactions = AppendRows(out, at + offsetof(InteractBlock, interactions), block.interactions.size(),
                                           sizeof(zyn::InteractionRecord));
  // A count given by the caller wins over the number of rows: 3 interactions with an
  // interactionCount of 5 write 5, though 3 rows are laid out. A given 0 is written as 0, since
  // value_or tests for presence and not for zero.
  PutCount(out, at + offsetof(InteractBlock, interactionCount), block.interactionCount.value_or(block.interactions.size()));
  for (size_t i = 0; i < block.interactions.size(); ++i) {
    const auto record = static_cast<uint32_t>(interactions + i * sizeof(zyn::InteractionRecord));
    const InteractionContents& interaction = block.interactions[i];
    // The id is the first word of the row and the flag byte follows at +4; both are common to all
    // interactions, whichever optional parts come next.
    out.Put<uint32_t>(record, interaction.id);
    out.Put<uint8_t>(record + 4, interaction.startsDisabled ? zyn::InteractionRecord::kStartsDisabled : 0);
    PutList(out, record + offsetof(zyn::InteractionRecord, characterTypes), interaction.characterTypes);
    PutCount(out, record + offsetof(zyn::InteractionRecord, characterTypeCount), interaction.characterTypes.size());
    // The four optional parts write to the same row, each at the offsets of its own type. If more
    // than one is set, a field at a shared offset keeps the value written last, so the order of
    // these lines matters then.
    if (interaction.carry.has_value()) PutCarry(out, record, *interaction.carry);
    if (interaction.throwableSource.has_value()) PutThrowableSource(out, record, *interaction.throwableSource);
    if (interaction.use.has_value()) PutUseEntry(out, record, *interaction.use);
    if (interaction.attackThrows.has_value()) PutAttackThrows(out, record, *interaction.attackThrows);
  }
  // The user variables are the last data appended; their pointer and count are words of the head,
  // not of a row.
  PutList(out, at + offsetof(InteractBlock, userVariables), block.userVariables);
  PutCount(out, at + offsetof(InteractBlock, userVariableCount), block.userVariables.size());
  return at;
}

}  // namespace packer
