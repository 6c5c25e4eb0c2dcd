// The readable sources of objects and of the unit name list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <sstream>

#include "engine/anim/layered/AnimEventFiring.h"
#include "engine/fx/spawn/DefaultEffects.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/world/emitters/FlashEntry.h"
#include "engine/world/emitters/LightDefinition.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/drawing/ReflectiveSurfaces.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "engine/script/natives/world/TriggerData.h"
#include "game/components/families/FaderFamily.h"
#include "game/components/families/PropFamily.h"
#include "game/components/parts/MeshRecords.h"
#include "game/components/families/TetherFamily.h"
#include "game/physics/families/ropes/HangingRopeRecords.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"
#include "tools/packer/anim/AnimGraphWriter.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/PlayerRecordWriter.h"
#include "tools/packer/PackToolConverters.h"
#include "game/physics/RigidbodyComponent.h"

namespace packer {
namespace {

// A full object source is read field by field, then the record its record line built. The numbers
// mix hexadecimal and decimal, so 0x0C must come back as id 12. A statement the text leaves out
// keeps its default, as the tuning check shows.
TEST(ObjectSourcesTest, ReadsTheObjectAndItsRecord) {
  ObjectContents object;
  std::string error;
  // The parse is asserted rather than expected because the checks below mean nothing on a refused
  // source. The text opens with a comment line, which must be skipped without counting as a
  // statement.
  ASSERT_TRUE(ParseObjectSource("# a crate\nid 0x0C\nflags 0x2000 8\ntype 17\ninstance-flags 0x40\nportal 1.5\nscale 2\n"
                                "record progression\nentry 5 6 7\n",
                                "crate.object.txt", &object, &error))
      << error;
  EXPECT_EQ(object.objectId, 12u);
  EXPECT_EQ(object.portalHeight, 1.5f);
  EXPECT_EQ(object.scale, 2.0f);
  EXPECT_EQ(object.tuning, 60.0f);  // not given
  EXPECT_EQ(object.flags1, 0x2000u);
  EXPECT_EQ(object.flags2, 8u);
  EXPECT_EQ(object.objectType, 17);
  EXPECT_EQ(object.instanceFlags, 0x40);
  ObjectContents wide;
  // Instance flags are held in one byte, so 256 is the first value that no longer fits, while the
  // 0x40 above does. The refusal guards against silently storing 0.
  EXPECT_FALSE(ParseObjectSource("id 12\ninstance-flags 256\n", "wide.object.txt", &wide, &error)) << "a byte";
  // The entry line adds three 4-byte words, which is the 12 in this bound. The size is asserted
  // before the copy below, which would otherwise read past the bytes on a short record.
  ASSERT_GE(object.record.size(), 44u + 12u);
  uint32_t id;
  // Pointers in a packed record are kept apart from the bytes: each has the offset of its word and
  // a target that is itself a byte offset into the record. The first target leads to the entry,
  // whose first word is the id 5.
  memcpy(&id, object.record.data() + object.recordPointers.at(0).target, 4);
  EXPECT_EQ(id, 5u);
}

// A material id inside a record needs two things: the id in the record's word, and an entry in the
// resource list telling where that word is and what kind of section it names. Both halves are
// checked, for offsets 4252 and 7680.
TEST(ObjectSourcesTest, RenderMaterialLinesNameTheScreenEffectsMaterialsInTheRenderRecord) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 1\nrecord general-bank\nrender-material 4252 77\nrender-material 7680 78\n",
                                "bank.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.recordResources.size(), 2u);
  // The offset on the line counts from the start of the render record, while the resource offset
  // counts from the start of all packed bytes. Taking 4252 away from the first gives the render
  // record's start, and the second must then lie at that start plus 7680.
  const uint32_t record = object.recordResources[0].offset - 4252;
  EXPECT_EQ(object.recordResources[0].sectionType, 10) << "a material";
  EXPECT_EQ(object.recordResources[1].offset, record + 7680);
  // The last word named begins at 7680 and is four bytes long, so the bytes must reach at least
  // 7684 past the render record's start.
  ASSERT_GE(object.record.size(), record + 7684u);
  uint32_t id = 0;
  memcpy(&id, object.record.data() + record + 4252, sizeof(id));
  EXPECT_EQ(id, 77u);
}

// A run line is shorthand for one light-material line per index, with both ends included. Indices
// 22 to 31 are ten words, and index 0 from the single line makes the eleventh resource.
TEST(ObjectSourcesTest, ALightMaterialsRunGivesEachIndexOfItTheOneMaterial) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 1\nrecord general-bank\nlight-material 0 70\nlight-materials 22 31 74\n",
                                "bank.object.txt", &object, &error))
      << error;
  // One relocated material word a index: the mark, then the ten point-light variants.
  ASSERT_EQ(object.recordResources.size(), 11u);
  // The index 0 line comes first, so the first resource marks the start of the material table. A
  // later index lies four bytes further on per step, so index 22 is at first + 88 and index 31 at
  // first + 124.
  const uint32_t first = object.recordResources[0].offset;
  // The id is copied out with memcpy because the record is a plain byte vector, and reading a
  // uint32_t straight through a cast pointer would break the aliasing and alignment rules.
  const auto idAt = [&](uint32_t offset) {
    uint32_t id = 0;
    memcpy(&id, object.record.data() + offset, sizeof(id));
    return id;
  };
  EXPECT_EQ(idAt(first), 70u);
  for (uint32_t index = 22; index <= 31; ++index) EXPECT_EQ(idAt(first + index * 4), 74u) << "index " << index;
  // Indices 21 and 32 are the neighbours on either side of the run. Their words stay zero, which
  // catches a run that starts one early or ends one late.
  EXPECT_EQ(idAt(first + 21 * 4), 0u) << "the run ends where it says";
  EXPECT_EQ(idAt(first + 32 * 4), 0u);
}

// Effect lines depend on what came before: an emitter line opens an emitter in the set, and the
// emitter lines after it fill that emitter, as a wind-node does for the last effect-wind. The
// first half reads one of nearly every kind of line, and the second half breaks that order or a
// value range.
TEST(ObjectSourcesTest, EffectLinesBuildTheDefaultSetInOrderAndRefuseStrayOrBadOnes) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 33\neffect-set 9033 player-bound\nemitter\nemitter-flags 1 0 4\n"
                                "emitter-kind 3 1\nemitter-float 76 0.75\nemitter-vector 2 0 0 1\n"
                                "emitter-colour 255 128 0 200\nemitter-gradient 1 10 20 30 40\nemitter-track 7 0 16 32 48 64 80 96 112 128 144 160 176 "
                                "192 208 224 240\nemitter-sheet 4 2 1 8\nemitter-point 1 2\nemitter-event 1 0.5 3\n"
                                "emitter-collision 2 4 3\nemitter-surface 0 9001\nemitter-surface 12 -5\n"
                                "effect-wind 1 0\nwind-node 1 1 100 20 1 2 3 4 5 6 7 8 9 180\n",
                                "e.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.effectSet.has_value());
  const EffectSetSource& set = *object.effectSet;
  EXPECT_EQ(set.dtpId, 9033u);
  EXPECT_EQ(set.flags, zyn::EffectSetRecord::kPlayerBound);
  ASSERT_EQ(set.emitters.size(), 1u);
  const zyn::EmitterDataRecord& record = set.emitters[0].record;
  // The third number of the emitter-flags line ends up in flagsC, so "1 0 4" gives 4 here.
  EXPECT_EQ(record.flagsC, 4);
  EXPECT_EQ(record.kindBits, 3);
  // Event lists are kept per event kind, and the first number on the line picks the list. The line
  // "emitter-event 1 0.5 3" therefore lands in list 1.
  EXPECT_EQ(record.FloatAt(76), 0.75f);
  EXPECT_EQ(record.vectors[2][2], 1.0f);
  // The base colour packs red in the lowest byte and alpha in the highest: 255 128 0 200 becomes
  // FF, 80, 00 and C8 from low to high, which reads as 0xC80080FF.
  EXPECT_EQ(record.baseColour, 0xC80080FFu);
  // A gradient entry uses another byte order than the base colour. Here blue is lowest and red
  // sits below alpha, so 10 20 30 40 becomes 28 (alpha), 0A, 14, 1E. Swapping the two packings
  // would exchange red and blue.
  EXPECT_EQ(record.gradients[1][0], 0x280A141Eu);
  // One colour on a gradient line fills the whole row of 32 entries, so the last equals the first.
  // Row 0 was not named by a line and stays zero.
  EXPECT_EQ(record.gradients[1][31], 0x280A141Eu);
  EXPECT_EQ(record.gradients[0][0], 0u);
  ASSERT_TRUE(set.emitters[0].tracks[7].has_value());
  // A track line carries its index and then sixteen values. The values step by 16 from 0, so the
  // last, at index 15, is 240.
  EXPECT_EQ((*set.emitters[0].tracks[7])[15], 240);
  EXPECT_EQ(record.lastFrame, 8);
  EXPECT_EQ(set.emitters[0].shapePoints.size(), 1u);
  EXPECT_EQ(set.emitters[0].events[1].size(), 1u);
  // The bounce setting shares its word with other bits, so it is masked to the low three before
  // comparing. The line's 2 4 3 then gives the bounce, the most responses and the interval in that
  // order.
  EXPECT_EQ(record.collisionBits & 0x7, 2) << "bounce";
  EXPECT_EQ(record.mostResponses, 4);
  EXPECT_EQ(record.collisionInterval, 3);
  ASSERT_EQ(set.emitters[0].surfaces.size(), 2u);
  EXPECT_EQ(set.emitters[0].surfaces[0].value, 9001);
  EXPECT_EQ(set.emitters[0].surfaces[1].material, 12);
  ASSERT_EQ(set.winds.size(), 1u);
  ASSERT_EQ(set.winds[0].nodes.size(), 1u);
  EXPECT_EQ(set.winds[0].nodes[0].innerRadius, 20.0f);
  // The last number of the wind-node line is an angle in degrees and is stored in radians, so 180
  // becomes pi. The comparison allows a small difference because the conversion rounds.
  EXPECT_NEAR(set.winds[0].nodes[0].angle, 3.14159265f, 1e-6f) << "the start angle is given in degrees";
  EXPECT_EQ(set.winds[0].nodes[0].currentRipplePeriod, 8.0f);

  // Each text is meant to fail at its last line or value: an emitter or wind-node without its
  // parent, a second effect-set, an unknown flag word, a float offset of 62 that is not a multiple
  // of four, a track with two values in place of sixteen, a wind-node with thirteen numbers where
  // fourteen are read above.
  const char* broken[] = {"id 1\nemitter\n", "id 1\neffect-set 1\nemitter-count 2\n",
                          "id 1\neffect-set 1\neffect-set 2\n", "id 1\neffect-set 1 loud\n",
                          "id 1\neffect-set 1\nemitter\nemitter-float 62 1\n",
                          "id 1\neffect-set 1\nemitter\nemitter-float 272 1\n",
                          "id 1\neffect-set 1\nemitter\nemitter-track 26 1\n",
                          "id 1\neffect-set 1\nemitter\nemitter-track 0 1 2\n",
                          "id 1\neffect-set 1\nemitter\nemitter-event 2 0 0\n", "id 1\neffect-set 1\nwind-node 1\n",
                          "id 1\neffect-set 1\neffect-wind 0 0\nwind-node 1 0 1 0 1 1 1 1 0 0 1 1 1\n",
                          "id 1\neffect-value 40000\n", "id 1\ninstinct-hold soon\n",
                          "id 1\neffect-set 1\nemitter\nemitter-collision 6 1 0\n",
                          "id 1\neffect-set 1\nemitter\nemitter-surface -1 5\n",
                          "id 1\neffect-set 1\nemitter\nemitter-surface 3\n"};
  // Just the refusal is checked here, not its message. A new text should therefore be valid apart
  // from the one thing it is meant to break, or it can pass for another reason.
  for (const char* text : broken) {
    ObjectContents refused;
    EXPECT_FALSE(ParseObjectSource(text, "x.object.txt", &refused, &error)) << text;
  }
}

// Two outputs are filled from one source: the effect set, with its probes and flash, and the
// separate list of default effects, which is a flat vector of 16-bit values. The index arithmetic
// below follows that list's entry layout.
TEST(ObjectSourcesTest, ProbeFlashAndDefaultEffectLinesFillTheSetAndTheEffectList) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 19\neffect-set 9301\nemitter\nemitter-probe 1 12 0.5 0x21 8\n"
                                "emitter-probe-surface 0 -1 1 7\nemitter-probe-surface 42 3 0 9\nemitter-impact-sound 9104\neffect-flash 15 -1 30 0x30FFE0A0 7 additive\n"
                                "default-effect 10 0 0 0\ndefault-effect 10 1 2 3 44\ndefault-effect 11 0 0 0\n"
                                "default-effect 13 0 0 0\ndefault-effects emitters\n",
                                "p.object.txt", &object, &error))
      << error;
  const packer::EffectEmitterSource& emitter = object.effectSet->emitters[0];
  EXPECT_EQ(emitter.record.probeCount, 1);
  EXPECT_EQ(emitter.record.impactSound, 9104u);
  ASSERT_EQ(emitter.probes.size(), 1u);
  const zyn::ProbeDescriptor& probe = emitter.probes[0].descriptor;
  EXPECT_EQ(probe.bone, 1);
  EXPECT_EQ(probe.length, 12.0f);
  EXPECT_EQ(probe.reprobeDistance, 0.5f);
  EXPECT_EQ(probe.flagsA, 0x21);
  EXPECT_EQ(probe.flagsB, 8);
  // Surface lines attach to the probe line before them and keep their order. Their last two
  // numbers arrive as valueB and then valueA, so "0 -1 1 7" gives valueB 1 and valueA 7.
  const std::vector<zyn::SurfaceEntry>& surfaces = emitter.probes[0].surfaces;
  ASSERT_EQ(surfaces.size(), 2u);
  EXPECT_EQ(surfaces[0].material, 0);
  EXPECT_EQ(surfaces[0].effectIndex, -1);
  EXPECT_EQ(surfaces[0].valueB, 1);
  EXPECT_EQ(surfaces[0].valueA, 7);
  EXPECT_EQ(surfaces[1].material, 42);
  EXPECT_EQ(surfaces[1].effectIndex, 3);
  ASSERT_EQ(object.effectSet->flashes.size(), 1u);
  const zyn::FlashEntry& flash = object.effectSet->flashes[0];
  // The second number of the flash line, -1, is the hold time and must read as the constant for
  // holding without end.
  EXPECT_EQ(flash.holdTime, zyn::FlashEntry::kHoldForEver);
  EXPECT_EQ(flash.colour, 0x30FFE0A0u);
  EXPECT_EQ(flash.quadTexture, 7u);
  EXPECT_EQ(flash.additiveFlags, zyn::FlashEntry::kAdditive);
  // Three references fill an entry's fifteen body words; the fourth opens a second entry.
  const std::vector<uint16_t>& list = object.effectList;
  // The sizes are in 16-bit units: a four-unit header and three references of ten, a second header
  // with one reference, and a last header with no body for the default-effects line. That is 4 +
  // 30 + 4 + 10 + 4 = 52.
  ASSERT_EQ(list.size(), 4u + 30u + 4u + 10u + 4u);
  // The entry's body length, in 32-bit words, sits in the top four bits of the first unit. Four
  // bits hold at most 15, which is three references of five words, and this is why a fourth
  // reference cannot join the same entry.
  EXPECT_EQ(list[0], 15u << 12);
  EXPECT_EQ(list[2], zyn::DefaultEffectEntry::kEffectReferences);
  EXPECT_EQ(list[4 + 10], 10u);  // the second reference's kind
  EXPECT_EQ(list[4 + 10 + 2], 2u);   // its second value
  EXPECT_EQ(list[4 + 10 + 4], 44u);  // its fourth
  // The second entry begins at 4 + 30 = 34. It holds the one remaining reference, five words long,
  // whose kind 13 follows the four-unit header at 38.
  EXPECT_EQ(list[34], 5u << 12);
  EXPECT_EQ(list[38], 13u);
  // The third entry begins at 34 + 4 + 10 = 48. Its length bits are zero because it carries no
  // references, and its kind two units on says that it concerns every emitter.
  EXPECT_EQ(list[48], 0u);
  EXPECT_EQ(list[50], zyn::DefaultEffectEntry::kEveryEmitter);

  // These leave out a number, use an unknown word, or put a surface line before its probe. The
  // last three concern the seconds form, which needs exactly one finite number: missing, infinite
  // and doubled values are all refused.
  const char* broken[] = {"id 1\ndefault-effect 10 0 0\n", "id 1\ndefault-effects all\n",
                          "id 1\neffect-set 1\neffect-flash 1 2 3\n",
                          "id 1\neffect-set 1\neffect-flash 1 2 3 4 5 bright\n",
                          "id 1\neffect-set 1\nemitter\nemitter-probe 1 2 3 4\n",
                          "id 1\neffect-set 1\nemitter\nemitter-probe-surface 0 0 1 0\n",
                          "id 1\neffect-set 1\nemitter\nemitter-probe 1 2 3 4 5\nemitter-probe-surface 0 200 1 0\n",
                          "id 1\neffect-set 1\nemitter\nemitter-impact-sound loud\n",
                          "id 1\ndefault-effect 35 0 0 0 seconds\n", "id 1\ndefault-effect 35 0 0 0 seconds inf\n",
                          "id 1\ndefault-effect 35 0 0 0 seconds 2 3\n"};
  for (const char* text : broken) {
    ObjectContents refused;
    EXPECT_FALSE(ParseObjectSource(text, "x.object.txt", &refused, &error)) << text;
  }
}

