/*
 * Keeps the table of blend types and computes the weights of the engine's own. The first
 * GetBlendType builds the table in layers: empty rows, then the engine's, then the recorded
 * extensions, so a later layer replaces an earlier one. RegisterBlendTypes works before or after
 * that build, because it records the rows and also writes them into a built table.
 */
#include "engine/anim/nodes/values/AnimBlendTypes.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// The engine's rows: {id, parameters, poses, computed by the node}.
constexpr BlendTypeInfo kEngineRows[] = {
    {0, 1, 2, nullptr}, {1, 2, 3, nullptr}, {2, 2, 4, nullptr}, {3, 1, 3, nullptr}, {4, 2, 6, nullptr},
    {5, 2, 9, nullptr}, {6, 1, 4, nullptr}, {7, 2, 5, nullptr}, {8, 2, 6, nullptr},
};
constexpr int32_t kEngineTypes = 9;
constexpr float kThird = 0.33333334f;
constexpr float kThirdScale = 1.5f;

struct BlendTypeTable {
  BlendTypeInfo rows[kBlendTypeCount];
  BlendTypeInfo extensions[kBlendTypeCount];  // the recorded extension list
  int32_t extensionCount = 0;
  bool built = false;
};

BlendTypeTable& BlendTable() {
  static BlendTypeTable table;
  return table;
}

void BuildBlendTable(BlendTypeTable& table) {
  for (int32_t i = 0; i < kBlendTypeCount; ++i) table.rows[i] = {i, 0, 0, nullptr};
  for (const BlendTypeInfo& row : kEngineRows) table.rows[row.typeId] = row;
  for (int32_t i = 0; i < table.extensionCount; ++i) table.rows[table.extensions[i].typeId] = table.extensions[i];
  table.built = true;
}

// Bilinear weights in cell (c, r) of a grid `stride` poses wide.
void Bilinear(float* w, int32_t stride, int32_t c, int32_t r, float fx, float fy) {
  // With fx 0.25 and fy 0.5 the four weights are 0.375, 0.125, 0.375 and 0.125, which sum to 1.
  w[stride * r + c] = (1 - fx) * (1 - fy);
  w[stride * r + c + 1] = fx * (1 - fy);
  w[stride * (r + 1) + c] = (1 - fx) * fy;
  w[stride * (r + 1) + c + 1] = fx * fy;
}

}  // namespace

void RegisterBlendTypes(const BlendTypeInfo* rows) {
  BlendTypeTable& table = BlendTable();
  // Only the recorded list starts over; rows an earlier call wrote into a built table stay there.
  table.extensionCount = 0;
  for (const BlendTypeInfo* row = rows; row != nullptr && IsBlendTypeId(row->typeId); ++row) {
    if (table.extensionCount == kBlendTypeCount) break;  // a longer list repeats ids
    table.extensions[table.extensionCount++] = *row;
    if (table.built) table.rows[row->typeId] = *row;
  }
}

const BlendTypeInfo& GetBlendType(int32_t type) {
  BlendTypeTable& table = BlendTable();
  if (!table.built) BuildBlendTable(table);
  static constexpr BlendTypeInfo kNoRow = {-1, 0, 0, nullptr};
  return IsBlendTypeId(type) ? table.rows[type] : kNoRow;
}

void ComputeEngineBlendWeights(int32_t type, float p0, float p1, float* w) {
  if (type < 0 || type >= kEngineTypes) return;
  // The count comes from the engine's rows, not the table, so an extension under the same id does
  // not change what is written.
  std::fill(w, w + kEngineRows[type].poseCount, 0.0f);
  switch (type) {
    case 0: {
      const float x = std::max(p0, 0.0f);
      w[0] = x;
      w[1] = 1 - x;
      break;
    }
    case 1: {
      const float x = std::max(p0, 0.0f);
      const float y = std::max(p1, 0.0f);
      w[0] = (1 - x) * (1 - y);
      w[1] = x * (1 - y);
      w[2] = y;
      break;
    }
    case 2:
      Bilinear(w, 2, 0, 0, std::max(p0, 0.0f), std::max(p1, 0.0f));
      break;
    case 3:
      if (p0 < 0) {
        w[0] = -p0;
        w[1] = 1 + p0;
      } else {
        w[1] = 1 - p0;
        w[2] = p0;
      }
      break;
    case 4: {
      const float y = std::max(p1, 0.0f);
      // The sign of p0 picks the cell: -0.25 becomes 0.75 of the way across the left one, from
      // column 0 to the middle column.
      if (p0 >= 0) {
        Bilinear(w, 3, 1, 0, p0, y);
      } else {
        Bilinear(w, 3, 0, 0, p0 + 1, y);
      }
      break;
    }
    case 5: {
      // p0 0.5 and p1 -0.25 pick column 1, row 0 with fy 0.75: poses 1 and 2 get 0.125 each, poses
      // 4 and 5 get 0.375 each.
      const int32_t column = p0 >= 0 ? 1 : 0;
      const float fx = p0 >= 0 ? p0 : p0 + 1;
      const int32_t row = p1 > 0 ? 1 : 0;
      const float fy = p1 > 0 ? p1 : p1 + 1;
      Bilinear(w, 3, column, row, fx, fy);
      break;
    }
    case 6:
      // The poses sit at -1, -1/3, 1/3 and 1; the scale of 1.5 stretches each gap of 2/3 to the
      // range 0 to 1. At p0 0, t is 0.5 and poses 1 and 2 share equally.
      if (p0 < -kThird) {
        const float t = (-p0 - kThird) * kThirdScale;
        w[0] = t;
        w[1] = 1 - t;
      } else if (p0 <= kThird) {
        const float t = (p0 + kThird) * kThirdScale;
        w[1] = 1 - t;
        w[2] = t;
      } else {
        const float t = (p0 - kThird) * kThirdScale;
        w[2] = 1 - t;
        w[3] = t;
      }
      break;
    case 7: {
      float x = p0;
      float y = p1;
      float s = std::fabs(x) + std::fabs(y);
      // Points outside the diamond are pulled back to its edge so the weights still sum to 1: (1,
      // 1) becomes (0.5, 0.5), leaving nothing for pose 0.
      if (s > 1) {
        x /= s;
        y /= s;
        s = 1;
      }
      w[0] = 1 - s;
      w[1] = std::max(-x, 0.0f);
      w[2] = std::max(x, 0.0f);
      w[3] = std::max(-y, 0.0f);
      w[4] = std::max(y, 0.0f);
      break;
    }
    default: {  // 8
      const float a = std::fabs(p0);
      const float b = std::fabs(p1);
      // p0 0.3 and p1 -0.1 give pose 0 a weight of 0.75 and pose 4 a weight of 0.25. With both at
      // zero the test avoids dividing by zero and pose 0 gets everything.
      const float wa = a + b > 0 ? a / (a + b) : 1.0f;
      const float wb = a + b > 0 ? b / (a + b) : 0.0f;
      const bool right = p0 >= 0;
      const bool up = p1 >= 0;
      const int32_t first = right ? 0 : 1;
      const int32_t second = up ? (right ? 5 : 3) : (right ? 4 : 2);
      w[first] = wa;
      w[second] = wb;
      break;
    }
  }
}

}  // namespace zyn
