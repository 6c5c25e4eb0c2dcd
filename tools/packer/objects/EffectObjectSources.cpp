/*
 * Parses an object's effect statements into its effect set, its default effect list and its effect
 * resources. Statements build on earlier ones: emitters, winds, flashes and lights need an effect
 * set, emitter fields go to the newest emitter, and probe surfaces, wind nodes and spawns go to
 * the newest probe, wind or resource. Line order in the source therefore matters. Default effects
 * and resource spawns are stored directly as packed 16-bit words, while the other statements fill
 * source structures. ReadEffectObjectLine is the entry point; it checks that the effect set and
 * emitter exist before calling the helpers that use them.
 */
#include "tools/packer/objects/EffectObjectSources.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/fx/spawn/DefaultEffects.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/world/emitters/FlashEntry.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "tools/packer/objects/WindSources.h"
#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

using zyn::EmitterDataRecord;

// Offset of the last of 53 consecutive floats: with the first at byte 60, the last is at 60 + 4 *
// 52 = 268, the range the emitter-float message gives.
constexpr long long kLastFloatOffset = EmitterDataRecord::kFloatsOffset + 4 * 52;
constexpr long long kMostEffectValue = 32767;
constexpr int kFlagBytes = 9;

// True when only blanks are left; unlike AtEnd it takes nothing from the line.
bool NothingLeft(std::istringstream& in) { return (in >> std::ws).peek() == std::char_traits<char>::eof(); }

// The set is built locally and stored only once the line is valid and the object has no set yet. A
// second effect-set is refused rather than replacing the first, whose emitters would be lost.
bool EffectSetLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  EffectSetSource set;
  std::string option;
  if (!Read(in, &set.dtpId, 0, 0xFFFFFFFFLL)) return Fail(problem, "expected effect-set DTP-ID [player-bound]");
  if (in >> option) {
    if (option != "player-bound" || !AtEnd(in)) return Fail(problem, "expected effect-set DTP-ID [player-bound]");
    set.flags |= zyn::EffectSetRecord::kPlayerBound;
  }
  if (object->effectSet) return Fail(problem, "an object has one effect set");
  object->effectSet = set;
  return true;
}

bool FlagsLine(std::istringstream& in, EmitterDataRecord& record, std::string* problem) {
  uint8_t* const flags[kFlagBytes] = {&record.flagsA, &record.flagsB, &record.flagsC, &record.flagsD, &record.flagsE,
                                      &record.flagsF, &record.flagsG, &record.flagsH, &record.flagsI};
  int given = 0;
  while (given < kFlagBytes && !NothingLeft(in)) {
    if (!Read(in, flags[given], 0, 255)) return Fail(problem, "expected emitter-flags A [B ... I] (bytes)");
    ++given;
  }
  // Refuses an empty list as well as a tenth byte, which the loop leaves unread for AtEnd to find.
  return given > 0 && AtEnd(in) ? true : Fail(problem, "expected emitter-flags A [B ... I] (bytes)");
}

// Takes either one key, spread over the whole track, or the full set of keys. `emitter-track 2
// 128` makes track 2 constant at 128, while a line with only some of the keys is refused.
// Repeating a track number replaces the earlier keys.
bool TrackLine(std::istringstream& in, EffectEmitterSource& emitter, std::string* problem) {
  int track = 0;
  EmitterTrackKeys keys = {};
  if (!Read(in, &track, 0, EmitterDataRecord::kTrackCount - 1) || !Read(in, &keys[0], 0, 255))
    return Fail(problem, "expected emitter-track N KEY [KEY x15]");
  if (NothingLeft(in)) {
    emitter.tracks[track] = ConstantTrack(keys[0]);
    return true;
  }
  for (int k = 1; k < EmitterDataRecord::kTrackKeys; ++k) {
    if (!Read(in, &keys[k], 0, 255)) return Fail(problem, "expected emitter-track N KEY [KEY x15]");
  }
  if (!AtEnd(in)) return Fail(problem, "expected emitter-track N KEY [KEY x15]");
  emitter.tracks[track] = keys;
  return true;
}