// The fourth value of a default effect is one 32-bit slot with two readings. A bare number is
// stored as a signed integer, and a number after the word "seconds" is stored as the bits of a
// float, so reader and writer must agree on the form.
TEST(ObjectSourcesTest, ADefaultEffectsFourthValueIsAWholeNumberOrSecondsAsAFloat) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\ndefault-effect 35 0 0 0 seconds 2.5\ndefault-effect 10 0 0 0 -3\n", "w.object.txt",
                                &object, &error))
      << error;
  const std::vector<uint16_t>& list = object.effectList;
  // The bound is the four-unit header plus two references of ten 16-bit units, which is what the
  // two copies below read.
  ASSERT_GE(list.size(), 4u + 20u);
  zyn::EffectReference timed;
  zyn::EffectReference whole;
  // The reference is rebuilt by copying raw bytes out of the 16-bit list. The cast to void* states
  // that a bytewise copy into the struct is intended.
  std::memcpy(static_cast<void*>(&timed), &list[4], sizeof timed);
  std::memcpy(static_cast<void*>(&whole), &list[4 + 10], sizeof whole);
  EXPECT_EQ(timed.kind, 35);
  EXPECT_EQ(timed.FourthFloat(), 2.5f);
  EXPECT_EQ(whole.FourthValue(), -3);
}

// One line of seventeen numbers produces a light definition that also embeds a block of
// dynamic-light parameters. The definition's own fields are checked first, then the block is laid
// over a light record to see that it lands on the right fields.
TEST(ObjectSourcesTest, ALightLineWritesTheDefinitionAndTheDynamicLightsParameterBlock) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 19\neffect-set 9301\neffect-light 0 12 3 0 10 -1 15 20 6 2 255 220 150 250 170 90 0.75\n",
                                "l.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.effectSet->lights.size(), 1u);
  zyn::LightDefinition d;
  // The light is stored in the set as packed bytes, so it is copied into the struct before its
  // fields are read. The values differ from one another where a mix-up is likely, such as 15 and
  // 20 for the two settings or 6 and 2 for the radii.
  std::memcpy(static_cast<void*>(&d), object.effectSet->lights[0].data(), sizeof d);
  EXPECT_EQ(d.mode, zyn::LightDefinition::kRayFromMarker);
  EXPECT_EQ(d.range, 12);
  EXPECT_EQ(d.defaultMarkerA, 3);
  EXPECT_EQ(d.lightValueA, 10);
  EXPECT_EQ(d.lightValueB, -1);
  EXPECT_EQ(d.firstSetting, 15);
  EXPECT_EQ(d.secondSetting, 20);
  EXPECT_EQ(d.StartRadius(), 6.0f);
  EXPECT_EQ(d.endRadius, 2);
  // The six colour numbers are the start colour and then the end colour: 255 220 150, then 250 170
  // 90. Index 1 of the start colour is 220 and index 0 of the end colour is 250.
  EXPECT_EQ(d.StartColour()[1], 220);
  EXPECT_EQ(d.endColour[0], 250);
  // The parameter block is the light record's bytes from its disabled flag on.
  zyn::LightRecord record{};
  // The block has no header of its own, so its bytes must be placed at the offset of the matching
  // part of a light record. A shifted offset would show up below as a wrong intensity.
  std::memcpy(reinterpret_cast<uint8_t*>(&record) + zyn::kDynamicLightParametersOffset, d.parameters, sizeof d.parameters);
  EXPECT_EQ(record.intensity, 0.75f);
  // The range scale and the falloff table are not on the line. The writer supplies them: a scale
  // of 1 and a table that runs from 255 down to 0.
  EXPECT_EQ(record.rangeScale, 1.0f);
  EXPECT_EQ(record.falloff[0], 255) << "full at the centre";
  EXPECT_EQ(record.falloff[zyn::LightRecord::kFalloffSteps - 1], 0) << "nothing at the edge";

  // The refused lines are a light before any effect-set, a mode of 2, a negative start radius, and
  // a line of sixteen numbers that lacks the intensity at its end.
  const char* broken[] = {"id 1\neffect-light 0 12 0 0 10 -1 15 15 6 2 255 220 150 255 170 90 1\n",
                          "id 1\neffect-set 1\neffect-light 2 12 0 0 10 -1 15 15 6 2 255 220 150 255 170 90 1\n",
                          "id 1\neffect-set 1\neffect-light 0 12 0 0 10 -1 15 15 -6 2 255 220 150 255 170 90 1\n",
                          "id 1\neffect-set 1\neffect-light 0 12 0 0 10 -1 15 15 6 2 255 220 150 255 170 90\n"};
  for (const char* text : broken) {
    ObjectContents refused;
    EXPECT_FALSE(ParseObjectSource(text, "x.object.txt", &refused, &error)) << text;
  }
}

// Bounds exist on three levels: the object's transform box, the model's box, and a sphere and box
// for a bone. The later parts of the test cover which lines bring a model into being: a model
// line, a render-model line alone, or neither.
TEST(ObjectSourcesTest, BoundsLinesFillTheObjectDataAndTheSkinnedModel) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 19\nbone -1 0 0 0\nbone 0 0 0 1\nmodel\nskeleton-bounds\nbox-margin 0.25\n"
                                "transform-box -1 -1 0 1 1 2\nmodel-bounds -0.5 -0.5 0 0.5 0.5 1.5\n"
                                "bone-bounds 1 0 0 0.5 0.4 -0.2 -0.2 0 0.2 0.2 1 1\n",
                                "b.object.txt", &object, &error))
      << error;
  EXPECT_EQ(object.transformFlags, zyn::kObjectSkeletonBounds);
  EXPECT_EQ(object.boxMargin, 0.25f);
  // A box is six numbers, the minimum corner and then the maximum, so index 5 is the largest Z.
  // For "-1 -1 0 1 1 2" that is 2. The model's box below uses the same order.
  EXPECT_EQ(object.transformBox[5], 2.0f);
  ASSERT_EQ(object.models.size(), 1u);
  EXPECT_EQ(object.models[0].bounds[4], 0.5f);
  // The bounds are stored by bone number, not by the order of lines. Naming bone 1 alone must grow
  // the list to two, or bone 1's values would be found under bone 0.
  ASSERT_EQ(object.models[0].boneBounds.size(), 2u) << "bone 0 is filled with zeros up to bone 1";
  EXPECT_EQ(object.models[0].boneBounds[0].sphereRadius, 0.0f);
  // After the bone number come the sphere's centre and radius, the box's two corners and the size.
  // In the line for bone 1 the radius is the 0.4 after the centre 0 0 0.5.
  EXPECT_EQ(object.models[0].boneBounds[1].sphereRadius, 0.4f);
  EXPECT_EQ(object.models[0].boneBounds[1].boxMaximum[2], 1.0f);
  EXPECT_EQ(object.models[0].boneBounds[1].size, 1.0f);
  // This model came from a model line without a render-model line, and the id 0 stands for that
  // absence.
  EXPECT_EQ(object.models[0].renderModelId, 0u);

  ObjectContents drawn;
  ASSERT_TRUE(ParseObjectSource("id 21\nbone -1 0 0 0\nmodel\nrender-model 0x1204\n", "d.object.txt", &drawn, &error))
      << error;
  ASSERT_EQ(drawn.models.size(), 1u);
  EXPECT_EQ(drawn.models[0].renderModelId, 0x1204u);
  // A render-model line without an id is refused. The earlier contents object is reused here
  // because nothing is read from it afterwards.
  EXPECT_FALSE(ParseObjectSource("id 22\nrender-model\n", "e.object.txt", &drawn, &error));

  // A rigid prop names its render mesh alone: a model without a skeleton, its box kept.
  ObjectContents prop;
  ASSERT_TRUE(ParseObjectSource("id 23\nrender-model 0x1201\nmodel-bounds -0.5 -0.5 0 0.5 0.5 1\n", "f.object.txt",
                                &prop, &error))
      << error;
  ASSERT_EQ(prop.models.size(), 1u);
  EXPECT_EQ(prop.models[0].renderModelId, 0x1201u);
  EXPECT_TRUE(prop.models[0].bones.empty());
  EXPECT_EQ(prop.models[0].bounds[5], 1.0f);
  ObjectContents none;
  ASSERT_TRUE(ParseObjectSource("id 24\n", "g.object.txt", &none, &error)) << error;
  EXPECT_TRUE(none.models.empty()) << "no render mesh, no model";
}

// Statements about the state an object starts with are read, then an object without them shows the
// defaults, and then the reflective surface is followed into the written section data.
TEST(ObjectSourcesTest, BirthAnimationLinesGiveTheLayersDefaultRowAndOverlay) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 19\nanim-flags 0x1808\ndefault-anim 4\nskin-overlay 1 2 3 255\n", "a.object.txt",
                                &object, &error))
      << error;
  EXPECT_EQ(object.animationFlags, 0x1808u);
  EXPECT_EQ(object.defaultAnimation, 4u);
  ASSERT_TRUE(object.skinOverlay.has_value());
  EXPECT_EQ(*object.skinOverlay, (std::array<uint8_t, 4>{1, 2, 3, 255}));
  ObjectContents plain;
  ASSERT_TRUE(ParseObjectSource("id 20\n", "p.object.txt", &plain, &error)) << error;
  // An absent default-anim is told apart from row 0 by a constant of its own, and an absent
  // overlay by an empty optional, so neither can be mistaken for a value from the source.
  EXPECT_EQ(plain.defaultAnimation, zyn::kNoDefaultAnimation);
  EXPECT_FALSE(plain.skinOverlay.has_value());
  EXPECT_EQ(plain.reflectiveSurface, zyn::kNotReflective);
  // The bare statement and the one with "full" select two different values. Both strings become
  // const char* in the pairs, which gives the list one element type in spite of their different
  // lengths.
  for (const auto& [text, expected] : {std::pair{"id 21\nreflective-surface\n", zyn::kReflectiveSurface},
                                       std::pair{"id 21\nreflective-surface full\n", zyn::kReflectiveSurfaceFullResolution}}) {
    ObjectContents water;
    ASSERT_TRUE(ParseObjectSource(text, "w.object.txt", &water, &error)) << error;
    EXPECT_EQ(water.reflectiveSurface, expected) << text;
    const packer::SectionFileSection section = packer::ObjectSection(water);
    // The section's data is a byte vector laid out like the struct, so offsetof gives the index of
    // the byte. This checks the writing step, which the parsed field alone would not show.
    EXPECT_EQ(section.data[offsetof(zyn::ObjectSectionData, reflectiveSurface)], expected) << "the object data's byte";
  }
  // Several of these sit just past a limit: 0x100000000 needs a 33rd bit and 256 does not fit an
  // overlay byte. The overlay also needs exactly four values, so three and five are both refused.
  const char* broken[] = {"id 1\nanim-flags\n", "id 1\nanim-flags 0x100000000\n", "id 1\ndefault-anim 65535\n",
                          "id 1\ndefault-anim -1\n", "id 1\nskin-overlay 1 2 3\n", "id 1\nskin-overlay 1 2 3 256\n",
                          "id 1\nskin-overlay 1 2 3 4 5\n", "id 1\nreflective-surface half\n",
                          "id 1\nreflective-surface full 2\n"};
  for (const char* text : broken) {
    ObjectContents rejected;
    EXPECT_FALSE(ParseObjectSource(text, "x.object.txt", &rejected, &error)) << text;
    EXPECT_NE(error.find("x.object.txt:2:"), std::string::npos) << error;
  }
}

// A record made of sections must say how many sections, priorities and joints it has. The priority
// and joint lines refer to sections by number, so the broken texts below are largely about
// references that have nothing to point at.
TEST(ObjectSourcesTest, ReadsAnUberCompositeRecord) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\nrecord uber\nsection 0\nsection 1\npriority 1\njoint 1 0 1\n",
                                "tower.object.txt", &object, &error))
      << error;
  zyn::UberFamilyRecord record;
  // The struct is copied out of the packed bytes, so the bytes must be at least as long as the
  // struct.
  ASSERT_GE(object.record.size(), sizeof(record));
  memcpy(&record, object.record.data(), sizeof(record));
  EXPECT_EQ(zyn::FamilyOfRecord(&record), 2u);
  EXPECT_EQ(record.sectionCount, 2u);
  EXPECT_EQ(record.priorityCount, 1u);
  EXPECT_EQ(record.jointCount, 1u);
  // A refused text with a fragment its message must contain. The fragment need not be at the
  // start, so the wording around it can change.
  struct Bad {
    const char* text;
    const char* problem;
  };
  // With one section the sole valid number is 0, which is why "priority 1" fails. Likewise "entry
  // 1" fails with one interaction-point and "link 0" with no section-link. The use and entry lines
  // belong to the section above them, so placing them before the first section is refused.
  for (const Bad bad : {Bad{"id 14\nrecord uber\n", "without sections"}, Bad{"id 14\nrecord uber\nsection 0\npriority 1\n", "priority"},
                        Bad{"id 14\nrecord uber\nuse 1 -5\nsection 0\n", "after a section"},
                        Bad{"id 14\nrecord uber\nsection 0\nuse 1\n", "at least one key"},
                        Bad{"id 14\nrecord uber\nsection 0\nsection-flags 4\n", "section-flags"},
                        Bad{"id 14\nrecord uber\nsection 0\nsegment -2\n", "segment"},
                        Bad{"id 14\nrecord uber\nsection 0\njoint 1 -1 2\n", "joint"},
                        Bad{"id 14\nrecord uber\nsection 0\nwheel 2\n", "unknown uber statement"},
                        Bad{"id 14\nrecord uber\nentry 0\nsection 0\n", "after a section"},
                        Bad{"id 14\nrecord uber\ninteraction-point 1 2\nsection 0\n", "interaction-point"},
                        Bad{"id 14\nrecord uber\nsection-link 1 2 3\nsection 0\n", "section-link"},
                        Bad{"id 14\nrecord uber\ninteraction-point 1 2 3\nsection 0\nentry 1\n", "no interaction-point"},
                        Bad{"id 14\nrecord uber\nsection 0\nlink 0\n", "no section-link"}}) {
    EXPECT_FALSE(ParseObjectSource(bad.text, "tower.object.txt", &object, &error)) << bad.text;
    EXPECT_NE(error.find(bad.problem), std::string::npos) << error;
  }
}

