/*
 * Collects timed records and serialises them as a header followed by a packed array of segments or
 * keys. Points and keys are kept in separate lists, so one writer can produce both curves, with
 * the same flags and duration setting. Records are written in the order added, without sorting, so
 * they should be added by rising time.
 */
#include "tools/packer/units/SplineCurveWriter.h"

#include <cstring>

#include "engine/spline/SplineCurve.h"

namespace packer {

void SplineCurveWriter::AddPoint(float time, const Lanes& point, const Lanes& control1, const Lanes& control2) {
  points_.push_back({time, point, control1, control2});
}

// A key uses only the first lanes; Write ignores the other two for rotation curves.
void SplineCurveWriter::AddKey(float time, const Lanes& rotation) { keys_.push_back({time, rotation, {}, {}}); }

std::vector<uint8_t> SplineCurveWriter::WriteVectorCurve() const { return Write(points_, true); }
std::vector<uint8_t> SplineCurveWriter::WriteRotationCurve() const { return Write(keys_, false); }

std::vector<uint8_t> SplineCurveWriter::Write(const std::vector<Record>& records, bool vectors) const {
  zyn::SplineCurveHeader header = {};
  header.count = uint16_t(records.size());
  header.flags = uint8_t((bezier ? zyn::kSplineBezier : 0) | (wrap ? zyn::kSplineWrapBits : 0));
  // A duration of 0 counts as given; only a negative one falls back to the last time, or to 0 for
  // an empty curve.
  header.duration = duration >= 0.0f ? duration : (records.empty() ? 0.0f : records.back().time);
  const size_t recordSize = vectors ? sizeof(zyn::SplineSegment) : sizeof(zyn::SplineKey);
  std::vector<uint8_t> bytes(sizeof header + records.size() * recordSize);
  std::memcpy(bytes.data(), &header, sizeof header);
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& record = records[i];
    const float start = record.time;
    const float end = i + 1 < records.size() ? records[i + 1].time : record.time;
    // Points at 0 and 10 give the first record end 10 and inverse 0.1. The last record, or one
    // whose successor is not later, gets 0 instead of a division by zero.
    const float inverse = end > start ? 1.0f / (end - start) : 0.0f;
    uint8_t* at = bytes.data() + sizeof header + i * recordSize;
    if (vectors) {
      zyn::SplineSegment segment = {};
      std::memcpy(segment.point, record.first.data(), sizeof segment.point);
      std::memcpy(segment.control1, record.second.data(), sizeof segment.control1);
      std::memcpy(segment.control2, record.third.data(), sizeof segment.control2);
      segment.start = start;
      segment.end = end;
      segment.inverseDuration = inverse;
      std::memcpy(at, &segment, sizeof segment);
    } else {
      zyn::SplineKey key = {};
      std::memcpy(key.rotation, record.first.data(), sizeof key.rotation);
      key.start = start;
      key.end = end;
      key.inverseDuration = inverse;
      std::memcpy(at, &key, sizeof key);
    }
  }
  return bytes;
}

}  // namespace packer