// Columns and rows start at 1, so the sheet always has at least one cell. Without the optional
// pair, the record's first and last frame stay as they were.
bool SheetLine(std::istringstream& in, EmitterDataRecord& record, std::string* problem) {
  if (!Read(in, &record.sheetColumns, 1, 255) || !Read(in, &record.sheetRows, 1, 255))
    return Fail(problem, "expected emitter-sheet COLUMNS ROWS [FIRST LAST]");
  if (NothingLeft(in)) return true;
  return Read(in, &record.firstFrame, 0, 255) && Read(in, &record.lastFrame, 0, 255) && AtEnd(in)
             ? true
             : Fail(problem, "expected emitter-sheet COLUMNS ROWS [FIRST LAST]");
}

// A probe descriptor, without surface entries: BONE LENGTH REPROBE-DISTANCE FLAGS-A FLAGS-B.
bool ProbeLine(std::istringstream& in, EffectEmitterSource& emitter, std::string* problem) {
  zyn::ProbeDescriptor probe;
  // The limit is tested along with the values, so a probe too many is refused before anything is
  // added.
  if (!Read(in, &probe.bone, -0x7FFFFFFFLL - 1, 0x7FFFFFFFLL) || !ReadFloat(in, &probe.length) ||
      !ReadFloat(in, &probe.reprobeDistance) || !Read(in, &probe.flagsA, 0, 255) || !Read(in, &probe.flagsB, 0, 255) ||
      !AtEnd(in) || emitter.record.probeCount >= EmitterDataRecord::kMostProbes)
    return Fail(problem, "expected emitter-probe BONE LENGTH REPROBE FLAGS-A FLAGS-B (at most 8 probes)");
  emitter.probes.push_back({probe, {}});
  // The record's own count must match the probe list, so the two are changed together.
  ++emitter.record.probeCount;
  return true;
}

// A surface entry of the last probe: MATERIAL EFFECT-INDEX VALUE-B VALUE-A (MATERIAL 0 for
// any; a positive VALUE-B makes a particle at the hit).
bool ProbeSurfaceLine(std::istringstream& in, EffectEmitterSource& emitter, std::string* problem) {
  zyn::SurfaceEntry entry;
  // The empty test comes first because the size test further on calls back(), which needs at least
  // one probe.
  if (emitter.probes.empty() || !Read(in, &entry.material, 0, 0x7FFFFFFFLL) || !Read(in, &entry.effectIndex, -128, 127) ||
      !Read(in, &entry.valueB, -0x80000000LL, 0x7FFFFFFFLL) || !Read(in, &entry.valueA, -0x80000000LL, 0x7FFFFFFFLL) ||
      !AtEnd(in) || emitter.probes.back().surfaces.size() >= 0xFFFF)
    return Fail(problem,
                "expected emitter-probe-surface MATERIAL EFFECT-INDEX VALUE-B VALUE-A after an emitter-probe (MATERIAL 0 "
                "for any)");
  emitter.probes.back().surfaces.push_back(entry);
  return true;
}