// The use, flags and segment lines attach to the section line just before them, so of two sections
// made from the same number only the second gets them. The test then walks the packed pointers:
// descriptors, the list of entries, one entry, its keys.
TEST(ObjectSourcesTest, UberSectionsCarryTheirUseEntriesFlagsAndSegment) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\nrecord uber\nsection 0\nsection 0\nuse 1 -5\nuse 2 7 -6\nsection-flags 3\n"
                                "segment 4\n",
                                "tower.object.txt", &object, &error))
      << error;
  const auto at = [&](uint32_t offset) { return object.record.data() + offset; };
  // A pointer word's target is in the relocation list until the record is loaded.
  const auto target = [&](uint32_t offset) -> uint32_t {
    for (const auto& pointer : object.recordPointers)
      if (pointer.offset == offset) return pointer.target;
    // This lambda returns a value, and the fatal gtest macros can be used just in functions
    // returning void. So a missing pointer is recorded as a failure and 0 is returned to let the
    // test run on.
    ADD_FAILURE() << "no relocated word at " << offset;
    return 0;
  };
  const auto key = [&](uint32_t offset) {
    int32_t value = 0;
    memcpy(&value, at(offset), sizeof value);
    return value;
  };
  const uint32_t descriptors = target(offsetof(zyn::UberFamilyRecord, descriptors));
  zyn::UberSectionDescriptor plain;
  zyn::UberSectionDescriptor used;
  memcpy(&plain, at(descriptors), sizeof plain);
  // Descriptors lie one after another, so the second section's begins one descriptor size after
  // the first.
  memcpy(&used, at(descriptors + sizeof plain), sizeof used);
  // A section without extra lines gets -1 for its segment, because 0 would be a segment number,
  // and zero use flags and entries.
  EXPECT_EQ(plain.modelSegment, -1);
  EXPECT_EQ(plain.useFlags, 0);
  EXPECT_EQ(plain.useEntryCount, 0u);
  EXPECT_EQ(used.modelSegment, 4);
  EXPECT_EQ(used.useFlags, zyn::kSectionRestricted | zyn::kSectionAwareness);
  ASSERT_EQ(used.useEntryCount, 2u);
  // The descriptor's word points at a list of pointers, not at the entries themselves. The word
  // for the second entry is therefore four bytes into the list, and a further lookup is needed to
  // reach the entry.
  const uint32_t list = target(descriptors + sizeof plain + offsetof(zyn::UberSectionDescriptor, useEntries));
  const uint32_t second = target(list + 4);
  // The line "use 2 7 -6" splits into the value 2 and two keys, 7 and -6. The count comes from the
  // number of keys on the line, and the keys are signed 32-bit words in their own array.
  EXPECT_EQ(key(second + offsetof(zyn::SectionUseEntry, value)), 2);
  EXPECT_EQ(key(second + offsetof(zyn::SectionUseEntry, keyCount)), 2);
  const uint32_t keys = target(second + offsetof(zyn::SectionUseEntry, keys));
  EXPECT_EQ(key(keys), 7);
  EXPECT_EQ(key(keys + 4), -6);
}

// Interaction points and links are stored once in tables of the composite. A section's entry or
// link line gives an index, and the descriptor gets a pointer to that table row, so the tables
// have to be written before the lines that refer to them.
TEST(ObjectSourcesTest, UberSectionsReferToRecordsOfTheCompositesInteractionPointAndLinkTables) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\nrecord uber\ninteraction-point 1 2 3\ninteraction-point 4 5 6\n"
                                "section-link 7 8\nsection 0\nentry 1\nlink 0\nsection 0\n",
                                "tower.object.txt", &object, &error))
      << error;
  // Here a missing pointer is a valid answer, so it is reported as -1 instead of as a failure. The
  // wider signed return type keeps -1 apart from the 32-bit offsets.
  const auto target = [&](uint32_t offset) -> int64_t {
    for (const auto& pointer : object.recordPointers)
      if (pointer.offset == offset) return pointer.target;
    return -1;  // a null word
  };
  const auto word = [&](int64_t offset) {
    uint32_t value = 0;
    memcpy(&value, object.record.data() + offset, sizeof value);
    return value;
  };
  const int64_t points = target(offsetof(zyn::UberFamilyRecord, entryTable));
  const int64_t links = target(offsetof(zyn::UberFamilyRecord, linkTable));
  ASSERT_GE(points, 0);
  ASSERT_GE(links, 0);
  EXPECT_EQ(word(offsetof(zyn::UberFamilyRecord, entryCount)), 2u);
  EXPECT_EQ(word(offsetof(zyn::UberFamilyRecord, linkCount)), 1u);
  // The second row starts one struct size into the table, and its first word is the 4 of
  // "interaction-point 4 5 6".
  EXPECT_EQ(word(points + sizeof(zyn::UberInteractionPoint)), 4u) << "the second record's first word";
  // A link row is two words here, so four bytes in lies the 8 of "section-link 7 8".
  EXPECT_EQ(word(links + 4), 8u);
  const auto descriptors = static_cast<uint32_t>(target(offsetof(zyn::UberFamilyRecord, descriptors)));
  const uint32_t second = descriptors + sizeof(zyn::UberSectionDescriptor);
  // "entry 1" names the second row, so the pointer must be the table's start plus one interaction
  // point. "link 0" names the first, so its pointer equals the table's start.
  EXPECT_EQ(target(descriptors + offsetof(zyn::UberSectionDescriptor, entryRef)),
            points + static_cast<int64_t>(sizeof(zyn::UberInteractionPoint)));
  EXPECT_EQ(target(descriptors + offsetof(zyn::UberSectionDescriptor, linkRef)), links);
  EXPECT_EQ(target(second + offsetof(zyn::UberSectionDescriptor, entryRef)), -1) << "no entry line: null";
  EXPECT_EQ(target(second + offsetof(zyn::UberSectionDescriptor, linkRef)), -1);
}

// State control has a source format of its own, and a player record accepts the same lines behind
// the word "control". The test packs one text by both routes and compares the bytes, so the two
// cannot drift apart unnoticed.
TEST(ObjectSourcesTest, ControlLinesOfAPlayerRecordPackAsTheStateControlSourceWould) {
  const char* controls =
      "definition default=0 layer=1\nstate\n  entries 3\n  transitions 0\n  events 0\nstate parent=0\n"
      "transition target=1 flags=1\n  condition entry=3 operand=15\nevent key=evJump result=1 candidates=0\n"
      "definition default=0 leader=0\nstate\n";
  std::string text = "id 12\nrecord player\n";
  std::istringstream lines(controls);
  // Each line of the control text gets the prefix and a trailing comment. The original indentation
  // stays after the prefix, so the object parser must pass such lines on in a form the control
  // parser still accepts.
  for (std::string line; std::getline(lines, line);) text += "control " + line + "   # a comment\n";
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(text, "veska.object.txt", &object, &error)) << error;

  PlayerRecordSource sources;
  ASSERT_TRUE(ParseStateControlSource(controls, sources.controllers, error)) << error;
  // The reference result comes from the control parser and the player record writer directly,
  // without the object parser.
  const ByteLayout expected = PlayerRecord(sources);
  EXPECT_EQ(object.record, expected.bytes);
  ASSERT_EQ(object.recordPointers.size(), expected.pointers.size());
  zyn::PlayerObjectRecord record;
  ASSERT_GE(object.record.size(), sizeof(record));
  memcpy(&record, object.record.data(), sizeof(record));
  EXPECT_EQ(zyn::FamilyOfRecord(&record), 130u);
  EXPECT_EQ(record.controllerCount, 2u);
  // The pointer is searched for by the offset of its word, so the test does not depend on the
  // order in which the writer added the pointers.
  const auto definitions = std::find_if(object.recordPointers.begin(), object.recordPointers.end(), [](const auto& p) {
    return p.offset == offsetof(zyn::PlayerObjectRecord, controllerDefinitions);
  });
  ASSERT_NE(definitions, object.recordPointers.end());
  EXPECT_EQ(definitions->target, zyn::kPlayerRecordSize) << "the definitions follow the full record";

  // As in the composite test, this pairs a refused text with a part of the message it must give.
  struct Bad {
    const char* text;
    const char* problem;
  };
  // One definition more than the four controllers a player record takes. The string is named
  // because the table below keeps a pointer to its characters, which must stay alive through the
  // loop.
  std::string fiveDefinitions = "id 12\nrecord player\n";
  for (int i = 0; i < 5; ++i) fiveDefinitions += "control definition\n";
  for (const Bad bad : {Bad{"id 12\ncontrol definition\n", "unknown statement control"},
                        Bad{"id 12\nrecord player\nstate\n", "state before any graph"},
                        Bad{"id 12\nrecord player\nwheel 2\n", "unknown player statement"},
                        Bad{"id 12\nrecord player\ncontrol definition\ncontrol state bogus=1\n", "control lines: line 2"},
                        Bad{fiveDefinitions.c_str(), "more than four controllers"}}) {
    EXPECT_FALSE(ParseObjectSource(bad.text, "veska.object.txt", &object, &error)) << bad.text;
    EXPECT_NE(error.find(bad.problem), std::string::npos) << error;
  }
}

// A player line gives a field by name, and the field's own type decides how the number is stored.
// The five fields chosen cover a signed and an unsigned 16-bit value, a 32-bit integer, a float
// and a byte.
TEST(ObjectSourcesTest, PlayerLinesSetTheNamedFieldsOfAFullPlayerRecord) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\nrecord player\nplayer alliance 4\nplayer slide-angle 50\nplayer height 181.5\n"
                                "player variant 1\nplayer reach-value -12\n",
                                "veska.object.txt", &object, &error))
      << error;
  // With no controllers there is nothing to append, so the size is exactly that of the record and
  // not merely at least that.
  ASSERT_EQ(object.record.size(), zyn::kPlayerRecordSize) << "no controllers: the record alone";
  // The view reads the fields back by their offsets. Its own validity is asserted first, with its
  // explanation as the message, before any field is trusted to mean something.
  const zyn::PlayerRecordView view(object.record.data(), static_cast<uint32_t>(object.record.size()));
  ASSERT_TRUE(view.Valid()) << view.Problem();
  EXPECT_EQ(view.I32(zyn::PlayerRecordField::kAlliance), 4);
  EXPECT_EQ(view.U16(zyn::PlayerRecordField::kSlideAngle), 50);
  EXPECT_EQ(view.F32(zyn::PlayerRecordField::kHeight), 181.5f);
  EXPECT_EQ(view.U8(zyn::PlayerRecordField::kVariant), 1);
  EXPECT_EQ(view.I16(zyn::PlayerRecordField::kReachValue), -12);

  // An unknown field, a missing value and a surplus value all lead to the same usage message.
  for (const char* bad : {"id 12\nrecord player\nplayer wingspan 3\n", "id 12\nrecord player\nplayer alliance\n",
                          "id 12\nrecord player\nplayer alliance 4 5\n"}) {
    EXPECT_FALSE(ParseObjectSource(bad, "veska.object.txt", &object, &error)) << bad;
    EXPECT_NE(error.find("player FIELD VALUE"), std::string::npos) << error;
  }
}

// Senses are nested: a sense line opens one of them, a sense-band line adds a band to it, and a
// sense-condition line goes into that sense's latest band. The packed form is read back with the
// function ReadSenseDefinitions, which tests writer and reader together.
TEST(ObjectSourcesTest, SenseLinesPackDefinitionsThePlayerReadsBack) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\nrecord player\nsense 0 0x20000000 2\nsense-band 0 0\n"
                                "sense-condition 0 1 0 0\nsense-condition 0 1 1 600\nsense-band 0 1\n"
                                "sense-condition 0 4 1 45 0 -2 0\nsense 2 0 0\n",
                                "veska.object.txt", &object, &error))
      << error;
  zyn::SenseDefinition read[zyn::kSenseCount];
  bool present[zyn::kSenseCount];
  // The reader returns null on success and otherwise text describing the problem, so null is what
  // is wanted. The present array tells which senses the record has at all.
  ASSERT_EQ(zyn::ReadSenseDefinitions(object.record.data(), object.record.size(), read, present), nullptr);
  EXPECT_TRUE(present[0]);
  // Sense 1 has no line and is absent. Sense 2 has a line without bands and is present with a band
  // count of zero, so an empty sense differs from a missing one.
  EXPECT_FALSE(present[1]);
  EXPECT_TRUE(present[2]);
  EXPECT_EQ(read[0].flags, 0x20000000u);
  EXPECT_EQ(read[0].secondFlags, 2u);
  ASSERT_EQ(read[0].bandCount, 2u);
  EXPECT_EQ(read[0].bands[0].conditionCount, 2u);
  // The limit is the fourth number of the condition line, so "0 1 1 600" gives 600. It belongs to
  // the second condition of band 0 because the next sense-band line comes later.
  EXPECT_EQ(read[0].bands[0].conditions[1].limit, 600.0f);
  EXPECT_TRUE(read[0].bands[1].eyeFrame);
  // The condition gives the direction 0 -2 0. Divided by its length 2, its second component
  // becomes -1, and the tolerance covers the rounding of that step.
  EXPECT_NEAR(read[0].bands[1].conditions[0].values[1], -1.0f, 1e-3f);  // normalised as read
  EXPECT_EQ(read[2].bandCount, 0u);

  // In order: a sense number of 3, a band for a sense not opened, a condition before any band,
  // flags that are not a number, and a condition with four values after its limit where the
  // accepted one has three.
  for (const char* bad : {"id 12\nrecord player\nsense 3 0 0\n", "id 12\nrecord player\nsense-band 0 0\n",
                          "id 12\nrecord player\nsense 0 0 0\nsense-condition 0 1 1 5\n",
                          "id 12\nrecord player\nsense 0 x 0\n",
                          "id 12\nrecord player\nsense 0 0 0\nsense-band 0 0\nsense-condition 0 1 1 5 1 2 3 4\n"})
    EXPECT_FALSE(ParseObjectSource(bad, "veska.object.txt", &object, &error)) << bad;
}

// One jump-profile line serves all markup kinds: the record has a pointer word per kind, and they
// lead to one shared profile. The profile in turn points at its list of grab ids, which can be of
// any length the line gives.
TEST(ObjectSourcesTest, AJumpProfileLineGivesEveryMarkupKindOneProfileWithItsGrabIds) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\nrecord player\njump-profile 4 1.5 2 3 7 9\n", "veska.object.txt", &object, &error))
      << error;
  // Each kind's profile word points at the one profile; the profile's id word at its ids.
  uint32_t profileAt = 0;
  uint32_t idsAt = 0;
  uint32_t kindWords = 0;
  for (const auto& pointer : object.recordPointers) {
    // The pointer words of the kinds form an array of 4-byte slots, so a pointer belongs to it
    // when its offset falls between the array's start and start plus four times the slot count.
    // Counting them shows that no slot was left without a profile.
    if (pointer.offset >= zyn::PlayerRecordField::kMarkupProfiles &&
        pointer.offset < zyn::PlayerRecordField::kMarkupProfiles + 4 * zyn::kMarkupProfileSlots) {
      profileAt = pointer.target;
      ++kindWords;
    }
  }
  ASSERT_EQ(kindWords, zyn::kMarkupProfileSlots);
  // A second pass is needed because the profile's place is not known until the first has ended.
  // The profile's own pointer word is then found relative to that place.
  for (const auto& pointer : object.recordPointers)
    if (pointer.offset == profileAt + offsetof(zyn::MarkupJumpProfile, grabOffsetIds)) idsAt = pointer.target;
  zyn::MarkupJumpProfile profile;
  memcpy(&profile, object.record.data() + profileAt, sizeof profile);
  EXPECT_EQ(profile.capsuleLength, 4.0f);
  EXPECT_EQ(profile.capsuleRadius, 1.5f);
  EXPECT_EQ(profile.apexAllowance, 2.0f);
  EXPECT_EQ(profile.intersectionKind, 3);
  // The lowest segment is not on the line; the writer fills in -1 for it.
  EXPECT_EQ(profile.lowestSegment, -1);
  // The first four numbers are length, radius, apex allowance and intersection kind. What remains,
  // here 7 and 9, are the ids, so the count is 2.
  ASSERT_EQ(profile.grabOffsetCount, 2);
  ASSERT_NE(idsAt, 0u);
  int32_t ids[2];
  memcpy(ids, object.record.data() + idsAt, sizeof ids);
  EXPECT_EQ(ids[0], 7);
  EXPECT_EQ(ids[1], 9);

  // A profile needs at least one id, and the ids must be numbers. A negative length and a second
  // jump-profile line are refused as well.
  for (const char* bad : {"id 12\nrecord player\njump-profile 4 1 2 0\n", "id 12\nrecord player\njump-profile 4 1 2 0 x\n",
                          "id 12\nrecord player\njump-profile -4 1 2 0 1\n",
                          "id 12\nrecord player\njump-profile 4 1 2 0 1\njump-profile 4 1 2 0 1\n"})
    EXPECT_FALSE(ParseObjectSource(bad, "veska.object.txt", &object, &error)) << bad;
}

