/*
 * Builds mass, centre and inertia for solid primitives, then moves, turns and sums them into one
 * record. The primitive setters put the centre at the origin; from then on the inertia is carried
 * about the origin of the record's frame, since Translate adds the parallel-axis term for the new
 * centre. Parts are therefore moved and turned into one shared frame before Add sums them.
 */
#include "engine/physics/solver/MassProperties.h"

#include <cstring>

#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

constexpr float kPi = 3.14159265f;
/// Smallest side of a box, and smallest capsule radius, relative to the largest size.
constexpr float kLeastSizeRatio = 0.2f;

void ZeroMatrix(Matrix* m) { std::memset(m, 0, sizeof(*m)); }

void Diagonal(Matrix* m, float xx, float yy, float zz) {
  ZeroMatrix(m);
  m->m[0][0] = xx;
  m->m[1][1] = yy;
  m->m[2][2] = zz;
  m->m[3][3] = 1.0f;
}

/// Adds sign * m (|c|^2 I - c c^T) to the inertia.
void ShiftTerm(Matrix* inertia, float m, const Vector3& c, float sign) {
  const float cc = c.x * c.x + c.y * c.y + c.z * c.z;
  const float v[3] = {c.x, c.y, c.z};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const float term = (i == j ? cc : 0.0f) - v[i] * v[j];
      inertia->m[i][j] += sign * m * term;
    }
  }
}

}  // namespace

bool MassProperties::IsValid() const {
  // A NaN fails these comparisons too, so it counts as not valid; off-diagonal entries are not
  // looked at.
  return mass > 0.0f && inertia.m[0][0] > 0.0f && inertia.m[1][1] > 0.0f && inertia.m[2][2] > 0.0f;
}

void MassProperties::Reset() {
  mass = 0.0f;
  secondMass = 0.0f;
  centre = phys::Vec(0, 0, 0);
  Diagonal(&inertia, 0.0f, 0.0f, 0.0f);
}

void MassProperties::Set(float m, const Matrix& inertiaAboutCentre) {
  mass = m;
  inertia = inertiaAboutCentre;
  centre = phys::Vec(0, 0, 0);
}

void MassProperties::SetSphere(float m, float radius) {
  mass = m;
  centre = phys::Vec(0, 0, 0);
  const float i = 0.4f * m * radius * radius;
  Diagonal(&inertia, i, i, i);
}

void MassProperties::SetBox(float m, const Vector3& sizes) {
  mass = m;
  centre = phys::Vec(0, 0, 0);
  const float largest = phys::MaxAbs3(sizes);
  const float least = kLeastSizeRatio * largest;
  // Raising thin sides keeps the inertia from getting very small about one axis. Sizes 10, 1, 10
  // give least = 2, so b becomes 2 and with mass 12 the xx entry is 104, not 101.
  const float a = sizes.x > least ? sizes.x : least;
  const float b = sizes.y > least ? sizes.y : least;
  const float c = sizes.z > least ? sizes.z : least;
  Diagonal(&inertia, m * (b * b + c * c) / 12.0f, m * (a * a + c * c) / 12.0f, m * (a * a + b * b) / 12.0f);
}

void MassProperties::SetCapsule(float m, float radius, float length) {
  mass = m;
  centre = phys::Vec(0, 0, 0);
  const float r = radius > kLeastSizeRatio * length ? radius : kLeastSizeRatio * length;
  // length is the cylinder alone; the caps add r at each end.
  const float cylinderVolume = kPi * r * r * length;
  const float hemisphereVolume = (2.0f / 3.0f) * kPi * r * r * r;
  const float total = cylinderVolume + 2.0f * hemisphereVolume;
  const float mc = m * cylinderVolume / total;
  const float mh = m * hemisphereVolume / total;
  // A hemisphere's centroid lies 3/8 r beyond its flat face, so d is its distance from the
  // capsule's centre.
  const float d = 0.375f * r + 0.5f * length;
  // 0.259375 is 83/320, a solid hemisphere's sideways factor about its own centroid; mh * d * d
  // shifts it to the capsule's centre.
  const float side = mc * (r * r / 4.0f + length * length / 12.0f) + 2.0f * (0.259375f * mh * r * r + mh * d * d);
  const float axial = 0.5f * mc * r * r + 2.0f * 0.4f * mh * r * r;
  Diagonal(&inertia, side, side, axial);
}

void MassProperties::Translate(const Vector3& offset) {
  const Vector3 moved = phys::Add(centre, offset);
  // Takes out the old centre's term first, so repeated moves don't pile up. Mass 2 moved from 0 to
  // x = 3 adds 18 to yy and zz and nothing to xx.
  ShiftTerm(&inertia, mass, centre, -1.0f);
  ShiftTerm(&inertia, mass, moved, 1.0f);
  centre = moved;
}

void MassProperties::Rotate(const Matrix& rotation) {
  centre = TransformVector(centre, rotation);
  // R I R^T in the row-vector convention: rows of R are the turned axes.
  Matrix turned;
  ZeroMatrix(&turned);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) {
        // Reads the whole old inertia for each entry, hence the separate result matrix.
        for (int l = 0; l < 3; ++l) sum += rotation.m[k][i] * inertia.m[k][l] * rotation.m[l][j];
      }
      turned.m[i][j] = sum;
    }
  }
  turned.m[3][3] = 1.0f;
  // Rounding can make mirrored entries differ slightly, so the lower half is copied over the
  // upper.
  turned.m[0][1] = turned.m[1][0];
  turned.m[0][2] = turned.m[2][0];
  turned.m[1][2] = turned.m[2][1];
  inertia = turned;
}

void MassProperties::Add(const MassProperties& other) {
  const float total = mass + other.mass;
  // Needs the old mass as weight, so it runs before mass is overwritten. After Reset the first
  // part's centre is taken over, as the weight here is 0.
  centre = phys::Scale(phys::Add(phys::Scale(centre, mass), phys::Scale(other.centre, other.mass)), 1.0f / total);
  mass = total;
  secondMass += other.secondMass;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) inertia.m[i][j] += other.inertia.m[i][j];
  }
}

}  // namespace zyn
