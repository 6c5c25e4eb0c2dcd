/*
 * Parses the object source lines that describe bounding volumes. ReadBoundsObjectLine picks a
 * branch by keyword, and the helpers gather the numbers in a temporary vector, check them and only
 * then write to the ObjectContents. A rejected line therefore leaves the object as it was.
 */
#include "tools/packer/objects/physics/BoundsObjectSources.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/packer/script/SourceLines.h"

namespace packer {
namespace {

constexpr long long kMostBoundedBones = 250;  // the most bones a skeleton has

// Exactly `count` finite numbers.
bool ReadBoundsNumbers(std::istringstream& in, size_t count, std::vector<float>* numbers) {
  // Reads to the end of the line, so a surplus number fails the size test just as a missing one
  // does. The vector must come in empty, because its whole size is compared.
  std::string token;
  while (in >> token) {
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    // The whole token must be consumed, so 1.5x fails, and the finite test turns away nan, inf and
    // values too large for a float.
    if (end == token.c_str() || *end != '\0' || !std::isfinite(value)) return false;
    numbers->push_back(value);
  }
  return numbers->size() == count;
}

// Equal bounds pass, so a flat box is accepted.
bool Ordered(const float* low, const float* high) { return low[0] <= high[0] && low[1] <= high[1] && low[2] <= high[2]; }

// "... X0 Y0 Z0 X1 Y1 Z1" into a minimum-then-maximum box.
bool BoxLine(std::istringstream& in, std::array<float, 6>* box, const std::string& form, std::string* problem) {
  std::vector<float> numbers;
  if (!ReadBoundsNumbers(in, 6, &numbers)) return Fail(problem, "expected " + form);
  if (!Ordered(&numbers[0], &numbers[3])) return Fail(problem, "a box's minimum lies above its maximum");
  std::copy(numbers.begin(), numbers.end(), box->begin());
  return true;
}

bool BoneBoundsLine(std::istringstream& in, ObjectContents* object, std::string* problem) {
  const std::string form = "bone-bounds BONE CX CY CZ R X0 Y0 Z0 X1 Y1 Z1 SIZE";
  long long bone = 0;
  std::vector<float> numbers;
  if (!ReadNumber(in, 0, kMostBoundedBones - 1, &bone) || !ReadBoundsNumbers(in, 11, &numbers))
    return Fail(problem, "expected " + form);
  // After BONE the numbers sit at 0-2 centre, 3 radius, 4-6 minimum, 7-9 maximum and 10 size.
  if (numbers[3] < 0.0f || numbers[10] < 0.0f) return Fail(problem, "a bone's radius and size are not negative");
  if (!Ordered(&numbers[4], &numbers[7])) return Fail(problem, "a box's minimum lies above its maximum");
  zyn::BoneBounds bounds = {};
  std::copy(numbers.begin(), numbers.begin() + 3, bounds.sphereCentre);
  bounds.sphereRadius = numbers[3];
  std::copy(numbers.begin() + 4, numbers.begin() + 7, bounds.boxMinimum);
  std::copy(numbers.begin() + 7, numbers.begin() + 10, bounds.boxMaximum);
  bounds.size = numbers[10];
  std::vector<zyn::BoneBounds>& bones = object->skinnedBoneBounds;
  // Gaps are filled with zeroed bounds: bone 5 put into an empty list makes six entries, 0 to 4
  // zero. Naming a bone again replaces its entry.
  if (bones.size() <= static_cast<size_t>(bone)) bones.resize(static_cast<size_t>(bone) + 1, zyn::BoneBounds{});
  bones[static_cast<size_t>(bone)] = bounds;
  return true;
}

}  // namespace

bool ReadBoundsObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                          std::string* problem) {
  *handled = true;
  if (keyword == "skeleton-bounds") {
    std::string rest;
    if (in >> rest) return Fail(problem, "expected skeleton-bounds alone");
    object->transformFlags |= zyn::kObjectSkeletonBounds;
    return true;
  }
  if (keyword == "box-margin") {
    std::vector<float> numbers;
    if (!ReadBoundsNumbers(in, 1, &numbers) || numbers[0] < 0.0f) return Fail(problem, "expected box-margin M (not negative)");
    object->boxMargin = numbers[0];
    return true;
  }
  if (keyword == "transform-box") return BoxLine(in, &object->transformBox, "transform-box X0 Y0 Z0 X1 Y1 Z1", problem);
  if (keyword == "model-bounds") return BoxLine(in, &object->skinnedModelBounds, "model-bounds X0 Y0 Z0 X1 Y1 Z1", problem);
  if (keyword == "bone-bounds") return BoneBoundsLine(in, object, problem);
  *handled = false;
  // With handled cleared, false means a keyword of some other kind, and problem is left untouched.
  return false;
}

}  // namespace packer
