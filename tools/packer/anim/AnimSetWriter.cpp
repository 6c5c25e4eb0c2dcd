/*
 * Serializes an animation set into one byte record whose pointers are offsets from its start,
 * together with a list of where those pointer words are. WriteAnimSet reserves the header, then
 * appends requests, event owners, animations, weight tables, programs and regressions, filling in
 * the header's counts and pointers as it goes. All writers share one SetBytes, which grows the
 * record and collects the pointer words. PlaceAnimSet later takes that list and turns the offsets
 * into addresses.
 */
#include "tools/packer/anim/AnimSetWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/anim/layered/program/AnimProgramVM.h"

namespace packer {

namespace {

// The growing record. Blocks are named by offset rather than by address, because growing the
// vector may move its bytes.
class SetBytes {
 public:
  // Appends a zeroed block and returns its offset. Sizes are rounded up to a multiple of 4, so 6
  // bytes take 8 and the next block starts word-aligned. Taking 0 bytes returns the current end,
  // which is where the next block will start.
  uint32_t Take(uint32_t bytes) {
    const uint32_t at = static_cast<uint32_t>(out.bytes.size());
    out.bytes.resize(at + ((bytes + 3) & ~3u), 0);
    return at;
  }
  template <class T>
  void Put(uint32_t at, const T& value) {
    memcpy(out.bytes.data() + at, &value, sizeof value);
  }
  // Target 0 means no block. It cannot be mistaken for a real one, because offset 0 is the set's
  // header. Only nonzero words are listed for relocation.
  void Pointer(uint32_t at, uint32_t target) {
    Put(at, target);
    if (target != 0) out.pointerWords.push_back(at);
  }
  WrittenAnimSet out;
};

// Writes the events back to back and closes them with an end mark. The whole size is summed first,
// with 4 bytes for the mark, so the list is one block: an event with two payload words adds its
// header and 8 bytes. An empty list still yields a block holding just the mark.
uint32_t WriteEvents(SetBytes& w, const std::vector<AnimEventSource>& events) {
  uint32_t bytes = 4;
  for (const AnimEventSource& e : events) bytes += zyn::kAnimEventHeaderBytes + 4 * static_cast<uint32_t>(e.payload.size());
  uint32_t at = w.Take(bytes);
  const uint32_t first = at;
  for (const AnimEventSource& e : events) {
    // The low 12 bits keep the event's flags and the payload's word count goes above them, which
    // is how a reader finds the next event. The count must fit in the bits left of the 16.
    const uint16_t flags = static_cast<uint16_t>((e.flags & 0x0FFF) | (e.payload.size() << zyn::kAnimEventPayloadShift));
    w.Put(at, flags);
    w.Put(at + 2, e.frame);
    w.Put(at + 4, e.kind);
    at += zyn::kAnimEventHeaderBytes;
    for (uint32_t word : e.payload) {
      w.Put(at, word);
      at += 4;
    }
  }
  w.Put(at, zyn::kAnimEventListEnd);
  return first;
}

// The program table: entry rows, then the program records, then each program's code.
void WritePrograms(SetBytes& w, uint32_t header, const std::vector<std::vector<uint32_t>>& programs) {
  if (programs.empty()) return;
  const auto n = static_cast<uint32_t>(programs.size());
  const uint32_t entries = w.Take(n * sizeof(zyn::AnimProgramEntry));
  const uint32_t records = w.Take(n * sizeof(zyn::AnimProgramRecord));
  for (uint32_t p = 0; p < n; ++p) {
    const auto words = static_cast<uint32_t>(programs[p].size());
    const uint32_t code = w.Take(words * sizeof(uint32_t));
    for (uint32_t i = 0; i < words; ++i) w.Put(code + 4 * i, programs[p][i]);
    const uint32_t record = records + p * static_cast<uint32_t>(sizeof(zyn::AnimProgramRecord));
    // An empty program took no bytes, so its code offset is that of whatever block comes next.
    // Writing 0 avoids pointing at foreign data.
    w.Pointer(record + offsetof(zyn::AnimProgramRecord, code), words == 0 ? 0 : code);
    w.Put(record + offsetof(zyn::AnimProgramRecord, codeWords), words);
    w.Pointer(entries + p * static_cast<uint32_t>(sizeof(zyn::AnimProgramEntry)) + offsetof(zyn::AnimProgramEntry, program),
              record);
  }
  w.Put(header + offsetof(zyn::AnimSetData, programCount), n);
  w.Pointer(header + offsetof(zyn::AnimSetData, programs), entries);
}

// The regression descriptors, one after the other, then each one's features and coefficients.
void WriteRegressions(SetBytes& w, uint32_t header, const std::vector<RegressionSource>& regressions) {
  if (regressions.empty()) return;
  const auto n = static_cast<uint32_t>(regressions.size());
  const uint32_t descriptors = w.Take(n * sizeof(zyn::RegressionDescriptor));
  for (uint32_t r = 0; r < n; ++r) {
    const RegressionSource& source = regressions[r];
    const uint32_t at = descriptors + r * static_cast<uint32_t>(sizeof(zyn::RegressionDescriptor));
    // The whole descriptor is copied first, then its count and both pointers are overwritten. In
    // the other order, the values in the source would replace the real offsets.
    w.Put(at, source.descriptor);
    w.Put(at + offsetof(zyn::RegressionDescriptor, featureCount), static_cast<uint32_t>(source.features.size()));
    uint32_t features = 0;
    if (!source.features.empty()) {
      features = w.Take(static_cast<uint32_t>(source.features.size() * sizeof(zyn::RegressionFeature)));
      for (size_t f = 0; f < source.features.size(); ++f) {
        w.Put(features + static_cast<uint32_t>(f * sizeof(zyn::RegressionFeature)), source.features[f]);
      }
    }
    w.Pointer(at + offsetof(zyn::RegressionDescriptor, features), features);
    uint32_t coefficients = 0;
    if (!source.coefficients.empty()) {
      coefficients = w.Take(static_cast<uint32_t>(source.coefficients.size() * sizeof(float)));
      for (size_t c = 0; c < source.coefficients.size(); ++c) {
        w.Put(coefficients + static_cast<uint32_t>(4 * c), source.coefficients[c]);
      }
    }
    w.Pointer(at + offsetof(zyn::RegressionDescriptor, coefficients), coefficients);
  }
  w.Put(header + offsetof(zyn::AnimSetData, regressionCount), n);
  w.Pointer(header + offsetof(zyn::AnimSetData, regressions), descriptors);
}

}  // namespace

// Builds a request row with the given ids and a form that is zero apart from the fields set below.
// Id count and pointers need no value here, as WriteAnimSet fills them from the row's lists.
AnimRequestSource AnimRequestSource::Row(std::vector<uint16_t> ids, uint8_t playMode, uint8_t blendIn, uint8_t startFrame) {
  AnimRequestSource row;
  row.ids = std::move(ids);
  row.form = {};
  row.form.speed = zyn::kAnimSpeedOne;
  row.form.playMode = playMode;
  row.form.blendInFrames = blendIn;
  row.form.startFrame = startFrame;
  row.form.nextBlendInOverride = -1;
  row.form.unread30 = 255;
  row.form.boneWeightTable = -1;
  return row;
}

WrittenAnimSet WriteAnimSet(const AnimSetSource& source) {
  SetBytes w;
  // The header must be the first block taken: the record starts with it, and its offset 0 is what
  // frees 0 to mean no block.
  const uint32_t header = w.Take(sizeof(zyn::AnimSetData));
  w.Put(header + offsetof(zyn::AnimSetData, defaultAnimationId), source.defaultAnimationId);
  w.Put(header + offsetof(zyn::AnimSetData, neverBlend), static_cast<uint8_t>(source.neverBlend ? 1 : 0));

  const uint32_t requests = w.Take(static_cast<uint32_t>(source.requests.size() * sizeof(zyn::AnimRequest)));
  w.Put(header + offsetof(zyn::AnimSetData, requestCount), static_cast<uint32_t>(source.requests.size()));
  w.Pointer(header + offsetof(zyn::AnimSetData, requests), source.requests.empty() ? 0 : requests);
  for (uint32_t r = 0; r < source.requests.size(); ++r) {
    const AnimRequestSource& row = source.requests[r];
    const uint32_t at = requests + r * static_cast<uint32_t>(sizeof(zyn::AnimRequest));
    // The form goes in before the id and entry fields, which replace whatever it holds there.
    w.Put(at, row.form);
    uint32_t ids = 0, entries = 0;
    if (!row.ids.empty()) {
      // Ids are 2 bytes each, so three ids fill 6 bytes of an 8-byte block. The stored count stays
      // 3 and the padding is not counted.
      ids = w.Take(static_cast<uint32_t>(row.ids.size() * 2));
      for (uint32_t i = 0; i < row.ids.size(); ++i) w.Put(ids + 2 * i, row.ids[i]);
    }
    if (!row.entries.empty()) {
      entries = w.Take(static_cast<uint32_t>(row.entries.size() * sizeof(zyn::AnimRequestEntry)));
      for (uint32_t i = 0; i < row.entries.size(); ++i) w.Put(entries + 4 * i, row.entries[i]);
    }
    w.Pointer(at + offsetof(zyn::AnimRequest, ids), ids);
    w.Put(at + offsetof(zyn::AnimRequest, idCount), static_cast<uint32_t>(row.ids.size()));
    w.Pointer(at + offsetof(zyn::AnimRequest, entries), entries);
    w.Put(at + offsetof(zyn::AnimRequest, entryCount), static_cast<uint32_t>(row.entries.size()));
  }

  const uint32_t owners = w.Take(static_cast<uint32_t>(source.owners.size() * sizeof(zyn::AnimEventOwner)));
  w.Put(header + offsetof(zyn::AnimSetData, eventOwnerCount), static_cast<uint32_t>(source.owners.size()));
  w.Pointer(header + offsetof(zyn::AnimSetData, eventOwners), source.owners.empty() ? 0 : owners);
  for (uint32_t o = 0; o < source.owners.size(); ++o) {
    const uint32_t at = owners + o * static_cast<uint32_t>(sizeof(zyn::AnimEventOwner));
    w.Put(at, source.owners[o].ownerData);
    // The list is appended before the pointer word is written. An owner without events still gets
    // a pointer, to a list with only the end mark.
    w.Pointer(at + 4, WriteEvents(w, source.owners[o].events));
  }

  const uint32_t list = w.Take(static_cast<uint32_t>(source.animations.size() * sizeof(zyn::AnimationListRecord)));
  w.Put(header + offsetof(zyn::AnimSetData, animationCount), static_cast<uint32_t>(source.animations.size()));
  w.Pointer(header + offsetof(zyn::AnimSetData, animations), source.animations.empty() ? 0 : list);
  for (uint32_t a = 0; a < source.animations.size(); ++a) {
    const AnimListSource& row = source.animations[a];
    const uint32_t at = list + a * static_cast<uint32_t>(sizeof(zyn::AnimationListRecord));
    w.Put(at, zyn::AnimationListRecord{row.id, -1, 0, 0});
    // The owner is an index into source.owners, whose rows are 8 bytes: owner 2 lies at owners +
    // 16. It must be below the owner count, as it is not checked here. Animations may share an
    // owner, and a negative index adds no pointer.
    if (row.owner >= 0) w.Pointer(at + 4, owners + static_cast<uint32_t>(row.owner) * 8);
  }

  const uint32_t tables = w.Take(static_cast<uint32_t>(source.weightTables.size() * 4));
  w.Put(header + offsetof(zyn::AnimSetData, weightTableCount), static_cast<uint32_t>(source.weightTables.size()));
  w.Pointer(header + offsetof(zyn::AnimSetData, weightTables), source.weightTables.empty() ? 0 : tables);
  for (uint32_t t = 0; t < source.weightTables.size(); ++t) {
    const auto& ranges = source.weightTables[t];
    // Tables carry no length, so each gets one extra row as an end mark. Three ranges take four
    // rows with the mark at offset 24, and an empty table is the mark alone.
    const uint32_t at = w.Take(static_cast<uint32_t>((ranges.size() + 1) * sizeof(zyn::BoneWeightRange)));
    for (uint32_t r = 0; r < ranges.size(); ++r) w.Put(at + 8 * r, ranges[r]);
    w.Put(at + 8 * static_cast<uint32_t>(ranges.size()), zyn::BoneWeightRange{0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd});
    w.Pointer(tables + 4 * t, at);
  }
  const uint32_t map = w.Take(static_cast<uint32_t>(source.weightIdMap.size() * 2));
  for (uint32_t i = 0; i < source.weightIdMap.size(); ++i) w.Put(map + 2 * i, source.weightIdMap[i]);
  w.Put(header + offsetof(zyn::AnimSetData, weightIdCount), static_cast<uint32_t>(source.weightIdMap.size()));
  w.Pointer(header + offsetof(zyn::AnimSetData, weightIdMap), source.weightIdMap.empty() ? 0 : map);
  WritePrograms(w, header, source.programs);
  WriteRegressions(w, header, source.regressions);
  return std::move(w.out);
}

// Adds the address where the record will finally live, which may differ from where the bytes are
// now. A word of 0x80 placed at 0x2000 becomes 0x2080, while 0 stays 0. Run it once per copy,
// since a second call would add the address again. Words are copied out and back, so the buffer
// needs no alignment.
void PlaceAnimSet(uint8_t* record, const std::vector<uint32_t>& pointerWords, uint32_t address) {
  for (uint32_t at : pointerWords) {
    uint32_t word;
    memcpy(&word, record + at, sizeof word);
    if (word != 0) word += address;
    memcpy(record + at, &word, sizeof word);
  }
}

}  // namespace packer