// The statements that fill the set's last emitter record.
bool EmitterFieldLine(const std::string& keyword, std::istringstream& in, EffectEmitterSource& emitter,
                      std::string* problem) {
  EmitterDataRecord& record = emitter.record;
  if (keyword == "emitter-flags") return FlagsLine(in, record, problem);
  if (keyword == "emitter-kind")
    return Read(in, &record.kindBits, 0, 255) && Read(in, &record.modeBits, 0, 255) && AtEnd(in)
               ? true
               : Fail(problem, "expected emitter-kind KIND-BITS MODE-BITS");
  if (keyword == "emitter-count") {
    if (!Read(in, &record.baseCount, 0, 0x7FFFFFFFLL)) return Fail(problem, "expected emitter-count BASE [EXTRA]");
    // EXTRA is optional; a line with BASE alone leaves the random extra count unchanged.
    return NothingLeft(in) || (Read(in, &record.randomExtraCount, 0, 255) && AtEnd(in))
               ? true
               : Fail(problem, "expected emitter-count BASE [EXTRA]");
  }
  if (keyword == "emitter-float") {
    uint32_t offset = 0;
    float value = 0.0f;
    // The offset counts bytes from the start of the record. The multiple-of-4 test keeps it on a
    // float boundary: 64 names the second float, while 62 would straddle two.
    if (!Read(in, &offset, EmitterDataRecord::kFloatsOffset, kLastFloatOffset) || offset % 4 != 0 ||
        !ReadFloat(in, &value) || !AtEnd(in))
      return Fail(problem, "expected emitter-float OFFSET VALUE (OFFSET 60 to 268, a multiple of 4)");
    RecordFloat(record, offset) = value;
    return true;
  }
  if (keyword == "emitter-vector") {
    int n = 0;
    float* v = nullptr;
    // The index is checked before it selects a vector, so `v` cannot point outside the array.
    if (!Read(in, &n, 0, EmitterDataRecord::kStoredVectors - 1)) return Fail(problem, "expected emitter-vector N X Y Z");
    v = record.vectors[n];
    return ReadFloat(in, &v[0]) && ReadFloat(in, &v[1]) && ReadFloat(in, &v[2]) && AtEnd(in)
               ? true
               : Fail(problem, "expected emitter-vector N X Y Z");
  }
  if (keyword == "emitter-colour") {
    uint8_t bytes[4] = {};
    for (uint8_t& byte : bytes) {
      if (!Read(in, &byte, 0, 255)) return Fail(problem, "expected emitter-colour R G B A (bytes)");
    }
    if (!AtEnd(in)) return Fail(problem, "expected emitter-colour R G B A (bytes)");
    // Red goes in the lowest byte and alpha in the highest: 255 128 0 255 becomes 0xFF0080FF. The
    // gradients below use another order, so the two packings cannot be shared.
    record.baseColour = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return true;
  }
  if (keyword == "emitter-gradient") {
    // One colour over all the keys of a gradient: alpha in the top byte, then red, green, blue.
    int gradient = 0;
    uint8_t bytes[4] = {};
    bool read = Read(in, &gradient, 0, 1);
    // Once a read has failed, the short circuit skips the rest, and the single test below reports
    // the error.
    for (uint8_t& byte : bytes) read = read && Read(in, &byte, 0, 255);
    if (!read || !AtEnd(in)) return Fail(problem, "expected emitter-gradient G R G B A (G 0 or 1, bytes)");
    // The same 255 128 0 255 gives 0xFFFF8000 here, with blue in the lowest byte.
    const uint32_t word = uint32_t{bytes[3]} << 24 | uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
    for (uint32_t& key : record.gradients[gradient]) key = word;
    return true;
  }
  if (keyword == "emitter-track") return TrackLine(in, emitter, problem);
  if (keyword == "emitter-sheet") return SheetLine(in, record, problem);
  if (keyword == "emitter-collision") {
    uint8_t type = 0;
    if (!Read(in, &type, 0, 5) || !Read(in, &record.mostResponses, 0, 127) || !Read(in, &record.collisionInterval, 0, 255) ||
        !AtEnd(in))
      return Fail(problem, "expected emitter-collision TYPE MOST-RESPONSES INTERVAL (TYPE 0 to 5)");
    // The type takes the low three bits and the upper five are kept: bits 0xA9 with type 5 become
    // 0xA8 | 5 = 0xAD.
    record.collisionBits = static_cast<uint8_t>((record.collisionBits & ~0x7u) | type);
    return true;
  }
  if (keyword == "emitter-surface") {
    zyn::ParticleSurfaceEntry entry;
    // The size limit is checked before the push, so an emitter holds at most 65535 surface
    // entries.
    if (!Read(in, &entry.material, 0, 0x7FFFFFFFLL) || !Read(in, &entry.value, -0x80000000LL, 0x7FFFFFFFLL) ||
        !AtEnd(in) || emitter.surfaces.size() >= 0xFFFF)
      return Fail(problem, "expected emitter-surface MATERIAL EFFECT (MATERIAL 0 for any)");
    emitter.surfaces.push_back(entry);
    return true;
  }
  if (keyword == "emitter-impact-sound")
    return Read(in, &record.impactSound, 0, 0xFFFFFFFFLL) && AtEnd(in)
               ? true
               : Fail(problem, "expected emitter-impact-sound SOUND-ID");
  if (keyword == "emitter-probe") return ProbeLine(in, emitter, problem);
  if (keyword == "emitter-probe-surface") return ProbeSurfaceLine(in, emitter, problem);
  if (keyword == "emitter-point") {
    std::array<float, 2> point = {};
    if (!ReadFloat(in, &point[0]) || !ReadFloat(in, &point[1]) || !AtEnd(in))
      return Fail(problem, "expected emitter-point X Y");
    // Points are kept in the order of their lines, one per statement.
    emitter.shapePoints.push_back(point);
    return true;
  }
  // Only emitter-event gets this far. A keyword added to IsEmitterField without a branch above
  // would be parsed as an event.
  int list = 0;
  zyn::EmitterEventEntry event = {};
  if (!Read(in, &list, 0, 1) || !ReadFloat(in, &event.time) || !ReadFloat(in, &event.value) || !AtEnd(in))
    return Fail(problem, "expected emitter-event LIST TIME VALUE (LIST 0 or 1)");
  emitter.events[list].push_back(event);
  return true;
}

