// The natives of the three four-float values of the core package: positions, rotations
// and vectors. Value arguments arrive as addresses of the caller's values; a missing one
// leaves the result and the value alone.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/ScriptPrintLines.h"

namespace zyn {

namespace {

// (pi as a float) / 180, as the rotation's degree adders use it.
constexpr double kRotationDegreesToRadians = 0.01745329238474369;
// Fits three %.3g numbers: the longest, such as -1.23e+38, takes nine characters, so the spaced
// format needs at most 33 and a terminator.
constexpr size_t kVectorTextSize = 96;

struct Lanes4 {
  float v[4];
};

// Copies bytes, so the address needs no float alignment, but it must not be null and must have
// four floats to read.
Lanes4 LoadLanes(const void* value) {
  Lanes4 four{};
  memcpy(four.v, value, sizeof four.v);
  return four;
}

// The null test lets natives that pass their result here run for a caller that wants none.
void StoreLanes(void* value, const Lanes4& four) {
  if (value != nullptr) memcpy(value, four.v, sizeof four.v);
}

// The value behind a value argument, or null when it is missing.
const uint8_t* ValueArgument(uint32_t n, const uint32_t* a, uint32_t at) { return ScriptAddress(WordArgument(n, a, at)); }

float* Lanes(void* self) { return static_cast<float*>(self); }

void GetX(void* self, uint32_t, const uint32_t*, void* result) { StoreFloatResult(result, LoadLanes(self).v[0]); }
void GetY(void* self, uint32_t, const uint32_t*, void* result) { StoreFloatResult(result, LoadLanes(self).v[1]); }
void GetZ(void* self, uint32_t, const uint32_t*, void* result) { StoreFloatResult(result, LoadLanes(self).v[2]); }

// Writes a single word, which is why positions can share SetX, SetY and SetZ: their link in the
// fourth word stays as it was.
void SetLane(void* self, uint32_t lane, float value) { memcpy(Lanes(self) + lane, &value, sizeof value); }
void SetX(void* self, uint32_t n, const uint32_t* a, void*) { SetLane(self, 0, FloatArgument(n, a, 0)); }
void SetY(void* self, uint32_t n, const uint32_t* a, void*) { SetLane(self, 1, FloatArgument(n, a, 0)); }
void SetZ(void* self, uint32_t n, const uint32_t* a, void*) { SetLane(self, 2, FloatArgument(n, a, 0)); }

// Overwrites the fourth lane with zero, so it suits rotations and vectors; on a position it would
// wipe the link, hence PositionSet.
void SetXYZ0(void* self, uint32_t n, const uint32_t* a, void*) {
  StoreLanes(self, Lanes4{{FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2), 0.0f}});
}

// Takes the fourth lane too, unlike PositionCopy. The source is loaded whole before the store, so
// copying a value onto itself is harmless.
void CopyAll(void* self, uint32_t n, const uint32_t* a, void*) {
  if (const uint8_t* from = ValueArgument(n, a, 0)) StoreLanes(self, LoadLanes(from));
}

// The text is taken as an array reference so that sizeof gives the full buffer size, not that of a
// pointer.
void FormatXYZ(const void* self, const char* format, char (&text)[kVectorTextSize]) {
  const Lanes4 four = LoadLanes(self);
  snprintf(text, sizeof text, format, static_cast<double>(four.v[0]), static_cast<double>(four.v[1]),
           static_cast<double>(four.v[2]));
}

// Three significant digits are kept: 1, 2.5 and 1234.5 print as {1,2.5,1.23e+03}.
void LogXYZ(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[kVectorTextSize];
  FormatXYZ(self, "{%.3g,%.3g,%.3g}", text);
  AppendLogLine(text, BoolArgument(n, a, 0));
}

void ScreenXYZ(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[kVectorTextSize];
  FormatXYZ(self, "{%.3g,%.3g,%.3g}", text);
  AppendScreenLine(text, FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

// Positions: the fourth word is the live-list link, so only x, y and z are theirs.
void PositionAsVector(void* self, uint32_t, const uint32_t*, void* result) {
  // The link is loaded along with the coordinates but dropped, so its bits never reach the vector
  // as a number.
  const Lanes4 four = LoadLanes(self);
  StoreLanes(result, Lanes4{{four.v[0], four.v[1], four.v[2], 0.0f}});
}

// Copying a fourth word as well would replace this position's own place in the live list with the
// source's.
void PositionCopy(void* self, uint32_t n, const uint32_t* a, void*) {
  if (const uint8_t* from = ValueArgument(n, a, 0)) memcpy(self, from, 3 * sizeof(float));
}

void PositionSet(void* self, uint32_t n, const uint32_t* a, void*) {
  const float xyz[3] = {FloatArgument(n, a, 0), FloatArgument(n, a, 1), FloatArgument(n, a, 2)};
  memcpy(self, xyz, sizeof xyz);
}

// Rotations.
Matrix RotationMatrix(const void* self) {
  const Lanes4 four = LoadLanes(self);
  // The lanes are angles in radians, the unit AddDegrees stores. The fourth lane is not passed on.
  Euler angles{four.v[0], four.v[1], four.v[2], 0};
  Matrix matrix;
  MatrixFromEulerZYX(&matrix, angles);
  return matrix;
}

// A matrix row is where the matching unit vector ends up: Turn on (1, 0, 0) yields row 0, the same
// as FirstAxis. The matrix is rebuilt from the angles on each call.
Lanes4 Axis(const void* self, uint32_t row) {
  const Matrix m = RotationMatrix(self);
  return Lanes4{{m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]}};
}

void FirstAxis(void* self, uint32_t, const uint32_t*, void* result) { StoreLanes(result, Axis(self, 0)); }
void SecondAxis(void* self, uint32_t, const uint32_t*, void* result) { StoreLanes(result, Axis(self, 1)); }
void ThirdAxis(void* self, uint32_t, const uint32_t*, void* result) { StoreLanes(result, Axis(self, 2)); }

// Finds the turn between the two directions as a quaternion, then converts it to the angles a
// rotation stores. Both arguments are needed; with only one, the rotation keeps its old angles.
void FromTwoDirections(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* from = ValueArgument(n, a, 0);
  const uint8_t* to = ValueArgument(n, a, 1);
  if (from == nullptr || to == nullptr) return;
  Vector3 p;
  Vector3 q;
  memcpy(&p, from, sizeof p);
  memcpy(&q, to, sizeof q);
  Quaternion turn;
  turn.FromTwoVectors(p, q);
  Euler angles;
  angles.FromQuaternion(turn);
  StoreLanes(self, Lanes4{{angles.x, angles.y, angles.z, 0.0f}});
}

// The product is formed in double and then narrowed, so 90 degrees adds about 1.5708. The sum is
// not wrapped: four such calls from zero leave about 6.2832, not 0.
void AddDegrees(void* self, uint32_t lane, float degrees) {
  const float radians = static_cast<float>(degrees * kRotationDegreesToRadians);
  SetLane(self, lane, LoadLanes(self).v[lane] + radians);
}
void AddDegreesX(void* self, uint32_t n, const uint32_t* a, void*) { AddDegrees(self, 0, FloatArgument(n, a, 0)); }
void AddDegreesY(void* self, uint32_t n, const uint32_t* a, void*) { AddDegrees(self, 1, FloatArgument(n, a, 0)); }
void AddDegreesZ(void* self, uint32_t n, const uint32_t* a, void*) { AddDegrees(self, 2, FloatArgument(n, a, 0)); }

// Multiplies the vector as a row by the matrix, so (0, 2, 0) comes out as twice SecondAxis. The
// argument's fourth lane and the matrix's fourth row take no part.
void Turn(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* vector = ValueArgument(n, a, 0);
  if (vector == nullptr) return;
  const Lanes4 v = LoadLanes(vector);
  const Matrix m = RotationMatrix(self);
  Lanes4 out{};
  for (uint32_t lane = 0; lane < 4; ++lane)
    out.v[lane] = v.v[0] * m.m[0][lane] + v.v[1] * m.m[1][lane] + v.v[2] * m.m[2][lane];
  StoreLanes(result, out);
}

// Vectors.
float Dot3(const Lanes4& a, const Lanes4& b) { return a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]; }

// Counts x, y and z only: (3, 4, 0) gives 5 whatever the fourth lane holds.
void VectorLength(void* self, uint32_t, const uint32_t*, void* result) {
  const Lanes4 four = LoadLanes(self);
  StoreFloatResult(result, std::sqrt(Dot3(four, four)));
}

// Skips the square root, so (3, 4, 0) gives 25; enough for comparing lengths.
void VectorLengthSquared(void* self, uint32_t, const uint32_t*, void* result) {
  const Lanes4 four = LoadLanes(self);
  StoreFloatResult(result, Dot3(four, four));
}

// Changes the vector in place, all four lanes, whereas Minus, Plus and FastNormal leave it alone
// and write to the result.
void Scale(void* self, uint32_t n, const uint32_t* a, void*) {
  Lanes4 four = LoadLanes(self);
  const float s = FloatArgument(n, a, 0);
  for (float& lane : four.v) lane *= s;
  StoreLanes(self, four);
}

// The argument is taken away from the vector, fourth lane included: (5, 1, 0) with argument (2, 3,
// 0) gives (3, -2, 0).
void Minus(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ValueArgument(n, a, 0);
  if (other == nullptr) return;
  Lanes4 out = LoadLanes(self);
  const Lanes4 b = LoadLanes(other);
  for (uint32_t lane = 0; lane < 4; ++lane) out.v[lane] -= b.v[lane];
  StoreLanes(result, out);
}

void Plus(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ValueArgument(n, a, 0);
  if (other == nullptr) return;
  Lanes4 out = LoadLanes(self);
  const Lanes4 b = LoadLanes(other);
  for (uint32_t lane = 0; lane < 4; ++lane) out.v[lane] += b.v[lane];
  StoreLanes(result, out);
}

// The length comes from x, y and z, but all four lanes are scaled: (3, 4, 0, 10) becomes roughly
// (0.6, 0.8, 0, 2). The inverse root is an estimate, so the result's length is only close to one.
void FastNormal(void* self, uint32_t, const uint32_t*, void* result) {
  Lanes4 four = LoadLanes(self);
  const float inverse = InverseSqrtEstimate(Dot3(four, four));
  for (float& lane : four.v) lane *= inverse;
  StoreLanes(result, four);
}

void Dot(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ValueArgument(n, a, 0);
  if (other != nullptr) StoreFloatResult(result, Dot3(LoadLanes(self), LoadLanes(other)));
}

// Order matters: (1, 0, 0) with argument (0, 1, 0) gives (0, 0, 1), and swapping them flips the
// sign. Both operands are copied first, so the result may share storage with either.
void Cross(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ValueArgument(n, a, 0);
  if (other == nullptr) return;
  const Lanes4 p = LoadLanes(self);
  const Lanes4 q = LoadLanes(other);
  StoreLanes(result, Lanes4{{p.v[1] * q.v[2] - p.v[2] * q.v[1], p.v[2] * q.v[0] - p.v[0] * q.v[2],
                      p.v[0] * q.v[1] - p.v[1] * q.v[0], 0.0f}});
}

// Differs from ScreenXYZ only in the spaces after the commas: {1, 2, 3} rather than {1,2,3}.
void VectorScreen(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[kVectorTextSize];
  FormatXYZ(self, "{%.3g, %.3g, %.3g}", text);
  AppendScreenLine(text, FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

// CopyAll and SetXYZ0 must stay out of this table, since both write the fourth word.
constexpr BuiltNative kPositionNatives[] = {
    {0, &GetX}, {1, &GetY}, {2, &GetZ}, {3, &SetX}, {4, &SetY}, {5, &SetZ},
    {6, &PositionAsVector}, {7, &PositionCopy}, {8, &PositionSet}, {9, &LogXYZ}, {10, &ScreenXYZ},
};

// The numbers differ between the tables: GetX is 4 here but 0 for positions and vectors, so
// entries cannot be moved across unchanged.
constexpr BuiltNative kRotationNatives[] = {
    {0, &FromTwoDirections}, {1, &FirstAxis}, {2, &SecondAxis}, {3, &ThirdAxis}, {4, &GetX},  {5, &GetY},
    {6, &GetZ},  {7, &SetX},  {8, &SetY},  {9, &SetZ},  {10, &CopyAll}, {11, &SetXYZ0},
    {12, &AddDegreesX}, {13, &AddDegreesY}, {14, &AddDegreesZ}, {15, &Turn}, {16, &LogXYZ}, {17, &ScreenXYZ},
};

constexpr BuiltNative kVectorNatives[] = {
    {0, &GetX},   {1, &GetY},  {2, &GetZ},           {3, &SetX},       {4, &SetY},  {5, &SetZ},
    {6, &CopyAll}, {7, &SetXYZ0}, {8, &VectorLength},      {9, &Scale},      {10, &Minus}, {11, &Plus},
    {12, &VectorLengthSquared}, {13, &FastNormal}, {14, &Dot}, {15, &Cross}, {16, &LogXYZ}, {17, &VectorScreen},
};

}  // namespace

// These spans view arrays of static storage, so callers may keep them.
std::span<const BuiltNative> PositionNatives() { return kPositionNatives; }
std::span<const BuiltNative> RotationNatives() { return kRotationNatives; }
std::span<const BuiltNative> VectorNatives() { return kVectorNatives; }

}  // namespace zyn
