#pragma once
// Writes spline curves in the layout the engine reads (engine/spline/SplineCurve.h): a
// vector curve of points with their control vectors, or a rotation curve of keys. Each
// record's start is the time of its point and its end the next record's time; the last
// record ends where it starts, at the curve's total duration unless one is given.
//
//   packer::SplineCurveWriter writer;
//   writer.bezier = true;
//   writer.AddPoint(0.0f, {0, 0, 0, 1});
//   writer.AddPoint(10.0f, {5, 0, 0, 1});
//   std::vector<uint8_t> bytes = writer.WriteVectorCurve();

#include <array>
#include <cstdint>
#include <vector>

namespace packer {

class SplineCurveWriter {
 public:
  using Lanes = std::array<float, 4>;

  bool bezier = false;        ///< Bezier segments (else Hermite)
  bool wrap = false;          ///< wrap at the ends (else clamp)
  float duration = -1.0f;     ///< total duration; below 0: the last record's time

  /// A vector-curve record at `time` with its point and control vectors.
  void AddPoint(float time, const Lanes& point, const Lanes& control1 = {}, const Lanes& control2 = {});
  /// A rotation-curve key at `time`.
  void AddKey(float time, const Lanes& rotation);

  /// The vector curve of the points added.
  std::vector<uint8_t> WriteVectorCurve() const;
  /// The rotation curve of the keys added.
  std::vector<uint8_t> WriteRotationCurve() const;

 private:
  struct Record {
    float time;
    Lanes first, second, third;
  };
  std::vector<uint8_t> Write(const std::vector<Record>& records, bool vectors) const;

  std::vector<Record> points_;
  std::vector<Record> keys_;
};

}  // namespace packer