// Limb-lock lines become one array of definitions after the record, in the order written. The
// record names the array with a pointer word and a separate 16-bit count, and both must agree with
// the number of lines.
TEST(ObjectSourcesTest, LimbLockLinesPackHerDefinitionsWhereHerRecordNamesThem) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\nrecord player\nlimb-lock 6 5 2 59 60 4 20 40.5\nlimb-lock 0 10 -1 77 78 0 1 2\n",
                                "veska.object.txt", &object, &error))
      << error;
  uint32_t arrayAt = 0;
  for (const auto& pointer : object.recordPointers)
    if (pointer.offset == zyn::PlayerRecordField::kLimbLockDefinitions) arrayAt = pointer.target;
  ASSERT_NE(arrayAt, 0u);
  uint16_t count = 0;
  memcpy(&count, object.record.data() + zyn::PlayerRecordField::kLimbLockCount, sizeof count);
  EXPECT_EQ(count, 2u);
  zyn::PlayerLimbLockDefinition definitions[2];
  // Both definitions are copied in one go, which relies on them lying side by side. The bound
  // makes sure that the whole array is inside the record's bytes.
  ASSERT_LE(arrayAt + sizeof definitions, object.record.size());
  memcpy(definitions, object.record.data() + arrayAt, sizeof definitions);
  // The eight numbers are kind, callback kind, chain, engage id, disengage id, end bone, ray up
  // and ray down. So "6 5 2 59 60 4 20 40.5" ends with 20 up and 40.5 down.
  EXPECT_EQ(definitions[0].kind, 6u);
  EXPECT_EQ(definitions[0].callbackKind, 5u);
  EXPECT_EQ(definitions[0].settings.chain, 2);
  EXPECT_EQ(definitions[0].settings.engageId, 59u);
  EXPECT_EQ(definitions[0].settings.disengageId, 60u);
  EXPECT_EQ(definitions[0].settings.endBone, 4);
  EXPECT_EQ(definitions[0].settings.rayUp, 20.0f);
  EXPECT_EQ(definitions[0].settings.rayDown, 40.5f);
  // The flags and the override count are not on the line. A definition from a line is marked
  // usable and has no overrides.
  EXPECT_EQ(definitions[0].settings.flags, zyn::kLimbLockUsable);
  EXPECT_EQ(definitions[0].settings.overrideCount, 0u);
  EXPECT_EQ(definitions[1].callbackKind, 10u);
  EXPECT_EQ(definitions[1].settings.chain, -1);

  // The line takes exactly eight numbers: seven, nine and a word in place of the chain are
  // refused.
  for (const char* bad : {"id 12\nrecord player\nlimb-lock 6 5 2 59 60 4 20\n",
                          "id 12\nrecord player\nlimb-lock 6 5 2 59 60 4 20 40 7\n",
                          "id 12\nrecord player\nlimb-lock 6 5 x 59 60 4 20 40\n"})
    EXPECT_FALSE(ParseObjectSource(bad, "veska.object.txt", &object, &error)) << bad;
}

// Her adrenaline meter's line packs its block after her record, her record's word pointing at
// it, and each event name after it with the block's word pointing at it ("-": none).
TEST(ObjectSourcesTest, AnAdrenalineMeterLinePacksItsBlockWhereHerRecordNamesIt) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\nrecord player\nadrenaline-meter 40 1.5 30 100 2 rush_on -\n", "veska.object.txt",
                                &object, &error))
      << error;
  // Returns 0 when no pointer word lies at the offset. The value is free to mean this because the
  // block and the names are checked to lie after the record, away from offset 0.
  const auto pointerAt = [&](uint32_t offset) {
    for (const auto& pointer : object.recordPointers)
      if (pointer.offset == offset) return pointer.target;
    return 0u;
  };
  const uint32_t blockAt = pointerAt(zyn::PlayerRecordField::kAdrenalineMeter);
  ASSERT_GE(blockAt, zyn::kPlayerRecordSize);
  zyn::StoredAdrenalineMeter block;
  ASSERT_LE(blockAt + sizeof block, object.record.size());
  memcpy(&block, object.record.data() + blockAt, sizeof block);
  // The first five numbers go in order to the full threshold, the drain rate, the drain rate while
  // active, the maximum and the cooldown. The names follow, activation first.
  EXPECT_EQ(block.fullThreshold, 40.0f);
  EXPECT_EQ(block.drainRate, 1.5f);
  EXPECT_EQ(block.activeDrainRate, 30.0f);
  EXPECT_EQ(block.maximum, 100.0f);
  EXPECT_EQ(block.cooldownSeconds, 2.0f);
  // The "-" must leave neither a value in the word nor a pointer for it, so both places are
  // checked.
  EXPECT_EQ(block.cooldownEvent.Word(), 0u) << "no cooldown event";
  EXPECT_EQ(pointerAt(blockAt + offsetof(zyn::StoredAdrenalineMeter, cooldownEvent)), 0u);
  const uint32_t nameAt = pointerAt(blockAt + offsetof(zyn::StoredAdrenalineMeter, activationEvent));
  ASSERT_NE(nameAt, 0u);
  ASSERT_LT(nameAt, object.record.size());
  // The name is stored with its ending zero byte, which the string comparison depends on. The
  // bound above just confirms that it starts inside the bytes.
  EXPECT_STREQ(reinterpret_cast<const char*>(object.record.data() + nameAt), "rush_on");

  // Both names have to be given, with "-" where there is none, so a line with one name fails, as
  // does one with three. The last text is refused because the meter is given twice.
  for (const char* bad : {"id 12\nrecord player\nadrenaline-meter 40 1.5 30 100 2 rush_on\n",
                          "id 12\nrecord player\nadrenaline-meter 40 1.5 x 100 2 rush_on -\n",
                          "id 12\nrecord player\nadrenaline-meter 40 1.5 30 100 2 a b c\n",
                          "id 12\nrecord player\nadrenaline-meter 40 1 30 100 2 a b\nadrenaline-meter 40 1 30 100 2 a b\n"})
    EXPECT_FALSE(ParseObjectSource(bad, "veska.object.txt", &object, &error)) << bad;
}

// Her stick frames lie in her record, counted, the first her default: the mode and dead zone
// the line gives, the two directions ahead from the stick's own pivot.
TEST(ObjectSourcesTest, StickFrameLinesPackHerFramesIntoHerRecord) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 12\nrecord player\nstick-frame 1 0.05\nstick-frame 3 0\n", "veska.object.txt",
                                &object, &error))
      << error;
  ASSERT_GE(object.record.size(), zyn::PlayerRecordField::kStickFrames + 2 * sizeof(zyn::StickFrameDesc));
  // The count and the default index are single bytes, so the byte vector is indexed directly and
  // no copy is needed.
  EXPECT_EQ(object.record[zyn::PlayerRecordField::kStickFrameCount], 2u);
  EXPECT_EQ(object.record[zyn::PlayerRecordField::kStickFrameDefault], 0u);
  zyn::StickFrameDesc frames[2];
  memcpy(frames, object.record.data() + zyn::PlayerRecordField::kStickFrames, sizeof frames);
  EXPECT_EQ(frames[0].mode, zyn::StickFrameDesc::kModeFramed);
  EXPECT_EQ(frames[0].deadZone, 0.05f);
  // The axes and the pivot choice are not on the line but are filled in for it. Without a unit
  // axis the frame would have no direction ahead.
  EXPECT_EQ(frames[0].axis1.y, 1.0f);
  EXPECT_EQ(frames[0].axis2.y, 1.0f);
  EXPECT_EQ(frames[0].pivot1FromFrame, 1u);
  EXPECT_EQ(frames[1].mode, zyn::StickFrameDesc::kModeOff);

  // The modes accepted above are 1 and 3, and 4 is refused. A dead zone of 1.5 or -0.1 is refused
  // too, as is a missing one, and the last text gives five frames, which is too many.
  for (const char* bad : {"id 12\nrecord player\nstick-frame 4 0.05\n", "id 12\nrecord player\nstick-frame 1 1.5\n",
                          "id 12\nrecord player\nstick-frame 1\n", "id 12\nrecord player\nstick-frame 1 -0.1\n",
                          "id 12\nrecord player\nstick-frame 1 0\nstick-frame 1 0\nstick-frame 1 0\nstick-frame 1 0\n"
                          "stick-frame 1 0\n"})
    EXPECT_FALSE(ParseObjectSource(bad, "veska.object.txt", &object, &error)) << bad;
}

// Her hair profiles come four sections to a profile, each section's template flag picking one
// of her two templates (the hair node's tests read what is packed back through her player).
TEST(ObjectSourcesTest, HairLinesThatDoNotMakeWholeProfilesOrNameATemplateOfHersAreRefused) {
  ObjectContents object;
  std::string error;
  // Twelve numbers make a section; the third is the template flag, and the last six are floats.
  // Four copies of it form one whole profile.
  const std::string section = "hair-section 0 10 0 1 100 200 0 0 0 0 0 0\n";
  const std::string profile = section + section + section + section;
  ASSERT_TRUE(ParseObjectSource("id 12\nrecord player\n" + profile + "hair-template 1 1 2 3 4 5 6 7 8\n",
                                "veska.object.txt", &object, &error))
      << error;
  // The four sections must be counted as one profile, so the stored count is of profiles and not
  // of section lines.
  uint32_t count = 0;
  memcpy(&count, object.record.data() + zyn::PlayerRecordField::kHairProfileCount, sizeof count);
  EXPECT_EQ(count, 1u);
  float last = 0.0f;
  // The templates lie in sequence with eight floats to each, so the eighth float of template 1 is
  // number 8 + 7 = 15, or 60 bytes in.
  memcpy(&last, object.record.data() + zyn::PlayerRecordField::kHairTemplates + 15 * sizeof(float), sizeof last);
  EXPECT_EQ(last, 8.0f) << "template 1's eighth float";

  // A reason for the refusal and the lines that cause it. The lines are a std::string here because
  // some are joined from the section text above.
  struct Case {
    const char* why;
    std::string lines;
  };
  // The section count must be a multiple of four, so three and five both fail. A section's flag
  // and a template's number each accept 0 or 1, since there are two templates, and the float
  // counts must be exactly six and eight.
  const Case cases[] = {
      {"a profile of three sections", section + section + section},
      {"a fifth section starting a profile it does not finish", profile + section},
      {"a template flag of 2", "hair-section 0 10 2 1 100 200 0 0 0 0 0 0\n"},
      {"a section short of its sixth float", "hair-section 0 10 0 1 100 200 0 0 0 0 0\n"},
      {"a third template", "hair-template 2 1 2 3 4 5 6 7 8\n"},
      {"a template of seven floats", "hair-template 0 1 2 3 4 5 6 7\n"},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(ParseObjectSource("id 12\nrecord player\n" + c.lines, "veska.object.txt", &object, &error)) << c.why;
}

// A prop's record is family 6's, with no alternative or idle animation; its mesh records
// follow it, its word at +36 pointing at their list (a type to apply, the count, the masks).
TEST(ObjectSourcesTest, APropRecordPointsAtItsMeshRecordsPackedAfterIt) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 15\nrecord prop\nmesh-record 0x3\nmesh-record 0x80000000\n", "crate.object.txt",
                                &object, &error))
      << error;
  ASSERT_GE(object.record.size(), zyn::PropRecord::kBytes);
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), zyn::kPropFamily);
  // A byte of 255 marks an animation as absent, since 0 could be read as an animation number.
  EXPECT_EQ(object.record[zyn::PropRecord::kAlternativeAnim], 255);
  EXPECT_EQ(object.record[zyn::PropRecord::kIdleAnim], 255);
  ASSERT_EQ(object.recordPointers.size(), 1u);
  EXPECT_EQ(object.recordPointers[0].offset, zyn::PropRecord::kMeshRecords);
  const uint32_t list = object.recordPointers[0].target;
  EXPECT_GE(list, zyn::PropRecord::kBytes) << "after the record";
  zyn::MeshRecordList head;
  memcpy(&head, object.record.data() + list, sizeof head);
  EXPECT_EQ(head.type, zyn::kAppliedMeshRecords);
  ASSERT_EQ(head.count, 2u);
  uint32_t masks[2];
  // The masks follow the list's head directly. The head's count is asserted first, so this bound
  // and the copy below match the two masks that were written.
  ASSERT_GE(object.record.size(), list + sizeof head + sizeof masks);
  memcpy(masks, object.record.data() + list + sizeof head, sizeof masks);
  EXPECT_EQ(masks[0], 0x3u);
  // The highest bit is used on purpose: a parser going through a signed 32-bit number would refuse
  // or change 0x80000000.
  EXPECT_EQ(masks[1], 0x80000000u);

  ObjectContents plain;
  ASSERT_TRUE(ParseObjectSource("id 15\nrecord prop\n", "crate.object.txt", &plain, &error)) << error;
  EXPECT_TRUE(plain.recordPointers.empty()) << "no mesh records: +36 stays 0";
  // A mask is one unsigned 32-bit number. Nothing, a value one past 32 bits, a negative number and
  // two numbers on a line are refused.
  for (const char* bad : {"mesh-record\n", "mesh-record 0x100000000\n", "mesh-record -1\n", "mesh-record 3 4\n"}) {
    ObjectContents refused;
    EXPECT_FALSE(ParseObjectSource(std::string("id 15\nrecord prop\n") + bad, "crate.object.txt", &refused, &error))
        << bad;
  }
}

// A rope line is stored in the same array as the joints, as a definition of its own kind. Each end
// names a section and a marker on it, and the rest of the line goes into the settings block inside
// the definition.
TEST(ObjectSourcesTest, AnUberRopeLineBecomesARopeDefinitionCarryingItsSimulationSettings) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\nrecord uber\nsection 3\nsection 5\n"
                                "rope 0 1 1 2 1 0 0.02 0.95 5 0.25 1 0.1 30 1 0 0.95 1.2\n",
                                "tower.object.txt", &object, &error))
      << error;
  zyn::UberFamilyRecord record;
  memcpy(&record, object.record.data(), sizeof(record));
  // The rope is the only such line in the source, so a joint count of 1 shows that ropes are
  // counted with the joints.
  ASSERT_EQ(record.jointCount, 1u);
  const auto pointer = std::find_if(object.recordPointers.begin(), object.recordPointers.end(), [](const auto& p) {
    return p.offset == offsetof(zyn::UberFamilyRecord, joints);
  });
  ASSERT_NE(pointer, object.recordPointers.end());
  zyn::UberJointDefinition rope;
  memcpy(&rope, object.record.data() + pointer->target, sizeof(rope));
  EXPECT_EQ(rope.kind, zyn::UberJointDefinition::kRopeBetweenSections);
  EXPECT_EQ(zyn::DefinitionWord<int32_t>(rope, zyn::UberRopeLayout::kSectionA), 0);
  // The line gives the section number, and the writer looks up that section's model for the group.
  // End A names section 0, made with "section 3", so its group is 3. End B names section 1, made
  // with "section 5", so its group is 5.
  EXPECT_EQ(zyn::DefinitionWord<uint8_t>(rope, zyn::UberRopeLayout::kGroupA), 3) << "section 0's model";
  EXPECT_EQ(zyn::DefinitionWord<uint8_t>(rope, zyn::UberRopeLayout::kIndexA), 1);
  EXPECT_EQ(zyn::DefinitionWord<int32_t>(rope, zyn::UberRopeLayout::kSectionB), 1);
  EXPECT_EQ(zyn::DefinitionWord<uint8_t>(rope, zyn::UberRopeLayout::kGroupB), 5);
  EXPECT_EQ(zyn::DefinitionWord<uint8_t>(rope, zyn::UberRopeLayout::kIndexB), 2);
  // The settings block is a rope description: the visual settings from its byte 36.
  zyn::RopeVisualSettings settings = {};
  // The offset skips the part of the rope description that comes before the visual settings. The
  // copy goes into the shared settings struct, so the packed block has to keep that struct's
  // layout.
  memcpy(&settings, rope.settings + zyn::kRopeDescriptionSettingsOffset, sizeof(settings));
  EXPECT_FLOAT_EQ(settings.bendStiffness, 1.0f);
  EXPECT_FLOAT_EQ(settings.gravity, 0.95f);
  // The iterations are a whole number in the record although most values around them are floats.
  // This is why 5.5 is refused below while 5 is read.
  EXPECT_EQ(settings.iterations, 5);
  EXPECT_FLOAT_EQ(settings.segmentLength, 1.0f);
  EXPECT_EQ(settings.restTime, 30);
  EXPECT_FLOAT_EQ(settings.massFalloff, 1.2f);

  // Two sections exist, numbered 0 and 1, so an end on section 2 has nothing to attach to. The
  // last text stops in the middle of the settings.
  for (const char* bad : {"rope 0 1 2 2 1 0 0.02 0.95 5 0.25 1 0.1 30 1 0 0.95 1.2\n",  // no section 2
                          "rope 0 255 1 2 1 0 0.02 0.95 5 0.25 1 0.1 30 1 0 0.95 1.2\n",  // no marker
                          "rope 0 1 1 2 1 0 0.02 0.95 5.5 0.25 1 0.1 30 1 0 0.95 1.2\n",  // half a sweep
                          "rope 0 1 1 2 1 0 0.02\n"}) {
    EXPECT_FALSE(ParseObjectSource(std::string("id 14\nrecord uber\nsection 3\nsection 5\n") + bad,
                                   "tower.object.txt", &object, &error))
        << bad;
    EXPECT_NE(error.find("rope"), std::string::npos) << error;
  }
}

