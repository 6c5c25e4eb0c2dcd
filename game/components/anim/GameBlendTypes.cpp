#include "game/components/anim/GameBlendTypes.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

constexpr int32_t kFirstGameType = 10;
constexpr float kNoDirection = 0.00001f;

// A position k along a row of `segments` segments: the segment and the fraction into it.
// A position at or past the row's end is the last segment with fraction 1, so the row's last
// pose takes the whole share; one before its start (or no number) is the first segment
// with fraction 0, so no index ever leaves the row.
struct Segment {
  int32_t index;
  float fraction;
};
Segment SegmentOf(float k, int32_t segments) {
  if (!(k > -1.0f)) return {0, 0.0f};
  if (k >= static_cast<float>(segments)) return {segments - 1, 1.0f};
  const auto index = static_cast<int32_t>(k);  // toward zero, as the fraction below expects
  return {index, k - static_cast<float>(index)};
}

// Bilinear weights in cell (c, r) of a grid `stride` poses wide.
void Bilinear(float* w, int32_t stride, int32_t c, int32_t r, float fx, float fy) {
  w[stride * r + c] = (1 - fx) * (1 - fy);
  w[stride * r + c + 1] = fx * (1 - fy);
  w[stride * (r + 1) + c] = (1 - fx) * fy;
  w[stride * (r + 1) + c + 1] = fx * fy;
}

// A phase in [0, 1): the parameter less its whole turns (no number: 0).
float PhaseOf(float p) {
  if (!std::isfinite(p)) return 0.0f;
  const float phase = p - std::floor(p);
  return phase < 1.0f ? phase : 0.0f;  // a tiny negative p rounds up to 1
}

// Poses around a ring: `closed` rings have a last pose equal to the first (no wrap).
void Ring(float* w, float p, int32_t segments, bool closed) {
  const Segment s = SegmentOf(PhaseOf(p) * static_cast<float>(segments), segments);
  w[s.index] = 1 - s.fraction;
  w[closed ? s.index + 1 : (s.index + 1) % segments] = s.fraction;
}

// Types 17 and 18: a middle row between two outer rows, chosen by the sign of p1.
void Rows(float* w, float p0, float p1, int32_t middleFirst, int32_t middleSegments, int32_t outerSegments,
          int32_t topFirst) {
  const float a = p0 + 1;  // 0 to 2 across the rows
  const float g = std::fabs(p1);
  const Segment m = SegmentOf(a * static_cast<float>(middleSegments) / 2, middleSegments);
  w[middleFirst + m.index] = (1 - g) * (1 - m.fraction);
  w[middleFirst + m.index + 1] = (1 - g) * m.fraction;
  const int32_t base = p1 <= 0 ? 0 : topFirst;
  const Segment o = SegmentOf(a * static_cast<float>(outerSegments) / 2, outerSegments);
  w[base + o.index] = g * (1 - o.fraction);
  w[base + o.index + 1] = g * o.fraction;
}

// The weight function of one row.
template <int32_t kType>
void Weigh(IAnimGraphNode*, AnimInstanceContext*, const float* parameters, float* weights) {
  ComputeGameBlendWeights(kType, parameters, weights);
}

constexpr BlendTypeInfo kRows[] = {
    {10, 1, 3, &Weigh<10>},  {11, 2, 4, &Weigh<11>},  {12, 2, 4, &Weigh<12>},  {13, 2, 4, &Weigh<13>},
    {14, 2, 15, &Weigh<14>}, {15, 2, 15, &Weigh<15>}, {16, 3, 12, &Weigh<16>}, {17, 2, 13, &Weigh<17>},
    {18, 2, 23, &Weigh<18>}, {19, 1, 4, &Weigh<19>},  {20, 1, 5, &Weigh<20>},  {21, 1, 8, &Weigh<21>},
    {22, 1, 9, &Weigh<22>},  {-1, 0, 0, nullptr},
};

}  // namespace

const BlendTypeInfo* GameBlendTypeRows() { return kRows; }

