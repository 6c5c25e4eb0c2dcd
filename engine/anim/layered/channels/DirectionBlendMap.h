#pragma once
// The direction-blend map of an object's animation set: its regression models, found by the
// animation they blend (their request row) or by their kind, each giving the blend values of
// a direction. Only the models the set stores precomputed are in it: one fitted at load needs
// an instance's player to sample, and its slot stays empty here. A map is built the first time
// its object is asked for and rebuilt when the object's set changes; a descriptor that leaves
// the object's data or names an unsound shape gets no model.
//
//   if (const zyn::DirectionBlendMap* map = zyn::DirectionBlendMap::OfObject(item.objectData->objectId))
//     if (const zyn::PoseRegressionModel* entry = map->FindByAnim(animation)) entry ...

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/layered/channels/PoseRegression.h"

namespace zyn {

struct AnimSetData;

class DirectionBlendMap {
 public:
  /// The map of a resident object's accepted animation set; null when it has none. Main thread.
  static const DirectionBlendMap* OfObject(uint32_t objectId);
  /// The map of a set whose words lie inside `data`.
  static std::unique_ptr<DirectionBlendMap> Build(const AnimSetData& set, const AnimDataExtent& data);

  /// The first model whose request row (low 16 bits) is the animation, or of the kind; null
  /// when none is.
  const PoseRegressionModel* FindByAnim(int32_t animation) const;
  const PoseRegressionModel* FindByKind(uint8_t kind) const;
  /// The blend values (x, y) of a direction.
  static void Evaluate(const PoseRegressionModel& entry, const Vector3& direction, float values[2]);

  uint32_t ModelCount() const;

 private:
  std::vector<std::unique_ptr<PoseRegressionModel>> models_;
};

}  // namespace zyn