// The record of a placed rope is one fixed struct whose ten parameters come from a single
// rope-defaults line. Nothing is appended, so the size must match exactly.
TEST(ObjectSourcesTest, ReadsAPlacedRopeRecord) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 17\nrecord hanging-rope\nrope-defaults 0.95 0 0 0 0 1 2 0.1 0 0.25\n",
                                "rope.object.txt", &object, &error))
      << error;
  zyn::HangingRopeFamilyData record{};
  ASSERT_EQ(object.record.size(), sizeof(record));
  memcpy(&record, object.record.data(), sizeof(record));
  EXPECT_EQ(zyn::FamilyOfRecord(&record), zyn::kHangingRopeFamily);
  // The parameters keep the order of the line. Indices 0, 6 and 9 are checked because their
  // values, 0.95, 2 and 0.25, occur once in it, so a shift by one place would show.
  EXPECT_EQ(record.parameters[0], 0.95f);
  EXPECT_EQ(record.parameters[6], 2.0f);
  EXPECT_EQ(record.parameters[9], 0.25f);
  EXPECT_EQ(record.sound.Get(), nullptr);
  // The defaults line is required and takes exactly ten numbers: none, three and eleven are
  // refused. An unknown line in this record is answered with the same usage text, which is why one
  // fragment fits all four.
  for (const char* bad : {"id 17\nrecord hanging-rope\n", "id 17\nrecord hanging-rope\nrope-defaults 1 2 3\n",
                          "id 17\nrecord hanging-rope\nrope-defaults 1 0 0 0 0 0 0 1 0 0 9\n",
                          "id 17\nrecord hanging-rope\nknot 2\n"}) {
    EXPECT_FALSE(ParseObjectSource(bad, "rope.object.txt", &object, &error)) << bad;
    EXPECT_NE(error.find("rope-defaults"), std::string::npos) << error;
  }
}

// The object's physical line is given once, and a section asks for it with the word "physical".
// That section then lists two components and the other lists one, which is checked by following
// the component list to the definition.
TEST(ObjectSourcesTest, PhysicalSectionsCarryTheObjectsPhysicalDefinition) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 16\nphysical 6 0 1\nrecord uber\nsection 0 physical\nsection 0\njoint 0 0 1\n",
                                "tower.object.txt", &object, &error))
      << error;
  // Gives the target of the pointer word at an offset, or 0 if there is none. The places that
  // matter are compared with 0 before they are read.
  const auto target = [&](uint32_t offset) {
    for (const RecordPointer& pointer : object.recordPointers)
      if (pointer.offset == offset) return pointer.target;
    return 0u;
  };
  const uint32_t descriptors = target(offsetof(zyn::UberFamilyRecord, descriptors));
  ASSERT_NE(descriptors, 0u);
  zyn::UberSectionDescriptor first;
  zyn::UberSectionDescriptor second;
  memcpy(&first, object.record.data() + descriptors, sizeof(first));
  memcpy(&second, object.record.data() + descriptors + sizeof(first), sizeof(second));
  EXPECT_EQ(first.componentCount, 2u) << "Drawable, then the physical definition";
  EXPECT_EQ(second.componentCount, 1u);
  const uint32_t entries = target(descriptors + offsetof(zyn::UberSectionDescriptor, components));
  uint32_t key = 0;
  // The component entries lie in a row, so the second, the physical one, starts one entry size in.
  // Its key is the first word and must equal the key computed from the component's name.
  memcpy(&key, object.record.data() + entries + sizeof(zyn::ComponentDefinitionEntry), sizeof(key));
  EXPECT_EQ(key, zyn::ComponentKey("PhysicalComponent"));
  // The entry's data word leads to the physical definition, where the flags byte must be the 6
  // from the object's physical line.
  const uint32_t physical = target(entries + sizeof(zyn::ComponentDefinitionEntry) + offsetof(zyn::ComponentDefinitionEntry, data));
  ASSERT_NE(physical, 0u);
  EXPECT_EQ(object.record[physical + zyn::kDefinitionFlags], 6u);
  uint8_t kind = 0xFF;
  const uint32_t joints = target(offsetof(zyn::UberFamilyRecord, joints));
  memcpy(&kind, object.record.data() + joints, 1);
  EXPECT_EQ(kind, 0u) << "code 0, a hinge";

  // The first text asks for a physical section without giving the object a physical line. The
  // second has one but uses an unknown word after the section.
  for (const char* bad : {"id 16\nrecord uber\nsection 0 physical\n", "id 16\nphysical 6 0 1\nrecord uber\nsection 0 wheels\n"}) {
    EXPECT_FALSE(ParseObjectSource(bad, "tower.object.txt", &object, &error)) << bad;
    EXPECT_NE(error.find("physical"), std::string::npos) << error;
  }
}

// A probe-start line has no probe number; it changes the probe line nearest above it. With two
// probes given, the first must keep kind 0 and the second take kind 3 with the offset 1 2 60.
TEST(ObjectSourcesTest, AProbeStartSetsTheStartOffsetOfTheProbeGivenLast) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 1\nprobe 0 2 0 0 0 7 3 0 0 -150\nprobe 0 2 0 0 0 6 3 0 0 -200\nprobe-start 3 1 2 60\n",
                                "x.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.probes.size(), 2u);
  EXPECT_EQ(object.probes[0].startOffsetKind, 0);
  EXPECT_EQ(object.probes[1].startOffsetKind, 3);
  EXPECT_EQ(object.probes[1].startOffset[0], 1.0f);
  EXPECT_EQ(object.probes[1].startOffset[2], 60.0f);
}

// The converter chooses the format by the end of the file name, so one entry point yields a packed
// name list for ".units.txt" and a section file for ".object.txt".
TEST(ObjectSourcesTest, ConvertsByEnding) {
  std::vector<uint8_t> bytes;
  std::string error;
  const std::string units = "# units\nden\nAC\\forest\n";
  ASSERT_TRUE(ConvertSource("world/objlist.units.txt", {units.begin(), units.end()}, &bytes, &error)) << error;
  // The name list is a 4-byte count followed by fields of a fixed size, so two names take 4 + 2
  // fields. The comment line in the source must not be counted.
  ASSERT_EQ(bytes.size(), 4 + 2 * zyn::kUnitNameFieldSize);
  EXPECT_EQ(bytes[0], 2);
  // The second name starts one whole field after the first, not right after its text, and it is
  // ended by a zero byte within its field.
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4 + zyn::kUnitNameFieldSize), "AC\\forest");

  const std::string object = "id 3\n";
  ASSERT_TRUE(ConvertSource("lamp.object.txt", {object.begin(), object.end()}, &bytes, &error)) << error;
  // The expected bytes come from an object built by hand with just its id set. Equality shows that
  // the converter adds nothing beyond parsing and writing, and that an otherwise empty source
  // leaves all fields at their defaults.
  EXPECT_EQ(WriteSectionFile(ObjectSectionFile([] {
              ObjectContents object;
              object.objectId = 3;
              return object;
            }())),
            bytes);
}

// A state line builds a small node group: one node of the given type, one output with the given
// id, and a link from the node to that output. A graph line starts a new graph, and the states
// after it belong to that one.
TEST(ObjectSourcesTest, ReadsGraphsAndBones) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 5\ngraph\nstate idle EmptyFragment 7\nstate rest EmptyFragment 7\ngraph\n"
                                "state only EmptyFragment 9\nbone -1 0 0 1\nbone 0 0.5 0 0\nbone 0 -0.5 0 0\n",
                                "deer.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.graphs.size(), 2u);
  ASSERT_EQ(object.graphs[0].states.size(), 2u);
  const AnimStateSource& idle = object.graphs[0].states[0];
  EXPECT_EQ(idle.name, "idle");
  ASSERT_EQ(idle.group->nodes.size(), 1u);
  EXPECT_EQ(idle.group->nodes[0].typeName, "EmptyFragment");
  EXPECT_EQ(idle.group->outputs.at(0).pinName, 7);
  ASSERT_EQ(idle.group->links.size(), 1u);
  // The group's outputs have no node number of their own; a link to them uses the constant
  // kAnimGroupPins as its destination.
  EXPECT_EQ(idle.group->links[0].destinationNode, kAnimGroupPins);
  EXPECT_EQ(object.graphs[1].states.at(0).group->outputs.at(0).pinName, 9);
  ASSERT_EQ(object.bones.size(), 3u);
  EXPECT_EQ(object.bones[0].parent, -1);
  // Both later bones name bone 0 as parent, so the parent is the number on the line and not simply
  // the bone before. The root is the one with -1.
  EXPECT_EQ(object.bones[2].parent, 0);
  EXPECT_EQ(object.bones[2].pivot[0], -0.5f);
}

// A feed line adds a node to the latest state and links it into a pin of the state's own node. The
// numbers after the pin become the new node's parameter bytes.
TEST(ObjectSourcesTest, FeedLinesAddNodesIntoTheLastStatesNode) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 5\ngraph\nstate idle Mirror 1\nfeed EmptyFragment 0\nfeed ScalarGenerator 1 0.5 2 -3\n",
                                "deer.object.txt", &object, &error))
      << error;
  const AnimGroupSource& group = *object.graphs.at(0).states.at(0).group;
  ASSERT_EQ(group.nodes.size(), 3u);
  EXPECT_EQ(group.nodes[2].typeName, "ScalarGenerator");
  // The three values 0.5, 2 and -3 take four bytes each. The one written with a decimal point is
  // stored as a float and -3 as a signed integer, so writing "2" where a float is meant would
  // store other bits.
  ASSERT_EQ(group.nodes[2].parameters.size(), 12u);
  float first = 0.0f;
  int32_t third = 0;
  memcpy(&first, group.nodes[2].parameters.data(), 4);
  memcpy(&third, group.nodes[2].parameters.data() + 8, 4);
  EXPECT_EQ(first, 0.5f);
  EXPECT_EQ(third, -3);
  EXPECT_TRUE(group.nodes[1].parameters.empty());
  // The state's output link comes first, then one link per feed in order. The last therefore runs
  // from node 2 into node 0 at pin 1.
  ASSERT_EQ(group.links.size(), 3u);
  EXPECT_EQ(group.links[2].sourceNode, 2);
  EXPECT_EQ(group.links[2].destinationNode, 0);
  EXPECT_EQ(group.links[2].destinationPin, 1);
  for (const char* broken : {"id 5\nfeed EmptyFragment 0\n", "id 5\ngraph\nstate a Mirror 1\nfeed Mirror\n",
                             "id 5\ngraph\nstate a Mirror 1\nfeed ScalarGenerator 1 x\n"}) {
    ObjectContents none;
    EXPECT_FALSE(ParseObjectSource(broken, "deer.object.txt", &none, &error)) << broken;
  }
}

// A parameter written as "@12" is a pointer to byte 12 of the same parameter record, here the word
// 9. The line feed-into chooses the receiving node by its number in the state, so feeds can be
// chained deeper than the state's own node.
TEST(ObjectSourcesTest, StateWordsPointIntoTheirRecordAndFeedsReachAnyNodeOfTheState) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 5\ngraph\nstate idle IKAndProbes 1 7 @12 0 9\nfeed Mirror 0\n"
                                "feed-into 1 EmptyFragment 0\nfeed-into 1 ScalarGenerator 1 0.5\n",
                                "deer.object.txt", &object, &error))
      << error;
  const AnimGroupSource& group = *object.graphs.at(0).states.at(0).group;
  ASSERT_EQ(group.nodes.size(), 4u);
  // The words 7, @12, 0 and 9 make 16 bytes. The pointer is the second word, so its own place is
  // byte 4, and this is what parameterPointers lists.
  ASSERT_EQ(group.nodes[0].parameters.size(), 16u);
  EXPECT_EQ(group.nodes[0].parameterPointers, std::vector<uint32_t>{4});
  // The state's output, then Mirror into the state's node, the other two into Mirror.
  ASSERT_EQ(group.links.size(), 4u);
  EXPECT_EQ(group.links[1].destinationNode, 0);
  EXPECT_EQ(group.links[2].destinationNode, 1);
  EXPECT_EQ(group.links[3].sourceNode, 3);
  EXPECT_EQ(group.links[3].destinationNode, 1);
  EXPECT_EQ(group.links[3].destinationPin, 1);

  // The written record's pointer word addresses byte 12 of the same record.
  ByteLayout out;
  WriteAnimStateGraph(out, object.graphs[0]);
  bool pointed = false;
  for (const RecordPointer& pointer : out.pointers) {
    uint32_t word = 0;
    // The pointer wanted is recognised by the word 7 just before it. The guard keeps the
    // subtraction from wrapping for a pointer in the first four bytes.
    if (pointer.offset >= 4) memcpy(&word, out.bytes.data() + pointer.offset - 4, 4);
    // The pointer word is at byte 4 of its record and aims at byte 12, so its target must be 8
    // bytes past its own offset wherever the record lies.
    if (word == 7) pointed = pointer.target == pointer.offset + 8;
  }
  EXPECT_TRUE(pointed);

  // A pointer must fall on a whole word inside the record: in a 4-byte record byte 4 is already
  // outside, and byte 2 is not a multiple of four. A state with no feeds has just node 0, so
  // feeding into node 1 fails.
  for (const char* broken : {"id 5\ngraph\nstate a IKAndProbes 1 @4\n",    // past the record
                             "id 5\ngraph\nstate a IKAndProbes 1 @2 0\n",  // not a word
                             "id 5\ngraph\nstate a IKAndProbes 1 @-4 0\n",
                             "id 5\ngraph\nstate a Mirror 1\nfeed-into 1 EmptyFragment 0\n",  // no node 1
                             "id 5\ngraph\nstate a Mirror 1\nfeed-into EmptyFragment 0\n"}) {
    ObjectContents none;
    EXPECT_FALSE(ParseObjectSource(broken, "deer.object.txt", &none, &error)) << broken;
  }
}

// A leg is named by its first bone and takes three bones from there. With bones 0 to 3, a leg from
// bone 1 uses 1, 2 and 3, and bone 0 above it is the parent it needs.
TEST(ObjectSourcesTest, AnIKLegNeedsThreeBonesFromOneWithAParent) {
  const std::string bones = "id 5\nbone -1 0 0 0\nbone 0 0 0 1\nbone 1 0 0 1\nbone 2 0 0 1\n";
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(bones + "ik-leg 1\n", "deer.object.txt", &object, &error)) << error;
  ASSERT_TRUE(object.ik.has_value());
  ASSERT_EQ(object.ik->chains.size(), 1u);
  EXPECT_EQ(object.ik->chains[0].id, 1u);
  EXPECT_EQ(object.ik->chains[0].joints.front().bone, 1);
  EXPECT_EQ(object.ik->chains[0].joints.back().bone, 3);
  // The leg is checked against the bones read so far, so a leg line before the bone lines fails
  // even if the bones follow. From bone 2 there remain 2 and 3, one too few, and the same leg
  // cannot be given twice.
  for (const std::string& broken : {bones + "ik-leg 0\n",            // the root has no parent
                                    bones + "ik-leg 2\n",            // two bones left
                                    "id 5\nik-leg 1\n" + bones,     // before the bones
                                    bones + "ik-leg 1\nik-leg 1\n"}) {
    ObjectContents none;
    EXPECT_FALSE(ParseObjectSource(broken, "deer.object.txt", &none, &error)) << broken;
  }
}