// Decides which keywords reach EmitterFieldLine, so a new emitter field must be added here as well
// as there.
bool IsEmitterField(const std::string& keyword) {
  return keyword == "emitter-flags" || keyword == "emitter-kind" || keyword == "emitter-count" ||
         keyword == "emitter-float" || keyword == "emitter-vector" || keyword == "emitter-colour" ||
         keyword == "emitter-track" || keyword == "emitter-gradient" || keyword == "emitter-sheet" ||
         keyword == "emitter-point" || keyword == "emitter-event" || keyword == "emitter-surface" ||
         keyword == "emitter-collision" || keyword == "emitter-probe" || keyword == "emitter-probe-surface" ||
         keyword == "emitter-impact-sound";
}

// A flash entry: ATTACK HOLD RELEASE COLOUR QUAD-TEXTURE [additive] (frames; HOLD -1 for ever).
bool FlashLine(std::istringstream& in, EffectSetSource& set, std::string* problem) {
  zyn::FlashEntry flash;
  // Read as a signed 32-bit value so that -1 can be told apart from a frame count before it is
  // turned into the stored unsigned form.
  int32_t hold = 0;
  constexpr const char* kUsage =
      "expected effect-flash ATTACK HOLD RELEASE COLOUR QUAD-TEXTURE [additive] (HOLD -1: for ever)";
  if (!Read(in, &flash.attackTime, 0, 32767) || !Read(in, &hold, -1, 32767) ||
      !Read(in, &flash.releaseTime, 0, 32767) ||
      !Read(in, &flash.colour, 0, 0xFFFFFFFFLL) || !Read(in, &flash.quadTexture, 0, 0xFFFFFFFFLL))
    return Fail(problem, kUsage);
  // A hold of 0 is an ordinary length; only -1 selects the endless hold.
  flash.holdTime = hold < 0 ? zyn::FlashEntry::kHoldForEver : static_cast<uint16_t>(hold);
  std::string option;
  if (in >> option) {
    if (option != "additive") return Fail(problem, kUsage);
    flash.additiveFlags = zyn::FlashEntry::kAdditive;
  }
  if (!AtEnd(in)) return Fail(problem, kUsage);
  set.flashes.push_back(flash);
  return true;
}

// The wind is added only when both bytes are valid and nothing follows them. The comma expression
// supplies the true result, since push_back returns nothing.
bool WindLine(std::istringstream& in, EffectSetSource& set, std::string* problem) {
  WindSourceContents wind;
  return Read(in, &wind.overridesUnitWide, 0, 255) && Read(in, &wind.overridesUnitPart, 0, 255) && AtEnd(in)
             ? (set.winds.push_back(wind), true)
             : Fail(problem, "expected effect-wind OVERRIDES-UNIT OVERRIDES-PART (bytes)");
}