void RegisterGameBlendTypes() { RegisterBlendTypes(kRows); }

void ComputeGameBlendWeights(int32_t type, const float* p, float* w) {
  if (type < kFirstGameType || type >= kBlendTypeCount) return;
  std::fill(w, w + kRows[type - kFirstGameType].poseCount, 0.0f);
  switch (type) {
    case 10: {
      const float x = std::clamp(p[0], -1.0f, 1.0f);
      if (x >= 0) {
        w[0] = 1 - x;
        w[2] = x;
      } else {
        w[0] = 1 + x;
        w[1] = -x;
      }
      break;
    }
    case 11:
      Bilinear(w, 2, 0, 0, std::clamp(p[0], 0.0f, 1.0f), std::clamp(p[1], 0.0f, 1.0f));
      break;
    case 12: {
      const float x = std::clamp(p[0], 0.0f, 1.0f);
      const float y = std::clamp(p[1], 0.0f, 1.0f);
      if (x < 0.5f) {
        const float s = 2 * x;
        w[0] = (1 - y) * (1 - s);
        w[1] = (1 - y) * s;
      } else if (x < 1.0f) {
        const float s = 2 * x - 1;
        w[1] = (1 - y) * (1 - s);
        w[2] = (1 - y) * s;
      } else {
        w[2] = 1 - y;
      }
      w[3] = y;
      break;
    }
    case 13: {
      const float x = std::clamp(p[0], -1.0f, 1.0f);
      const float y = std::clamp(p[1], -1.0f, 1.0f);
      const float r = std::fabs(x) + std::fabs(y);
      const bool moving = r > kNoDirection;
      w[y < 0 ? 0 : 3] = moving ? std::fabs(y) / r : 1.0f;
      w[x < 0 ? 1 : 2] = moving ? std::fabs(x) / r : 0.0f;
      break;
    }
    case 14: {
      const float x = p[0];
      const float y = p[1];
      int32_t column = 0;
      float fx = 2 * (x + 1);
      if (x > 0.5f) {
        column = 3;
        fx = 2 * (x - 0.5f);
      } else if (x >= 0) {
        column = 2;
        fx = 2 * x;
      } else if (x >= -0.5f) {
        column = 1;
        fx = 2 * (x + 0.5f);
      }
      Bilinear(w, 5, column, y >= 0 ? 1 : 0, fx, y >= 0 ? y : y + 1);
      break;
    }
    case 15: {
      const float k = 4 * std::fabs(p[0]);
      const int32_t column = !(k < 4) ? 3 : static_cast<int32_t>(k);  // no number counts as past the end
      const float y = p[1];
      Bilinear(w, 5, column, y > 0 ? 1 : 0, k - static_cast<float>(column), y > 0 ? y : 1 + y);
      break;
    }
    case 16: {
      const float x = std::clamp(p[0], -1.0f, 1.0f);
      const float y = std::clamp(p[1], 0.0f, 1.0f);
      const float z = std::clamp(p[2], 0.0f, 1.0f);
      const float column[3] = {x >= 0 ? x : 0, x >= 0 ? 1 - x : 1 + x, x >= 0 ? 0 : -x};
      const float row[2] = {1 - y, y};
      const float layer[2] = {1 - z, z};
      for (int32_t l = 0; l < 2; ++l)
        for (int32_t r = 0; r < 2; ++r)
          for (int32_t c = 0; c < 3; ++c) w[6 * l + 3 * r + c] = column[c] * row[r] * layer[l];
      break;
    }
    case 17:
      Rows(w, p[0], p[1], 5, 2, 4, 8);
      break;
    case 18:
      Rows(w, p[0], p[1], 9, 4, 8, 14);
      break;
    case 19:
      Ring(w, p[0], 4, false);
      break;
    case 20:
      Ring(w, p[0], 4, true);
      break;
    case 21:
      Ring(w, p[0], 8, false);
      break;
    default:  // 22
      Ring(w, p[0], 8, true);
      break;
  }
}

}  // namespace zyn
