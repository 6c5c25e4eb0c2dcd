/*
 * Turns a JointTableSource into one ByteLayout that opens with the table record. The joint
 * definitions follow as a single array, then the effect lists, the limit sets, the motor sets and
 * the ranges, each linked to its owner by a noted pointer. What a definition holds depends on its
 * joint type, so the same bytes can mean different things in two definitions.
 */
#include "tools/packer/objects/physics/JointDefTableWriter.h"

#include "game/physics/components/JointDefs.h"

namespace packer {

namespace {

/// Room reserved up front: g++ 12 at -O3 misreads the first growth of an empty layout
/// (-Warray-bounds), and a table rarely needs more.
constexpr size_t kJointTableFirstBlock = 1024;

// Returns the offset of the count word, with the sets packed behind it. Two sets take 68 bytes,
// the second at 36. An empty list still yields a block, holding just a count of 0.
uint32_t WriteSets(ByteLayout& out, const std::vector<std::array<uint8_t, 32>>& sets) {
  const uint32_t at = out.Append(4 + 32 * sets.size());
  out.Put<uint32_t>(at, static_cast<uint32_t>(sets.size()));
  for (size_t i = 0; i < sets.size(); ++i) memcpy(out.bytes.data() + at + 4 + 32 * i, sets[i].data(), 32);
  return at;
}

}  // namespace

ByteLayout WriteJointDefTable(const JointTableSource& source) {
  ByteLayout out;
  out.bytes.reserve(kJointTableFirstBlock);
  const uint32_t table = out.Append(sizeof(zyn::JointDefTable));
  out.Put<uint32_t>(table, static_cast<uint32_t>(source.joints.size()));
  // The array is claimed whole before effect lists are appended, which keeps definition i at defs
  // + i * sizeof(JointDef). Without joints the count is 0 and no pointer is noted.
  const uint32_t defs = out.Append(source.joints.size() * sizeof(zyn::JointDef));
  if (!source.joints.empty()) out.Point(table + offsetof(zyn::JointDefTable, definitions), defs);
  for (size_t i = 0; i < source.joints.size(); ++i) {
    const JointDefSource& joint = source.joints[i];
    const auto at = static_cast<uint32_t>(defs + i * sizeof(zyn::JointDef));
    out.bytes[at] = joint.type;
    // Gears and pulleys have field sets of their own; the remaining types are written with an
    // anchor spec.
    if (joint.type == static_cast<uint8_t>(zyn::JointType::kGear)) {
      out.Put<uint16_t>(at + zyn::JointDef::kGearOwnIndex, joint.gearOwnIndex);
    } else if (joint.type == static_cast<uint8_t>(zyn::JointType::kPulley)) {
      out.bytes[at + zyn::JointDef::kPulleyModel] = joint.model;
      out.bytes[at + zyn::JointDef::kPulleyAnchorMarker] = joint.marker;
      out.bytes[at + zyn::JointDef::kPulleyFixedMarker] = joint.fixedMarker;
    } else {
      const uint32_t spec = at + zyn::JointDef::kAnchorSpec;
      out.Put<int32_t>(spec, joint.anchorKind);
      out.bytes[spec + 4] = joint.model;
      out.bytes[spec + 5] = joint.marker;
      if (joint.anchorKind == zyn::JointAnchorSpec::kBodyMarker) out.Put<uint32_t>(spec + 6, joint.markerRef);
      out.Put<int32_t>(spec + 8, joint.ragdollPart);
      if (joint.anchorKind == zyn::JointAnchorSpec::kRagdollMarker) out.Put<uint32_t>(spec + 12, joint.markerRef);
    }
    // Gears and pulleys keep the ratio at the same offset, so one write serves both after their
    // separate fields.
    if (joint.type == static_cast<uint8_t>(zyn::JointType::kGear) || joint.type == static_cast<uint8_t>(zyn::JointType::kPulley)) {
      out.Put<float>(at + zyn::JointDef::kRatio, joint.ratio);
    }
    if (joint.makesRope) out.bytes[at + zyn::JointDef::kMakesRope] = 1;
    // Flag and pointer are set together, so the flag is never raised here without a list behind
    // it.
    if (!joint.effects.empty()) {
      out.bytes[at + offsetof(zyn::JointDef, playEffects)] = 1;
      out.Point(at + offsetof(zyn::JointDef, effects), out.AppendArray(joint.effects));
    }
  }
  // Both set pointers are noted even for empty lists, because WriteSets then still gives them a
  // count to point at. Definitions and ranges get a pointer only when they have entries.
  out.Point(table + offsetof(zyn::JointDefTable, limitSets), WriteSets(out, source.limitSets));
  out.Point(table + offsetof(zyn::JointDefTable, motorSets), WriteSets(out, source.motorSets));
  out.Put<uint32_t>(table + offsetof(zyn::JointDefTable, rangeCount), static_cast<uint32_t>(source.ranges.size()));
  if (!source.ranges.empty()) {
    const uint32_t ranges = out.Append(source.ranges.size() * sizeof(zyn::JointRangeDef));
    out.Point(table + offsetof(zyn::JointDefTable, ranges), ranges);
    for (size_t i = 0; i < source.ranges.size(); ++i) {
      const auto at = static_cast<uint32_t>(ranges + i * sizeof(zyn::JointRangeDef));
      // The type byte is followed by the axis at 4, the two float words at 8 and 12, and the
      // selector byte at 16.
      out.bytes[at] = source.ranges[i].type;
      out.Put<int32_t>(at + 4, source.ranges[i].axis);
      out.Put<float>(at + 8, source.ranges[i].words[0]);
      out.Put<float>(at + 12, source.ranges[i].words[1]);
      out.bytes[at + 16] = source.ranges[i].selector;
    }
  }
  return out;
}

}  // namespace packer