// A light definition: MODE RANGE MARKER-A MARKER-B PRIORITY LIFETIME FADE-IN FADE-OUT
// START-RADIUS END-RADIUS R G B END-R END-G END-B INTENSITY.
bool LightLine(std::istringstream& in, EffectSetSource& set, std::string* problem) {
  EffectLightSource light;
  bool read = Read(in, &light.mode, 0, 1) && Read(in, &light.range, 0, 32767) && Read(in, &light.markerA, -32768, 32767) &&
              Read(in, &light.markerB, 0, 0xFFFF) && Read(in, &light.priority, -128, 127) &&
              Read(in, &light.lifetime, -1, 32767) && Read(in, &light.fadeIn, -32768, 32767) &&
              Read(in, &light.fadeOut, -32768, 32767) && ReadSize(in, &light.startRadius) &&
              Read(in, &light.endRadius, 0, 0xFFFF);
  // `read &&` keeps a failure from the values above, so the colour loops read nothing more after
  // one.
  for (uint8_t& c : light.startColour) read = read && Read(in, &c, 0, 255);
  for (uint8_t& c : light.endColour) read = read && Read(in, &c, 0, 255);
  if (!read || !ReadSize(in, &light.intensity) || !AtEnd(in))
    return Fail(problem,
                "expected effect-light MODE RANGE MARKER-A MARKER-B PRIORITY LIFETIME FADE-IN FADE-OUT START-RADIUS "
                "END-RADIUS R G B END-R END-G END-B INTENSITY (MODE 0 or 1, LIFETIME -1 for ever)");
  set.lights.push_back(WriteLightDefinition(light));
  return true;
}

bool WindNodeLine(std::istringstream& in, EffectSetSource& set, std::string* problem) {
  // Nodes belong to the latest wind, and back() below needs one to exist.
  if (set.winds.empty()) return Fail(problem, "wind-node comes after effect-wind");
  return AddWindNode(in, &set.winds.back(), problem);
}

// The effect list's entries, as 16-bit words: the 8-byte head {header with the body's
// length, frame 0, handler type at +4}, then the body.
constexpr uint32_t kHeadWords = sizeof(zyn::FragmentCommandHead) / 2;
// Body lengths count 4-byte words, although the list itself is made of 16-bit ones. The longest
// body is thus 15 * 4 = 60 bytes, or 30 list elements.
constexpr uint32_t kMostBodyWords = 15;
// The division rounds down, so only whole references count: with 12-byte references, 60 / 12 = 5
// fit in one entry.
constexpr uint32_t kMostReferences = kMostBodyWords * 4 / zyn::DefaultEffectEntry::kReferenceBytes;

// Locates one entry: `at` is an index into the list of 16-bit words, not a byte offset, while
// bodyWords counts 4-byte words.
struct EntryAt {
  size_t at = 0;
  uint8_t handler = 0;
  uint32_t bodyWords = 0;
};

// Walks from the front, because only the heads tell how long entries are and the end of the list
// does not show where the last one began. An empty list gives a zeroed result that looks like an
// entry at 0, so callers must test for emptiness themselves.
EntryAt LastEntry(const std::vector<uint16_t>& list) {
  EntryAt entry;
  size_t at = 0;
  while (at < list.size()) {
    // Element at + 2 is byte 4 of the head, whose low byte is the handler type.
    entry = {at, static_cast<uint8_t>(list[at + 2] & 0xFF),
             uint32_t{list[at]} >> zyn::FragmentCommandHead::kBodyWordsShift};
    // Doubling turns 4-byte words into list elements: a body of 3 words makes the entry 4 + 3 * 2
    // = 10 elements long. One wrong length would put every later step off the heads.
    at += kHeadWords + entry.bodyWords * 2;
  }
  return entry;
}

// The header word starts at 0, which means an empty body. Whoever appends a body must then write
// its length, or LastEntry will take the body for further entries.
void AppendEntryHead(std::vector<uint16_t>& list, uint8_t handler) {
  const uint16_t head[kHeadWords] = {0, 0, handler, 0};
  list.insert(list.end(), head, head + kHeadWords);
}

