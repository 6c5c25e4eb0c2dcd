/*
 * Checks a curve's raw bytes before they are read as records. One template serves vector and
 * rotation curves because both record kinds name their time fields alike, and it stops at the
 * first fault, answering its text, or null for a sound curve.
 */
#include "engine/spline/SplineCurve.h"

#include <cmath>

namespace zyn {
namespace {

bool WithinDuration(float time, float duration) { return std::isfinite(time) && time >= 0.0f && time <= duration; }

template <typename Record>
const char* ValidateCurve(const void* bytes, size_t size) {
  if (bytes == nullptr || size < sizeof(SplineCurveHeader)) return "curve shorter than its header";
  if (reinterpret_cast<uintptr_t>(bytes) % alignof(float) != 0) return "curve not aligned";
  const auto* curve = static_cast<const SplineCurve<Record>*>(bytes);
  const uint32_t count = curve->Count();
  if (count == 0) return "curve without records";
  // Dividing the room behind the header by the record size avoids a product that could overflow,
  // and the size check above keeps the subtraction from wrapping. With 150 bytes of vector curve,
  // 134 / 64 gives 2, so a count of 3 is refused.
  if ((size - sizeof(SplineCurveHeader)) / sizeof(Record) < count) return "curve records outside the data";
  const float duration = curve->header.duration;
  if (!std::isfinite(duration) || duration < 0.0f) return "curve duration not a finite number of 0 or more";
  if (count > 1 && duration == 0.0f) return "curve of several records without duration";
  for (uint32_t i = 0; i < count; ++i) {
    const Record& times = curve->At(i);
    if (!WithinDuration(times.start, duration) || !WithinDuration(times.end, duration))
      return "record time outside the curve's duration";
    if (i + 1 == count) break;  // the end point: its times only bound the cursor
    if (!(times.end > times.start)) return "segment without duration";
    if (!std::isfinite(times.inverseDuration) || !(times.inverseDuration > 0.0f))
      return "segment inverse duration not a finite positive number";
  }
  return nullptr;
}

}  // namespace

const char* ValidateVectorCurve(const void* bytes, size_t size) { return ValidateCurve<SplineSegment>(bytes, size); }
const char* ValidateRotationCurve(const void* bytes, size_t size) { return ValidateCurve<SplineKey>(bytes, size); }

}  // namespace zyn