// A graph-clip line does two jobs: it adds the clip's id to the object's animation list, where its
// row number follows from the order of lines, and it keeps the clip's keys so that the clip can be
// written beside the object.
TEST(ObjectSourcesTest, GraphClipsJoinTheAnimationListAndTimedTransitionsJoinTheGraph) {
  const std::string graph = "id 5\ngraph\nstate walk EmptyFragment 7\nstate run EmptyFragment 7\n";
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(graph + "timed-transition 0 1 60 10\ngraph-clip 7101 3 100\ngraph-key 2 0 0.1 0.2 0.3\n"
                                        "graph-clip 7102 2 50 root\ngraph-key 0 4 1 2\n",
                                "deer.object.txt", &object, &error))
      << error;
  EXPECT_EQ(object.animations, (std::vector<uint16_t>{7101, 7102})) << "rows 0 and 1 of the animation list";
  ASSERT_EQ(object.graphClips.size(), 2u);
  // The graph-key line gives the bone, the component and one value per frame. So "2 0 0.1 0.2 0.3"
  // is found under bone 2, component 0, with three values for the clip's three frames.
  EXPECT_EQ(object.graphClips[0].curves.at(2).at(0), (std::vector<float>{0.1f, 0.2f, 0.3f}));
  EXPECT_TRUE(object.graphClips[1].root);
  EXPECT_EQ(object.graphClips[1].step, 50);
  ASSERT_EQ(object.graphs[0].transitions.size(), 1u);
  const AnimTransitionSource& transition = object.graphs[0].transitions[0];
  EXPECT_EQ(transition.fromState, 0);
  EXPECT_EQ(transition.toState, 1);
  // Of "0 1 60 10" the first two are the states and the last is the duration.
  EXPECT_EQ(transition.duration, 10.0f);
  ASSERT_EQ(transition.groups.size(), 1u);
  // The object's section file carries both clips after the object.
  const SectionFileContents file = ObjectSectionFile(object);
  // One section for the object and one for each of the two clips. The object is first and the
  // clips follow in the order of their lines.
  ASSERT_EQ(file.sections.size(), 3u);
  EXPECT_EQ(file.sections[1].id, 7101u);
  EXPECT_EQ(file.sections[2].id, 7102u);
  // States are numbered from 0, so with two of them state 2 does not exist. A key needs a clip
  // above it and a value for each frame: one value for a clip of two frames is refused.
  for (const std::string& broken : {graph + "timed-transition 0 0 60 10\n",   // to itself
                                    graph + "timed-transition 0 2 60 10\n",   // no state 2
                                    graph + "timed-transition 0 1 -1 10\n",   // before it starts
                                    graph + "graph-key 0 0 1\n",              // before any clip
                                    graph + "graph-clip 7101 2 100\ngraph-key 0 0 1\n",  // a frame short
                                    std::string("id 5\ntimed-transition 0 1 60 10\n")}) {
    ObjectContents none;
    EXPECT_FALSE(ParseObjectSource(broken, "deer.object.txt", &none, &error)) << broken;
  }
}

// A bone-set line is a list of groups of three, weight, first bone and last bone, with both ends
// included. One line makes one set, so the second line gives a set with two ranges.
TEST(ObjectSourcesTest, BoneSetLinesListWeightedRangesOverTheBonesSoFar) {
  const std::string bones = "id 5\nbone -1 0 0 0\nbone 0 0 0 1\nbone 1 0 0 1\nbone 2 0 0 1\n";
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(bones + "bone-set 1.0 0 3\nbone-set 0.5 1 2 0.25 3 3\n", "deer.object.txt", &object,
                                &error))
      << error;
  ASSERT_EQ(object.boneRanges.size(), 2u);
  ASSERT_EQ(object.boneRanges[1].size(), 2u);
  EXPECT_EQ(object.boneRanges[1][0].weight, 0.5f);
  EXPECT_EQ(object.boneRanges[1][1].first, 3);
  // A range may cover a single bone, with the same number as first and last.
  EXPECT_EQ(object.boneRanges[1][1].last, 3);
  // With bones 0 to 3 read, a range to 4 goes past the end. The ranges are checked against the
  // bones given so far, so a set before the bone lines is refused too.
  for (const std::string& broken : {bones + "bone-set\n",              // no range
                                    bones + "bone-set 1.0 0 4\n",      // past the bones
                                    bones + "bone-set 1.0 2 1\n",      // last before first
                                    bones + "bone-set 1.0 0 3 0.5\n",  // a range cut short
                                    bones + "bone-set one 0 3\n",      // not a weight
                                    "id 5\nbone-set 1.0 0 0\n" + bones}) {
    ObjectContents none;
    EXPECT_FALSE(ParseObjectSource(broken, "deer.object.txt", &none, &error)) << broken;
  }
}

// A health line gives the starting and the maximum health and also sets up two states; the second
// one is entered at a threshold of 0. A damage line sets the type and the amount of the default
// rule.
TEST(ObjectSourcesTest, ReadsHealthAndDamageComponents) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 13\nhealth 80 120\ndamage 4 25\n", "deer.object.txt", &object, &error)) << error;
  ASSERT_TRUE(object.health.has_value());
  EXPECT_EQ(object.health->startingHealth, 80);
  EXPECT_EQ(object.health->baseMaximum, 120);
  ASSERT_EQ(object.health->states.size(), 2u) << "alive, then destroyed";
  EXPECT_EQ(object.health->states[1].threshold, 0.0f);
  ASSERT_TRUE(object.damage.has_value());
  EXPECT_EQ(object.damage->defaultDamageType, 4);
  EXPECT_EQ(object.damage->defaultRule.baseAmount, 25);
}

// The layered player's data is built from one set, its clips and its requests. The test checks the
// parsed set, then the clip as its writer arranges it, then the section file that holds object and
// clip.
TEST(ObjectSourcesTest, ReadsTheLayeredPlayersSetClipsAndSkinnedModel) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\nbone -1 0 0 0\nbone 0 0 1 0\nmodel\nanim-set 7001 never-blend\n"
                                "clip 7001 3 200 root\nkey 1 2 0 1 2\nkey 1 0 5 5 5\nkey 0 5 0 0.5 1\n"
                                "request loop 2 1 7001\nrequest once 0 0\nrequest loop 0 0 7001 root-mode 2\n",
                                "windmill.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.models.size(), 1u);
  EXPECT_EQ(object.models[0].bones.size(), 2u) << "model 0 takes the bone lines";
  ASSERT_TRUE(object.layered.has_value());
  const AnimSetSource& set = object.layered->set;
  EXPECT_EQ(set.defaultAnimationId, 7001);
  EXPECT_TRUE(set.neverBlend);
  ASSERT_EQ(set.animations.size(), 1u);
  EXPECT_EQ(set.animations[0].id, 7001);
  ASSERT_EQ(set.requests.size(), 3u);
  EXPECT_EQ(set.requests[0].ids, (std::vector<uint16_t>{7001}));
  // A request line gives the play mode, the blend-in frames, the start frame and then the
  // animation ids. So "loop 2 1 7001" blends in over 2 frames and starts at frame 1.
  EXPECT_EQ(set.requests[0].form.playMode, zyn::kAnimPlayLoop);
  EXPECT_EQ(set.requests[0].form.blendInFrames, 2);
  EXPECT_EQ(set.requests[0].form.startFrame, 1);
  EXPECT_TRUE(set.requests[1].ids.empty()) << "an empty request";
  // Without a root-mode the request takes its root motion from the new track. The third request
  // overrides that with mode 2.
  EXPECT_EQ(set.requests[0].form.rootMotionMode, zyn::kRootFromNewTrack);
  EXPECT_EQ(set.requests[2].ids, (std::vector<uint16_t>{7001}));
  EXPECT_EQ(set.requests[2].form.rootMotionMode, zyn::kRootStepVectors) << "the mode after the ids";

  // The key lines were given for bone 1, bone 1 and bone 0, but the writer arranges them by bone,
  // which is why channel 1 is bone 1.
  const AnimClipWriter clip = LayeredClipWriter(object.layered->clips.at(0));
  EXPECT_EQ(clip.frameDuration, 200);
  EXPECT_TRUE(clip.rootMotion);
  ASSERT_EQ(clip.channels.size(), 2u);
  EXPECT_EQ(clip.channels[1].boneId, 1);
  EXPECT_EQ(clip.channels[1].mask, 0x0005) << "components 0 and 2, in bit order";
  // Components 0 and 2 set bits 0 and 2, so the mask is 1 + 4 = 5. The curves follow the bits from
  // low to high, so the first curve is component 0 with its 5 5 5, although component 2 was
  // written first.
  EXPECT_EQ(clip.channels[1].curves[0].keys, (std::vector<float>{5, 5, 5}));

  const SectionFileContents file = ObjectSectionFile(object);
  ASSERT_EQ(file.sections.size(), 2u);
  EXPECT_EQ(file.primary, 0) << "the object stays the primary section";
  EXPECT_EQ(file.sections[1].type, 2);
  EXPECT_EQ(file.sections[1].id, 7001u);
}

// Alarms attach to the clip line above them, and clips with alarms get an owner that holds their
// events. The test checks this numbering, the packing of opcode and argument into one word, and
// the words of a program line.
TEST(ObjectSourcesTest, AlarmsBecomeTheirClipsOwnInstructionEventsAndProgramsKeepTheirWords) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 11\nanim-set 7101\nclip 7101 4 100\nalarm 0 112 3\nalarm 3 2 -50\n"
                                "clip 7102 2 200\nclip 7103 2 100\nalarm 1 151 0\n"
                                "program 3 5 6 0x10 7 1 0xFFFFFFFF -1\n",
                                "player.object.txt", &object, &error))
      << error;
  const AnimSetSource& set = object.layered->set;
  ASSERT_EQ(set.animations.size(), 3u);
  EXPECT_EQ(set.animations[0].owner, 0);
  EXPECT_EQ(set.animations[1].owner, -1) << "a clip without alarms fires nothing";
  // Owners are counted over clips that have alarms, not over all clips. The second clip has none,
  // so the third clip's owner is 1 and not 2.
  EXPECT_EQ(set.animations[2].owner, 1);
  ASSERT_EQ(set.owners.size(), 2u);
  const std::vector<AnimEventSource>& first = set.owners[0].events;
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].frame, 0);
  // The opcode takes the low 16 bits and the argument the high 16, so "112 3" becomes 0x00030070.
  EXPECT_EQ(first[0].payload, (std::vector<uint32_t>{112u | (3u << 16)}));
  EXPECT_EQ(first[1].frame, 3);
  // The argument -50 is stored as 65536 - 50 = 65486, or 0xFFCE. Masking it to 16 bits keeps the
  // sign bits from running over the opcode.
  EXPECT_EQ(first[1].payload, (std::vector<uint32_t>{2u | (0xFFCEu << 16)})) << "the argument is signed 16-bit";
  for (const AnimEventSource& event : first) {
    EXPECT_EQ(zyn::PackedEventKind(event.flags, event.kind) & 0xF, 2u) << "the owner carries the instruction out";
    // The event's class shares the flags word with other bits, so it is shifted down and masked to
    // two bits before it is compared.
    EXPECT_EQ((event.flags >> zyn::kAnimEventClassShift) & 0x3, zyn::kAnimEventTimed);
  }
  EXPECT_EQ(set.owners[1].events.at(0).payload, (std::vector<uint32_t>{151u}));
  ASSERT_EQ(set.programs.size(), 1u);
  // The three leading numbers are kept as the program's first words. A program word may be written
  // as unsigned hexadecimal or as a negative number, so 0xFFFFFFFF and -1 give the same bits.
  EXPECT_EQ(set.programs[0], (std::vector<uint32_t>{3, 5, 6, 0x10, 7, 1, 0xFFFFFFFF, 0xFFFFFFFF}));
}

// The two shapes share one statement but use different fields: a box fills three half-extents and
// a sphere its radius. The word at the end may be left out and is then 0.
TEST(ObjectSourcesTest, ATriggerShapeIsABoxOrASphereWithAnOptionalWord) {
  // One line with the values it must give. A single size field serves both shapes, and the check
  // below picks the field to compare it with.
  struct Case {
    const char* line;
    uint8_t shape;
    float size;  // the box's third half-extent, or the sphere's radius
    uint16_t word;
  };
  const Case cases[] = {{"trigger-shape box 4 5 6 7\n", zyn::TriggerShapeData::kBox, 6.0f, 7},
                        {"trigger-shape sphere 2.5\n", zyn::TriggerShapeData::kSphere, 2.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ObjectContents object;
    std::string error;
    ASSERT_TRUE(ParseObjectSource(std::string("id 22\n") + c.line, "gate.object.txt", &object, &error)) << error;
    ASSERT_TRUE(object.triggerShape.has_value());
    EXPECT_EQ(object.triggerShape->shape, c.shape);
    // Just the field that belongs to the shape is compared. For the box it is the third
    // half-extent, so "4 5 6 7" must give 6 and leave the 7 as the word.
    EXPECT_EQ(c.shape == zyn::TriggerShapeData::kBox ? object.triggerShape->extents[2] : object.triggerShape->radius,
              c.size);
    EXPECT_EQ(object.triggerShape->triggerWord, c.word);
  }
}

// Collision lines nest as models, segments and primitives, and a primitive opens whatever level is
// still missing. The settings and the physical definition are separate parts of the object, filled
// by their own lines in the same source.
TEST(ObjectSourcesTest, ReadsCollisionModelsSettingsAndThePhysicalDefinition) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\n"
                                "box 2 4 6 0 0 3 40 physical\n"          // opens model 0, segment 0
                                "collision-segment 0x8\n"
                                "sphere 1 0 0 -2 5\n"
                                "surface 9\n"                            // a striking sphere
                                "collision-model\n"
                                "capsule 1 4 0.5 0 0 12 physical\n"
                                "collide-filter 0x30001 4 -1\n"
                                "collide-flags 0x1\n"
                                "physical 6 0.25 0.75\n"
                                "sleep 0.1 0.2 30\n",
                                "deer.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.collide.has_value());
  const auto& models = object.collide->models.models;
  ASSERT_EQ(models.size(), 2u);
  ASSERT_EQ(models[0].segments.size(), 2u);
  EXPECT_EQ(models[0].segments[1].flags, 0x8u);
  // The box came before any model or segment line, so it opened model 0 and segment 0 itself. The
  // line collision-segment 0x8 then began segment 1 for the sphere.
  const CollisionPrimSource& box = models[0].segments[0].prims.at(0);
  EXPECT_EQ(box.kind, 5);
  EXPECT_EQ(box.size[2], 6.0f);
  EXPECT_EQ(box.centre[2], 3.0f);
  EXPECT_EQ(box.mass, 40);
  // The word "physical" after the mass sets the flag that makes the primitive part of the body.
  // The sphere lacks the word, so its flag word is 0.
  EXPECT_EQ(box.flagWord, kPhysicalPrimFlag);
  const CollisionPrimSource& sphere = models[0].segments[1].prims.at(0);
  EXPECT_EQ(sphere.kind, 1);
  EXPECT_EQ(sphere.size[0], 1.0f);
  EXPECT_EQ(sphere.centre[2], -2.0f);
  EXPECT_EQ(sphere.flagWord, 0) << "not part of the body";
  // A surface line changes the primitive just above it and no other, so the sphere gets 9 and the
  // box stays at 0.
  EXPECT_EQ(sphere.fields.surfaceType, 9);
  EXPECT_EQ(box.fields.surfaceType, 0);
  // A surface line needs a primitive before it, and takes one number that fits a byte, so 256 is
  // refused.
  for (const char* source : {"id 1\nsurface 9\n", "id 1\nbox 1 1 1 0 0 0 1\nsurface 256\n",
                             "id 1\nbox 1 1 1 0 0 0 1\nsurface 9 1\n"}) {
    ObjectContents bad;
    EXPECT_FALSE(ParseObjectSource(source, "bad", &bad, &error)) << source;
  }
  ASSERT_EQ(models[1].segments.size(), 1u) << "a primitive after a model line opens its first segment";
  EXPECT_EQ(models[1].segments[0].prims.at(0).size[1], 4.0f);
  ASSERT_TRUE(object.collide->settings.has_value());
  // The three filter numbers are masks, category and group. The group is signed, so -1 has to come
  // through unchanged.
  EXPECT_EQ(object.collide->settings->defaultFilter.masks, 0x30001u);
  EXPECT_EQ(object.collide->settings->defaultFilter.group, -1);
  EXPECT_EQ(object.collide->settings->flags, 0x1u) << "the instance activates triggers";
  EXPECT_EQ(object.collide->settings->obstacleMode, 0) << "no obstacle unless asked";
  ASSERT_TRUE(object.physical.has_value());
  EXPECT_EQ(object.physical->flags, 6);
  // The physical line gives flags, restitution and friction, so 0.75 is the friction. The gravity
  // scale is not on it and stays at 1.
  EXPECT_EQ(object.physical->body.friction, 0.75f);
  EXPECT_EQ(object.physical->body.gravityScale, 1.0f);
  EXPECT_EQ(object.physical->body.sleepDelay, 30.0f);
  // The sleep line is what allows the body to sleep, and its third number is the delay. No other
  // body flag may be set, hence the comparison of the whole word.
  EXPECT_EQ(object.physical->body.flags, zyn::BodyParams::kCanSleep);
}