// The entry is a head without a body. As it becomes the last entry, a following default-effect
// line starts a new reference entry instead of joining an earlier one.
bool DefaultEffectsLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  std::string what;
  if (!(in >> what) || what != "emitters" || !AtEnd(in)) return Fail(problem, "expected default-effects emitters");
  AppendEntryHead(object->effectList, zyn::DefaultEffectEntry::kEveryEmitter);
  return true;
}

// The fourth value of a reference: a whole number, or `seconds S` for the f32 duration the
// timed kinds read there.
bool ReadFourthValue(std::istringstream& in, uint8_t (&fourth)[4]) {
  // The fourth value is optional; without it the reference keeps the bytes it came with.
  if (NothingLeft(in)) return true;
  const std::streampos start = in.tellg();
  std::string word;
  in >> word;
  if (word == "seconds") {
    float seconds = 0.0f;
    if (!ReadFloat(in, &seconds) || !std::isfinite(seconds)) return false;
    // The float's bits are copied unconverted, so `seconds 1` stores 0x3F800000 where a plain `1`
    // stores 0x00000001.
    std::memcpy(fourth, &seconds, sizeof seconds);
    return true;
  }
  // Goes back to read the word again as a number. If it was the last on the line, extracting it
  // set the end-of-file flag, which seekg clears.
  in.seekg(start);
  int32_t value = 0;
  if (!Read(in, &value, -0x7FFFFFFFLL - 1, 0x7FFFFFFFLL)) return false;
  std::memcpy(fourth, &value, sizeof value);
  return true;
}

// An effect reference: KIND FIRST SECOND THIRD [FOURTH | seconds SECONDS], the rest of the line.
bool ReadReference(std::istringstream& in, zyn::EffectReference* reference) {
  return Read(in, &reference->kind, 0, 0xFFFF) && Read(in, &reference->first, -32768, 32767) &&
         Read(in, &reference->second, -32768, 32767) && Read(in, &reference->third, -32768, 32767) &&
         ReadFourthValue(in, reference->fourth) && AtEnd(in);
}

// Copies the reference's memory as 16-bit words in the host's byte order. The caller must account
// for these words in the entry's header.
void AppendReference(std::vector<uint16_t>& list, const zyn::EffectReference& reference) {
  uint16_t words[sizeof(zyn::EffectReference) / 2];
  std::memcpy(words, &reference, sizeof words);
  list.insert(list.end(), words, words + std::size(words));
}

// A reference joins the list's last reference entry while it has room, else a new one.
bool DefaultEffectLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  zyn::EffectReference reference;
  if (!ReadReference(in, &reference))
    return Fail(problem, "expected default-effect KIND FIRST SECOND THIRD [FOURTH | seconds SECONDS]");
  std::vector<uint16_t>& list = object->effectList;
  EntryAt last = LastEntry(list);
  constexpr uint32_t kReferenceWords = zyn::DefaultEffectEntry::kReferenceBytes / 4;
  // Starts a new entry if there is none, if the last has another handler, or if it is full. With
  // 3-word references, a 12-word body holds 4 and takes one more, while a 15-word body holds 5 and
  // is closed.
  if (list.empty() || last.handler != zyn::DefaultEffectEntry::kEffectReferences ||
      last.bodyWords / kReferenceWords >= kMostReferences) {
    AppendEntryHead(list, zyn::DefaultEffectEntry::kEffectReferences);
    // The new head is the tail of the list, so it begins kHeadWords before the end.
    last = {list.size() - kHeadWords, zyn::DefaultEffectEntry::kEffectReferences, 0};
  }
  AppendReference(list, reference);
  // bodyWords is still the length before the append, so one reference is added to it: a second
  // 3-word reference turns 3 into 6. The header holds nothing but this length, so it can be
  // rewritten whole.
  list[last.at] =
      static_cast<uint16_t>((last.bodyWords + kReferenceWords) << zyn::FragmentCommandHead::kBodyWordsShift);
  return true;
}

