#pragma once
// The generated dataset of a replicated NPC with its update hook: an update that arrived on a
// duplica tells the NetAI which of its datasets (index 9 to 17) to apply to the NPC.
//
//   class NetAI_Bools : public NetAIDataSet<Corvane::_DS_NetAI_Bools, 9> {};

#include <cstdint>

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

/// Hands an operation on dataset `index` to its NetAI when it is an update on a duplica.
void NotifyNetAIDataSet(Corvane::DOOperation& operation, uint8_t index);

template <class Generated, uint8_t kIndex>
class NetAIDataSet : public Generated {
 public:
  static constexpr uint8_t kDataSetIndex = kIndex;
  void AfterOperation(Corvane::DOOperation& operation) override { NotifyNetAIDataSet(operation, kIndex); }
};

}  // namespace zyn
