/*
 * Writes a unit's placements and models into a layout, each kind as a list of pointers followed by
 * its records. AppendUnitRecordLists handles the placements first, appending whatever a record
 * needs (path, birth data, graph, defaults, links) directly after it and storing a pointer to it
 * in the record. AppendPathData builds a path's curve through SplineCurveWriter and hands back the
 * offset of its motion record. The returned offsets and counts are the caller's only way to find
 * the lists, as nothing here points to them.
 */
#include "tools/packer/units/UnitRecordsWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/units/IntroPersistentDefaults.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitImfRecord.h"
#include "engine/spline/SplineMotion.h"
#include "tools/packer/units/SplineCurveWriter.h"

namespace packer {

namespace {

// The path data of a placement: the motion record and its position channel, whose control
// vectors run each segment straight to the next point.
uint32_t AppendPathData(ByteLayout& out, const IntroSource& source) {
  SplineCurveWriter writer;
  const std::vector<PathPoint>& points = source.path;
  for (size_t i = 0; i < points.size(); ++i) {
    const PathPoint& from = points[i];
    // The last point has no successor and is paired with itself, so its step is zero. For points
    // at x = 0 and x = 3 the steps are 3 and then 0; a path of one point gets a single zero step.
    const PathPoint& to = points[i + 1 < points.size() ? i + 1 : i];
    const SplineCurveWriter::Lanes step = {to.position[0] - from.position[0], to.position[1] - from.position[1],
                                           to.position[2] - from.position[2], 0.0f};
    // The same step serves as both control vectors of the point, which is what keeps the segment
    // straight.
    writer.AddPoint(from.time, {from.position[0], from.position[1], from.position[2], 1.0f}, step, step);
  }
  const std::vector<uint8_t> curve = writer.WriteVectorCurve();
  const uint32_t motion = out.Append(sizeof(zyn::SplineMotion), true);
  const uint32_t channel = out.Append(curve.size(), true);
  // The curve is finished in its own buffer first because its size has to be known before room for
  // it is appended.
  memcpy(out.bytes.data() + channel, curve.data(), curve.size());
  out.Point(motion + offsetof(zyn::SplineMotion, position), channel);
  out.Put<uint32_t>(motion + offsetof(zyn::SplineMotion, pathWord), source.pathWord);
  return motion;
}

}  // namespace

// Source order is kept in both lists. That matters for placements, because linkedIntros refers to
// them by their index in this list.
UnitRecordListOffsets AppendUnitRecordLists(ByteLayout& out, const std::vector<IntroSource>& intros,
                                            const std::vector<ImfSource>& imfs) {
  UnitRecordListOffsets at;
  at.introCount = static_cast<uint32_t>(intros.size());
  // The whole pointer list is reserved before any record, so its words stay contiguous whatever
  // each record appends. An empty source still gives an offset here, with a count of 0 and nothing
  // to read behind it.
  at.introList = out.Append(intros.size() * sizeof(uint32_t));
  for (size_t i = 0; i < intros.size(); ++i) {
    const IntroSource& source = intros[i];
    const uint32_t record = out.Append(sizeof(zyn::IntroRecord), true);
    out.Point(at.introList + static_cast<uint32_t>(i * sizeof(uint32_t)), record);
    for (int axis = 0; axis < 3; ++axis) {
      out.Put<float>(record + offsetof(zyn::IntroRecord, position) + axis * sizeof(float), source.position[axis]);
    }
    out.Put<float>(record + offsetof(zyn::IntroRecord, position) + 3 * sizeof(float), 1.0f);
    out.Put<uint16_t>(record + offsetof(zyn::IntroRecord, objectId), source.objectId);
    out.Put<uint32_t>(record + offsetof(zyn::IntroRecord, uniqueId), source.uniqueId);
    // Works on a copy because the source is const and the spline flag is derived: a path adds the
    // bit to whatever flags the source gave. The byte is written only after the path has been
    // dealt with.
    uint8_t birthFlags = source.birthFlags;
    if (!source.path.empty()) {
      out.Point(record + offsetof(zyn::IntroRecord, splineRoot), AppendPathData(out, source));
      birthFlags |= zyn::kIntroFollowsSpline;
    }
    out.Put<uint8_t>(record + offsetof(zyn::IntroRecord, birthFlags), birthFlags);
    if (!source.birthData.empty()) {
      const uint32_t data = out.AppendArray(source.birthData);
      out.Point(record + offsetof(zyn::IntroRecord, birthParameters), data);
    }
    out.Put<uint8_t>(record + offsetof(zyn::IntroRecord, introFlags), source.introFlags);
    // The file name decides whether there is a graph, but the content comes from source.graph,
    // which has to be filled before this call.
    if (!source.graphFile.empty())
      out.Point(record + offsetof(zyn::IntroRecord, actionGraph), out.AppendLayout(WriteActionGraph(source.graph)));
    out.Put<int32_t>(record + offsetof(zyn::IntroRecord, part), source.part);
    // Count and pointer are written only when there are defaults. They lie in bytes that inline
    // records share, so a placement without defaults must leave them untouched.
    if (!source.persistentDefaults.empty()) {
      const uint32_t table = out.Append(source.persistentDefaults.size() * sizeof(zyn::IntroPersistentDefault));
      for (size_t i = 0; i < source.persistentDefaults.size(); ++i) {
        const PersistentDefaultSource& entry = source.persistentDefaults[i];
        const uint32_t at = table + static_cast<uint32_t>(i * sizeof(zyn::IntroPersistentDefault));
        out.Put<uint16_t>(at + offsetof(zyn::IntroPersistentDefault, name), entry.name);
        out.Put<int32_t>(at + offsetof(zyn::IntroPersistentDefault, kind), entry.kind);
        out.Put<uint32_t>(at + offsetof(zyn::IntroPersistentDefault, value), entry.value);
      }
      out.Put<uint32_t>(record + offsetof(zyn::IntroRecord, persistentDefaultCount),
                        static_cast<uint32_t>(source.persistentDefaults.size()));
      out.Point(record + offsetof(zyn::IntroRecord, persistentDefaults), table);
    }
    if (!source.linkedIntros.empty()) {
      // Two words per link; the second is the linked intro's index.
      const uint32_t links = out.Append(source.linkedIntros.size() * 2 * sizeof(uint32_t));
      for (size_t link = 0; link < source.linkedIntros.size(); ++link) {
        // Only the odd words are written: link 0 goes to word 1 and link 1 to word 3. The count
        // stored below is in links, not words, so two links take 16 bytes and count as 2.
        out.Put<int32_t>(links + static_cast<uint32_t>((link * 2 + 1) * sizeof(uint32_t)), source.linkedIntros[link]);
      }
      out.Put<uint32_t>(record + offsetof(zyn::IntroRecord, placementLinkCount),
                        static_cast<uint32_t>(source.linkedIntros.size()));
      out.Point(record + offsetof(zyn::IntroRecord, placementLinks), links);
    }
  }
  at.imfCount = static_cast<uint32_t>(imfs.size());
  // Models follow the same pattern as placements: list first, then one record at a time with its
  // pointer set at once.
  at.imfList = out.Append(imfs.size() * sizeof(uint32_t));
  for (size_t i = 0; i < imfs.size(); ++i) {
    const ImfSource& source = imfs[i];
    const uint32_t record = out.Append(sizeof(zyn::UnitImfRecord), true);
    out.Point(at.imfList + static_cast<uint32_t>(i * sizeof(uint32_t)), record);
    out.Put<int32_t>(record + offsetof(zyn::UnitImfRecord, part), source.part);
    out.Put<uint32_t>(record + offsetof(zyn::UnitImfRecord, word136), source.word136);
    out.Put<float>(record + offsetof(zyn::UnitImfRecord, streamingRadius), source.streamingRadius);
    for (int word = 0; word < 16; ++word) {
      out.Put<float>(record + offsetof(zyn::UnitImfRecord, matrix) + word * sizeof(float), source.matrix[word]);
    }
    out.Put<uint32_t>(record + offsetof(zyn::UnitImfRecord, modelKey), source.modelKey);
    // Its own level entry, and the same one to fade out with.
    out.Put<int8_t>(record + offsetof(zyn::UnitImfRecord, lodFar), zyn::UnitImfRecord::kOwnLod);
    out.Put<uint8_t>(record + offsetof(zyn::UnitImfRecord, flags), source.flags);
    out.Put<float>(record + offsetof(zyn::UnitImfRecord, scale), source.scale);
    out.Put<float>(record + offsetof(zyn::UnitImfRecord, offset), source.offset);
    // Its collision takes each item's own material.
    out.Put<int32_t>(record + offsetof(zyn::UnitImfRecord, collisionMaterial), -1);
    // A model without a file name gets no pointer, rather than a pointer to an empty text.
    if (!source.modelFileName.empty()) {
      out.Point(record + offsetof(zyn::UnitImfRecord, modelFileName), out.AppendText(source.modelFileName));
    }
  }
  return at;
}

}  // namespace packer