bool EffectResourceLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  EffectResourceSource resource;
  // Ids start at 1, so 0 is refused.
  if (!Read(in, &resource.dtpId, 1, 0xFFFFFFFFLL) || !AtEnd(in)) return Fail(problem, "expected effect-resource ID");
  object->effectResources.push_back(resource);
  return true;
}

// An effect spawn of the last effect resource: a kind-1 fragment command at its frame whose
// body is the reference; of event type 0 and no sub-type, so an FX instance played for every
// event (value A 0, as surface hits start them) plays it.
bool EffectResourceSpawnLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  int16_t frame = 0;
  zyn::EffectReference reference;
  // The resource test comes first, since back() below needs one. ReadReference is last because it
  // takes the rest of the line.
  if (object->effectResources.empty() || !Read(in, &frame, 0, 32767) || !ReadReference(in, &reference))
    return Fail(problem,
                "expected effect-resource-spawn FRAME KIND FIRST SECOND THIRD [FOURTH | seconds SECONDS] after an "
                "effect-resource");
  constexpr uint32_t kBodyWords = sizeof(zyn::EffectReference) / 4;
  constexpr uint16_t kSpawn = static_cast<uint16_t>(zyn::FragmentKind::kEffectSpawn);
  // Each spawn holds exactly one reference, so the body length is known and the header can be
  // written complete, without the later patching that default effects need.
  const uint16_t head[kHeadWords] = {static_cast<uint16_t>(kSpawn | kBodyWords << zyn::FragmentCommandHead::kBodyWordsShift),
                                     static_cast<uint16_t>(frame), 0, 0};
  std::vector<uint16_t>& commands = object->effectResources.back().commands;
  commands.insert(commands.end(), head, head + kHeadWords);
  AppendReference(commands, reference);
  return true;
}

}  // namespace

// Statements that stand on the object itself are tried first, then those that need an effect set,
// and last the fields that need an emitter. If `handled` comes back false, the line was not read
// and another reader may take it.
bool ReadEffectObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                          std::string* problem) {
  *handled = true;
  if (keyword == "effect-set") return EffectSetLine(in, object, problem);
  if (keyword == "effect-value")
    return Read(in, &object->effectValue, -kMostEffectValue - 1, kMostEffectValue) && AtEnd(in)
               ? true
               : Fail(problem, "expected effect-value VALUE (-32768 to 32767)");
  if (keyword == "default-effects") return DefaultEffectsLine(in, object, problem);
  if (keyword == "default-effect") return DefaultEffectLine(in, object, problem);
  if (keyword == "effect-resource") return EffectResourceLine(in, object, problem);
  if (keyword == "effect-resource-spawn") return EffectResourceSpawnLine(in, object, problem);
  if (keyword == "instinct-hold")
    return ReadFloat(in, &object->instinctHoldTime) && AtEnd(in) ? true
                                                                 : Fail(problem, "expected instinct-hold SECONDS");
  const bool emitterField = IsEmitterField(keyword);
  if (keyword != "emitter" && keyword != "effect-wind" && keyword != "wind-node" && keyword != "effect-flash" &&
      keyword != "effect-light" && !emitterField) {
    *handled = false;
    return false;
  }
  // Checked only after the keyword is known to be one of these, so that foreign keywords are
  // passed on instead of failing for lack of an effect set.
  if (!object->effectSet) return Fail(problem, keyword + " comes after effect-set");
  EffectSetSource& set = *object->effectSet;
  if (keyword == "emitter") {
    if (!AtEnd(in)) return Fail(problem, "expected emitter alone");
    // The new emitter receives all following emitter fields until the next emitter line.
    set.emitters.emplace_back();
    return true;
  }
  if (keyword == "effect-wind") return WindLine(in, set, problem);
  if (keyword == "effect-flash") return FlashLine(in, set, problem);
  if (keyword == "effect-light") return LightLine(in, set, problem);
  if (keyword == "wind-node") return WindNodeLine(in, set, problem);
  // Only emitter fields are left here, and they write to the last emitter, so there has to be one.
  if (set.emitters.empty()) return Fail(problem, keyword + " comes after emitter");
  return EmitterFieldLine(keyword, in, set.emitters.back(), problem);
}

}  // namespace packer