// Sweeping is switched on by words after "sweep", which may come in either order but must not
// repeat. The flags are added to the body's existing ones, so the sleep flag from the line before
// must survive.
TEST(ObjectSourcesTest, SweepGivesTheBodysShapesTheFastBodySweeps) {
  // The expected flags double as the expected outcome: 0 says that the line must be refused.
  struct Case {
    const char* line;
    uint16_t flags;  // of the body record, beside kCanSleep; 0: refused
  };
  const Case cases[] = {
      {"sweep static\n", zyn::BodyParams::kSweptStaticWhenMasked},
      {"sweep dynamic static\n", zyn::BodyParams::kSweptStaticWhenMasked | zyn::BodyParams::kSweptDynamicShapes},
      {"sweep\n", 0},
      {"sweep static static\n", 0},
      {"sweep sideways\n", 0},
  };
  for (const Case& c : cases) {
    ObjectContents object;
    std::string error;
    const std::string text = std::string("id 24\nbox 0.2 0.2 1 0 0 0 1 physical\nphysical 6 0 1\nsleep 0.01 0.01 60\n") + c.line;
    const bool read = ParseObjectSource(text, "arrow.object.txt", &object, &error);
    // Compares the parse result with whether flags are expected, so accepted and refused lines
    // share one loop. The assertion stops the test before a body is read from a refused source.
    ASSERT_EQ(read, c.flags != 0) << c.line << error;
    if (read) {
      EXPECT_EQ(object.physical->body.flags, zyn::BodyParams::kCanSleep | c.flags) << c.line;
    }
  }
  ObjectContents object;
  std::string error;
  // The sweep line changes the body made by the physical line, so without one above it there is
  // nothing to change.
  EXPECT_FALSE(ParseObjectSource("id 24\nsweep static\n", "arrow.object.txt", &object, &error));
  EXPECT_NE(error.find("sweep before physical"), std::string::npos) << error;
}

// A source text and the start of the message it must give. It stands outside the test because the
// table there is long, and it is used by that table.
struct BrokenSource {
  const char* text;
  const char* error;
};

// A cloth sheet is made as a grid of particles, each with a bone matrix of its own added after the
// skeleton's. The checks follow one sheet of 3 columns and 2 rows, pinned to bone 1, through the
// particles, the bone table and the object's parameter sets.
TEST(ObjectSourcesTest, ClothStatementsGiveTheSkinnedModelItsClothEntryAndTheObjectItsData) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 14\nbone -1 0 0 0\nbone 0 1 0 5\nmodel\n"
                                "cloth-sheet 1 3 2 0.5 1 0.25 0 0\n"
                                "cloth-params 0 gravity 0.031 damping 0.05 orientation 2 substeps 2 edge-wind 1\n"
                                "cloth-configuration 0\ncloth-distances 40 200\n",
                                "windmill.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.models.size(), 1u);
  const ObjectModelContents& model = object.models[0];
  // Three columns by two rows give 6 particles. With the skeleton's 2 bones in front, they use
  // matrices 2 to 7.
  EXPECT_EQ(model.extraMatrixCount, 6u) << "one extra matrix per particle";
  ASSERT_EQ(model.cloth.pieces.size(), 1u);
  const ClothPieceSource& piece = model.cloth.pieces[0];
  EXPECT_EQ(piece.rootBone, 1);
  ASSERT_EQ(piece.particles.size(), 6u);
  // The particles drive the matrices after the two bones; the held row carries the pin bone's
  // weight with the offset the per-frame update applies negated.
  EXPECT_EQ(piece.particles[0].bone, 2u);
  EXPECT_EQ(piece.particles[5].bone, 7u);
  ASSERT_EQ(piece.particles[1].weights.size(), 1u);
  EXPECT_EQ(piece.particles[1].weights[0].bone, 1u);
  // Particle 1 is in the first row, second column. Its place along X is the sheet's 0.25 plus one
  // spacing of 0.5, or 0.75, and the stored offset is the negative of that.
  EXPECT_FLOAT_EQ(piece.particles[1].weights[0].offset[0], -0.75f);
  EXPECT_TRUE(piece.particles[4].weights.empty()) << "a free particle";
  // Particles are numbered along the rows, so particle 4 is column 1 of the second row, one
  // spacing of 0.5 below the first. Only the first row is held, so it carries no weights.
  EXPECT_FLOAT_EQ(piece.particles[4].rest[2], -0.5f);
  // The bone table: the skeleton's bones drive themselves, the cloth's hang from the pin.
  ASSERT_EQ(model.clothBones.size(), 8u);
  EXPECT_EQ(model.clothBones[1].drivingBone, 1u);
  EXPECT_EQ(model.clothBones[6].drivingBone, 1u);
  // Row 6 belongs to particle 4, since 6 - 2 = 4. Its X is again 0.25 + 0.5 = 0.75, here with its
  // plain sign because this is a position and not a weight's offset.
  EXPECT_FLOAT_EQ(model.clothBones[6].position[0], 0.75f);
  ASSERT_TRUE(object.cloth);
  // The default configuration is a number among the parameter sets, so set 0 must have its
  // cloth-params line. The check for a missing set is among the broken sources further down.
  EXPECT_EQ(object.cloth->defaultConfiguration, 0);
  EXPECT_FLOAT_EQ(object.cloth->farDistance, 200.0f);
  ASSERT_EQ(object.cloth->paramSets.size(), 1u);
  EXPECT_EQ(object.cloth->paramSets[0].orientationMode, 2u);
  EXPECT_EQ(object.cloth->paramSets[0].substepMultiplier, 2u);
  EXPECT_TRUE(object.cloth->paramSets[0].edgeWind);
  EXPECT_FLOAT_EQ(object.cloth->paramSets[0].damping, 0.05f);
}

// A user finds a mistake through the message, so its beginning is checked exactly: file name, line
// number and the expected form of the statement. The table covers errors found on a line and
// errors that show once the whole source has been read.
TEST(ObjectSourcesTest, BrokenLinesNameTheirPlace) {
  // Messages with a line number point at the statement that failed, so a duplicate is reported at
  // its second line. Those without one, such as a missing id, a graph without states or cloth
  // without a model, depend on the whole source and are found at the end. A new row should contain
  // a single mistake, as the first one met decides the message.
  const BrokenSource cases[] = {
      {"type 3\n", "x.object.txt: no id line"},
      {"id 0\n", "x.object.txt:1: expected id 1 to 65535"},
      {"id 70000\n", "x.object.txt:1: expected id 1 to 65535"},
      {"id 1\nrecord general-bank\nrecord game-flow\n", "x.object.txt:3: one record line with one kind"},
      {"id 1\nrecord weather\n", "x.object.txt:2: unknown record kind weather"},
      {"id 1\nentry 1 2 3\n", "x.object.txt:2: unknown statement entry"},
      {"id 1\nportal high\n", "x.object.txt:2: expected portal VALUE"},
      {"id 1\ntuning 30 40\n", "x.object.txt:2: expected tuning VALUE"},
      {"id 1\nrecord general-bank\nsource button 1 0 1\n", "x.object.txt:3: source outside an action-map"},
      {"id 1\nrecord general-bank\nattach 200 0 0 0\n", "x.object.txt:3: expected attach OFFSET X Y Z"},
      {"id 1\nrecord general-bank\naction-map\naction 600 0 none 1\n", "x.object.txt:4: expected action SLOT"},
      {"id 1\nrecord general-bank\nrender-material 4120 1\n",
       "x.object.txt:3: expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each"},
      {"id 1\nrecord general-bank\nrender-material 4254 1\n",
       "x.object.txt:3: expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each"},
      {"id 1\nrecord general-bank\nrender-material 4252 1\nrender-material 4252 2\n",
       "x.object.txt:4: expected render-material OFFSET MATERIAL with a word offset of 4124 to 7680, once each"},
      {"id 1\nrecord general-bank\nocclusion-query-models 1 2 3 4\n",
       "x.object.txt:3: expected occlusion-query-models SHARED FIRST SECOND OTHER OWN"},
      {"id 1\nrecord general-bank\nocclusion-query-models 1 2 3 4 0\n",
       "x.object.txt:3: expected occlusion-query-models SHARED FIRST SECOND OTHER OWN"},
      {"id 1\nrecord general-bank\nsubsurface-materials 1\n", "x.object.txt:3: expected subsurface-materials FLAGGED OTHER"},
      {"id 1\nrecord general-bank\nsubsurface-materials 1 0\n", "x.object.txt:3: expected subsurface-materials FLAGGED OTHER"},
      {"id 1\nrecord general-bank\nlight-volume-models 1 2\n", "x.object.txt:3: expected light-volume-models POINT SPOT BOX"},
      {"id 1\nrecord general-bank\nlight-material 87 5\n",
       "x.object.txt:3: expected light-material INDEX MATERIAL with indices of 0 to 86, once each"},
      {"id 1\nrecord general-bank\nlight-material 3 5\nlight-material 3 6\n",
       "x.object.txt:4: expected light-material INDEX MATERIAL with indices of 0 to 86, once each"},
      {"id 1\nrecord general-bank\nlight-materials 5 3 9\n",
       "x.object.txt:3: expected light-materials FIRST LAST MATERIAL with indices of 0 to 86, once each"},
      {"id 1\nrecord general-bank\nlight-materials 80 87 9\n",
       "x.object.txt:3: expected light-materials FIRST LAST MATERIAL with indices of 0 to 86, once each"},
      {"id 1\nrecord general-bank\nlight-material 4 1\nlight-materials 3 5 9\n",
       "x.object.txt:4: expected light-materials FIRST LAST MATERIAL with indices of 0 to 86, once each"},
      {"id 1\nrecord game-flow\nmap 1 2 1 0 0\n", "x.object.txt:3: map before any mode"},
      {"id 1\nrecord game-flow\nmode 1 0 0\nrules 1\nrules 2\n", "x.object.txt:5: expected one rules"},
      {"id 1\nrecord game-flow\nmode 0 0 0\nrules 0\ntutorial-settings display=1\n",
       "x.object.txt:5: tutorial-settings before any tutorial"},
      {"id 1\nrecord game-flow\nmode 0 0 0\nrules 0\ntutorial 4 0 0\ntutorial-settings display=4\n",
       "x.object.txt:6: expected tutorial-settings KEY=VALUE, not display=4"},
      {"id 1\nrecord game-flow\nmode 0 0 0\nrules 0\ntutorial 4 0 0\ntutorial-settings colour=1\n",
       "x.object.txt:6: expected tutorial-settings KEY=VALUE, not colour=1"},
      {"id 1\nrecord game-flow\nmode 0 0 0\nrules 0\ntutorial 4 0 0\nobjective-saves-progress 5\n",
       "x.object.txt:6: objective-saves-progress names no objective written before"},
      {"id 1\nrecord game-flow\nmode 0 0 0\nrules 0\nobjective-saves-progress\n",
       "x.object.txt:5: expected objective-saves-progress ID"},
      {"id 1\nrecord progression\nentry 1 2\n", "x.object.txt:3: expected entry ID WORD WORD"},
      {"id 1\nstate a EmptyFragment 1\n", "x.object.txt:2: state before any graph"},
      {"id 1\ngraph\nstate a EmptyFragment\n", "x.object.txt:3: expected state NAME TYPE OUTPUT-ID"},
      {"id 1\ngraph 2\n", "x.object.txt:2: expected graph alone"},
      {"id 1\ngraph\n", "x.object.txt: a graph without states"},
      {"id 1\nbone 0 0 0 0\n", "x.object.txt:2: expected bone PARENT X Y Z"},
      {"id 1\nbone -1 0 0 0\nbone 1 0 0 0\n", "x.object.txt:3: expected bone PARENT X Y Z"},
      {"id 1\nhealth 0 100\n", "x.object.txt:2: expected one health STARTING MAXIMUM"},
      {"id 1\nhealth 100\n", "x.object.txt:2: expected one health STARTING MAXIMUM"},
      {"id 1\nhealth 5 5\nhealth 6 6\n", "x.object.txt:3: expected one health STARTING MAXIMUM"},
      {"id 1\ndamage 256 10\n", "x.object.txt:2: expected one damage TYPE AMOUNT"},
      {"id 1\ndamage 3 -1\n", "x.object.txt:2: expected one damage TYPE AMOUNT"},
      {"id 1\ntrigger-shape cone 1\n", "x.object.txt:2: expected one trigger-shape box HX HY HZ [WORD] or sphere R [WORD]"},
      {"id 1\ntrigger-shape box 1 -1 1\n", "x.object.txt:2: expected one trigger-shape box HX HY HZ [WORD] or sphere R [WORD]"},
      {"id 1\ntrigger-shape sphere 1 70000\n", "x.object.txt:2: expected one trigger-shape box HX HY HZ [WORD] or sphere R [WORD]"},
      {"id 1\ntrigger-shape sphere 1\ntrigger-shape sphere 2\n", "x.object.txt:3: expected one trigger-shape box HX HY HZ [WORD] or sphere R [WORD]"},
      {"id 1\nmodel\n", "x.object.txt: a model without bone lines"},
      {"id 1\nmodel 2\n", "x.object.txt:2: expected one model alone"},
      {"id 1\nclip 5 2 100\n", "x.object.txt:2: clip before anim-set"},
      {"id 1\nanim-set 5 sometimes\n", "x.object.txt:2: expected anim-set DEFAULT-ID [never-blend]"},
      {"id 1\nanim-set 5\nanim-set 6\n", "x.object.txt:3: expected one anim-set"},
      {"id 1\nanim-set 5\nclip 22000 2 100\n", "x.object.txt:3: expected clip ID FRAMES STEP [root]"},
      {"id 1\nanim-set 5\nkey 0 4 1 2\n", "x.object.txt:3: key before any clip"},
      {"id 1\nanim-set 5\nclip 5 2 100\nkey 0 4 1\n", "x.object.txt:4: expected one value a frame"},
      {"id 1\nanim-set 5\nclip 5 2 100\nkey 0 4 1 2 3\n", "x.object.txt:4: more values than the clip has frames"},
      {"id 1\nanim-set 5\nclip 5 2 100\nkey 0 12 1 2\n", "x.object.txt:4: expected key BONE COMPONENT VALUES"},
      {"id 1\nanim-set 5\nrequest twice 0 0 5\n", "x.object.txt:3: expected request once|loop|hold"},
      {"id 1\nanim-set 5\nrequest loop 0 0 5 x\n", "x.object.txt:3: expected animation ids 1 to 21999"},
      {"id 1\nanim-set 5\nrequest loop 0 0 5 root-mode 5\n", "x.object.txt:3: expected root-mode 0 to 4"},
      {"id 1\nanim-set 5\nrequest loop 0 0 5 root-mode 2 5\n", "x.object.txt:3: expected root-mode 0 to 4"},
      {"id 1\nanim-set 5\nalarm 0 1 0\n", "x.object.txt:3: alarm before any clip"},
      {"id 1\nanim-set 5\nclip 5 2 100\nalarm 2 1 0\n", "x.object.txt:4: expected alarm FRAME OPCODE ARGUMENT"},
      {"id 1\nanim-set 5\nclip 5 2 100\nalarm 1 0 0\n", "x.object.txt:4: expected alarm FRAME OPCODE ARGUMENT"},
      {"id 1\nanim-set 5\nclip 5 2 100\nalarm 1 7 32768\n", "x.object.txt:4: expected alarm FRAME OPCODE ARGUMENT"},
      {"id 1\nanim-set 5\nclip 5 2 100\nalarm 1 7 0 9\n", "x.object.txt:4: expected alarm FRAME OPCODE ARGUMENT"},
      {"id 1\nprogram 3 3 3 0\n", "x.object.txt:2: program before anim-set"},
      {"id 1\nanim-set 5\nprogram 3 3\n", "x.object.txt:3: expected program START TICK STOP"},
      {"id 1\nanim-set 5\nprogram 3 3 2 0\n", "x.object.txt:3: expected program START TICK STOP"},
      {"id 1\nanim-set 5\nprogram 3 3 4 0\n", "x.object.txt:3: expected program START TICK STOP"},
      {"id 1\nanim-set 5\nprogram 3 3 3 0 x 1\n", "x.object.txt:3: expected program START TICK STOP"},
      {"id 1\nbox 1 1 1 0 0 0\n", "x.object.txt:2: expected box SX SY SZ CX CY CZ MASS"},
      {"id 1\nbox 1 1 1 0 0 0 5 solid\n", "x.object.txt:2: expected box SX SY SZ CX CY CZ MASS"},
      {"id 1\nbox 1 1 1 0 0 0 2.5\n", "x.object.txt:2: a primitive's mass is a whole number"},
      {"id 1\nsphere 1.5 0 0 0 1\n", "x.object.txt:2: sphere dimensions are whole numbers"},
      {"id 1\ncapsule 1 nan 0 0 0 1\n", "x.object.txt:2: expected capsule R L CX CY CZ MASS"},
      {"id 1\ncollision-model 2\n", "x.object.txt:2: expected collision-model alone"},
      {"id 1\ncollision-segment x\n", "x.object.txt:2: expected collision-segment [FLAGS]"},
      {"id 1\ncollide-filter 1 2\n", "x.object.txt:2: expected collide-filter MASKS CATEGORY GROUP"},
      {"id 1\ncollide-flags\n", "x.object.txt:2: expected collide-flags FLAGS"},
      {"id 1\ncollide-obstacle wall 0 0 0\n",
       "x.object.txt:2: expected collide-obstacle none|shape|repulsor X Y Z [alternate none|shape|repulsor X Y Z]"},
      {"id 1\ncollide-obstacle shape 0 0\n",
       "x.object.txt:2: expected collide-obstacle none|shape|repulsor X Y Z [alternate none|shape|repulsor X Y Z]"},
      {"id 1\ncollide-obstacle shape 0 0 0 then repulsor 1 0 0\n",
       "x.object.txt:2: expected collide-obstacle none|shape|repulsor X Y Z [alternate none|shape|repulsor X Y Z]"},
      {"id 1\nsoft-accessory loose\n", "x.object.txt:2: expected soft-accessory [pinned] [further WORD]"},
      {"id 1\nsoft-accessory further\n", "x.object.txt:2: expected soft-accessory [pinned] [further WORD]"},
      {"id 1\nphysical 300 0 0\n", "x.object.txt:2: expected physical FLAGS RESTITUTION FRICTION"},
      {"id 1\nsleep 1 1 1\n", "x.object.txt:2: sleep before physical"},
      {"id 1\nskeleton-bounds 1\n", "x.object.txt:2: expected skeleton-bounds alone"},
      {"id 1\nbox-margin -1\n", "x.object.txt:2: expected box-margin M (not negative)"},
      {"id 1\ntransform-box 0 0 0 1 1\n", "x.object.txt:2: expected transform-box X0 Y0 Z0 X1 Y1 Z1"},
      {"id 1\nmodel-bounds 0 2 0 1 1 1\n", "x.object.txt:2: a box's minimum lies above its maximum"},
      {"id 1\nbone-bounds 250 0 0 0 1 0 0 0 1 1 1 1\n", "x.object.txt:2: expected bone-bounds BONE"},
      {"id 1\nbone-bounds 0 0 0 0 -1 0 0 0 1 1 1 1\n", "x.object.txt:2: a bone's radius and size are not negative"},
      {"id 1\nbone-bounds 0 0 0 0 1 0 0 0 1 1 inf 1\n", "x.object.txt:2: expected bone-bounds BONE"},
      {"id 1\nprobe 0 2 0 0 0 3 3 0 0\n", "x.object.txt:2: expected probe KIND MODE"},
      {"id 1\nprobe 2 2 0 0 0 3 3 0 0 1\n", "x.object.txt:2: a probe's kind is 0, 1, 6 or 7"},
      {"id 1\nprobe 0 2 0 0 0 25 3 0 0 1\n", "x.object.txt:2: a probe's mask number is 0 to 24"},
      {"id 1\nprobe 6 2 0 0 0 2 3 0 0 1 0.5 x\n", "x.object.txt:2: expected probe KIND MODE"},
      {"id 1\nprobe-ref 0 0 0 0\n", "x.object.txt:2: probe-ref before any probe-group"},
      {"id 1\nprobe-start 3 0 0 1\n", "x.object.txt:2: probe-start before any probe"},
      {"id 1\nprobe 0 2 0 0 0 3 3 0 0 1\nprobe-start 6 0 0 1\n", "x.object.txt:3: expected probe-start KIND X Y Z"},
      {"id 1\nprobe 0 2 0 0 0 3 3 0 0 1\nprobe-start 3 0 0\n", "x.object.txt:3: expected probe-start KIND X Y Z"},
      {"id 1\nprobe 0 2 0 0 0 3 3 0 0 1\nprobe-group\nprobe-ref 0 1 0 0\n",
       "x.object.txt:4: a probe-ref names a probe not given above"},
      {"id 1\nprobe 0 2 0 0 0 3 3 0 0 1\nprobe-group\nprobe-ref 3 0 0 0\n",
       "x.object.txt:4: a difference names its SECOND probe"},
      {"id 1\nprobe 0 2 0 0 0 3 3 0 0 1\nprobe-group\nprobe-ref 0 0 -1 0\n",
       "x.object.txt:4: a probe-ref's limit is not negative"},
      {"id 1\ncloth-sheet 0 1 3 0.5 1 0 0 0\n", "x.object.txt:2: expected cloth-sheet PIN-BONE"},
      {"id 1\ncloth-sheet 0 3 3 0 1 0 0 0\n", "x.object.txt:2: expected cloth-sheet PIN-BONE"},
      {"id 1\ncloth-sheet 0 3 3 0.5 4 0 0 0\n", "x.object.txt:2: expected cloth-sheet PIN-BONE"},
      {"id 1\ncloth-sheet 0 20 20 0.5 1 0 0 0\n", "x.object.txt:2: a cloth sheet has at most 256 particles"},
      {"id 1\ncloth-params 0 gravity\n", "x.object.txt:2: cloth-params: unknown name or bad value at gravity"},
      {"id 1\ncloth-params 0 stiffness 2\n", "x.object.txt:2: cloth-params: unknown name or bad value"},
      {"id 1\ncloth-params 0 velocity-iterations 65\n", "x.object.txt:2: cloth-params: unknown name or bad value"},
      {"id 1\ncloth-params 0 orientation 3\n", "x.object.txt:2: cloth-params: unknown name or bad value"},
      {"id 1\ncloth-params x\n", "x.object.txt:2: expected cloth-params PIECE"},
      {"id 1\ncloth-configuration\n", "x.object.txt:2: expected cloth-configuration SET"},
      {"id 1\ncloth-distances 10 5\n", "x.object.txt:2: expected cloth-distances NEAR FAR"},
      {"id 1\nbone -1 0 0 0\ncloth-sheet 0 2 2 1 1 0 0 0\n", "x.object.txt: cloth statements without a model line"},
      {"id 1\nbone -1 0 0 0\nmodel\ncloth-sheet 1 2 2 1 1 0 0 0\n",
       "x.object.txt: a cloth-sheet's pin bone is not a bone of the skeleton"},
      {"id 1\nbone -1 0 0 0\nmodel\ncloth-sheet 0 2 2 1 1 0 0 0\ncloth-params 1\n",
       "x.object.txt: cloth-params names a piece without its cloth-sheet"},
      {"id 1\nbone -1 0 0 0\nmodel\ncloth-sheet 0 2 2 1 1 0 0 0\ncloth-params 0\ncloth-configuration 1\n",
       "x.object.txt: cloth-configuration names a set without its cloth-params"},
  };
  for (const BrokenSource& c : cases) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(c.text, "x.object.txt", &object, &error)) << c.text;
    // Searching backwards from position 0 can match at the start alone, so this means "begins
    // with". The rows can therefore leave out the tail of a long message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  std::vector<std::string> names;
  std::string error;
  // The unit name list has its own parser but the same form of message. The blank in "forest edge"
  // is on the second line, which is the line that must be named.
  EXPECT_FALSE(ParseUnitNamesSource("den\nforest edge\n", "u.units.txt", &names, &error));
  EXPECT_EQ(error.rfind("u.units.txt:2: a unit name has no blanks", 0), 0u) << error;
}

}  // namespace
}  // namespace packer

namespace packer::placed_family_sources_test {

// Some families have a statement that makes the whole record, with no record line. The sources are
// packed and then read with the functions of the families themselves, so a layout the game side
// would not accept fails here.
TEST(PlacedFamilySourcesTest, TetherFaderAndMarkupLineObjectsReadAsTheFamiliesReadThem) {
  ObjectContents tether, fader, crate;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 39\ntether-object\n", "tether.object.txt", &tether, &error)) << error;
  EXPECT_EQ(zyn::FamilyOfRecord(tether.record.data()), 36u);
  ASSERT_TRUE(ParseObjectSource("id 40\nfader 2.5\nfader-variant 3 1\nfader-variant 4 0\n", "fader.object.txt",
                                &fader, &error))
      << error;
  EXPECT_EQ(zyn::FamilyOfRecord(fader.record.data()), 59u);
  zyn::FaderRecord record;
  const char* why = nullptr;
  // The reader takes a read-only byte span over the packed record and explains a failure through
  // the last argument, which is printed if the assertion fails.
  ASSERT_TRUE(zyn::ReadFaderRecord(std::as_bytes(std::span(fader.record)), &record, &why)) << why;
  EXPECT_EQ(record.lifetime, 2.5f);
  // The variants are kept as raw bytes of a fixed size per variant. Two lines make two of them,
  // and the first byte of the second, one variant size in, is the 4 of "fader-variant 4 0".
  ASSERT_EQ(record.variants.size(), 2 * zyn::FaderRecord::kVariantSize);
  EXPECT_EQ(static_cast<uint8_t>(record.variants[zyn::FaderRecord::kVariantSize]), 4);
  ASSERT_TRUE(ParseObjectSource("id 41\nmarkup-line 0 0 1 0 20 11 20 45 7\n", "crate.object.txt", &crate, &error))
      << error;
  ASSERT_TRUE(crate.dynamicMarkup.has_value());
  // The first three numbers are followed by groups of three, so "0 20 11" and "20 45 7" are the
  // two bands. The last number of a group is its markup type, hence 7 for band 1.
  EXPECT_EQ(crate.dynamicMarkup->bands.size(), 2u);
  EXPECT_EQ(crate.dynamicMarkup->bands[1].markupType, 7);
  // A variant needs a fader line above it, a lifetime may not be negative, and a markup line needs
  // at least one band. The last text gives one object two family records.
  for (const char* bad : {"id 40\nfader-variant 1 0\n", "id 40\nfader -1\n", "id 41\nmarkup-line 0 0 0\n",
                          "id 39\ntether-object 5\n", "id 39\ntether-object\nfader 2\n"}) {
    ObjectContents refused;
    EXPECT_FALSE(ParseObjectSource(bad, "bad.object.txt", &refused, &error)) << bad;
  }
}

// In a unit source the tether line belongs to the intro line above it and fills that intro's birth
// data. The data is read back with the family's own reader.
TEST(PlacedFamilySourcesTest, ATetherLineGivesThePreviousIntroItsRecord) {
  UnitSource unit;
  std::string error;
  ASSERT_TRUE(ParseUnitSource("id 3\nintro 39 50 0 0 0\ntether 34 4100 5 2 0\n", "u.unit.txt", &unit, &error)) << error;
  zyn::TetherRecord record;
  const char* why = nullptr;
  // The last intro is the one the tether line filled, so its birth data holds the packed record.
  ASSERT_TRUE(zyn::ReadTetherRecord(std::as_bytes(std::span(unit.intros.back().birthData)), &record, &why)) << why;
  // Of "34 4100 5 2 0" the first two are the intros at the ends, then comes the parameter, and the
  // 2 is the length for the first end.
  EXPECT_EQ(record.ends[0].introId, 34);
  EXPECT_EQ(record.ends[1].introId, 4100);
  EXPECT_EQ(record.parameter, 5.0f);
  EXPECT_EQ(record.ends[0].worldLength, 2.0f);
  // There must be an intro to receive the record. The other texts have two or four numbers, or an
  // intro id of 70000, which is more than 16 bits hold.
  for (const char* bad : {"id 3\ntether 1 2 3\n", "id 3\nintro 39 50 0 0 0\ntether 1 2\n",
                          "id 3\nintro 39 50 0 0 0\ntether 1 2 3 4\n", "id 3\nintro 39 50 0 0 0\ntether 1 70000 3\n"}) {
    UnitSource refused;
    EXPECT_FALSE(ParseUnitSource(bad, "u.unit.txt", &refused, &error)) << bad;
  }
}

// An object can have a main obstacle and, after the word "alternate", a second one. Each has a
// mode and three values, kept at index 0 and 1 of the same array.
TEST(ObjectSourcesTest, ReadsTheCollideObstacleAndItsAlternate) {
  // The modes and the first value expected for the main obstacle and for the alternate.
  struct Case {
    const char* line;
    uint8_t mode, alternate;
    float value, alternateValue;
  };
  // The last row matters because "none" is still a statement: it creates the settings, with both
  // modes set to no obstacle. The first two rows show that an alternate left out reads as none
  // with zero values.
  const Case cases[] = {
      {"collide-obstacle shape 0 0 0\n", zyn::CollideSettings::kShapeObstacle, zyn::CollideSettings::kNoObstacle, 0, 0},
      {"collide-obstacle repulsor 20 5 5\n", zyn::CollideSettings::kRepulsor, zyn::CollideSettings::kNoObstacle, 20, 0},
      {"collide-obstacle shape 0 0 0 alternate repulsor 30 0 0\n", zyn::CollideSettings::kShapeObstacle,
       zyn::CollideSettings::kRepulsor, 0, 30},
      {"collide-obstacle none 0 0 0\n", zyn::CollideSettings::kNoObstacle, zyn::CollideSettings::kNoObstacle, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ObjectContents object;
    std::string error;
    ASSERT_TRUE(ParseObjectSource(std::string("id 75\n") + c.line, "post.object.txt", &object, &error)) << error;
    // The settings are optional inside an optional, so both levels are checked before the fields
    // are reached.
    ASSERT_TRUE(object.collide.has_value() && object.collide->settings.has_value());
    EXPECT_EQ(object.collide->settings->obstacleMode, c.mode);
    EXPECT_EQ(object.collide->settings->alternateMode, c.alternate);
    EXPECT_EQ(object.collide->settings->obstacleValues[0][0], c.value);
    EXPECT_EQ(object.collide->settings->obstacleValues[1][0], c.alternateValue);
  }
}

// Unlike statements allowed once, soft-accessory may be repeated, and each line adds a record in
// order. Both of its parts are optional and independent: the first line has neither, the second
// has both, and the third has the further word alone.
TEST(ObjectSourcesTest, ReadsSoftAccessoryRecordsInOrder) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 3\nsoft-accessory\nsoft-accessory pinned further 0x40\nsoft-accessory further 2\n",
                                "cape.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.softAccessories.size(), 3u);
  EXPECT_FALSE(object.softAccessories[0].pinned);
  EXPECT_TRUE(object.softAccessories[1].pinned);
  EXPECT_EQ(object.softAccessories[1].further, 0x40u);
  EXPECT_EQ(object.softAccessories[2].further, 2u);
}

}  // namespace placed_family_sources_test
