#pragma once
// An extrapolated dataset as a class holds it: the game's dataset with its own
// dead-reckoning model (what every receiver can extrapolate from the samples sent so far),
// the one-byte extrapolation state sent with every sample, and, while the tolerance
// depends on distance, one more model per receiving station (shared while they are equal). Each dataset type has its
// send policy, tolerance and model parameters, shared by all its objects.
//
//   EDataSetTemplate<zyn::NetExtrapolatedPos>::Tolerance().SetConstant(2.0f);
//   object.m_dsPos.m_x = 3.0f;
//   object.UpdateDataSet(&object.m_dsPos, time);    // the Legacy protocol's update pass
//   duplica.RefreshDataSets(&duplica.m_dsPos, time); // the fields take the model's values

#include <cstdint>

#include "game/net/extrapolation/ExtrapolationTolerance.h"
#include "game/net/extrapolation/PHBDRModel.h"
#include "game/net/extrapolation/StationModelTable.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/time/Time.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/Selection.h"

namespace Corvane {

template <class D>
class EDataSetTemplate : public D {
 public:
  using Model = typename D::Buffer;
  static constexpr uint32_t kChannels = D::kChannels;

  // Constant-initialised: every update pass reads them, with no guard to test.
  static ExtrapolationSendPolicy& Policy() { return policy_; }
  static ExtrapolationTolerance& Tolerance() { return tolerance_; }
  static PHBDRParams& Parameters() { return parameters_; }

  /// The kit's error of an update kind game code may not set.
  static constexpr uint32_t kErrorInvalidKind = 0xE0000012u;

  uint8_t GetExtrapolationState() const { return state_; }
  /// The game asks for forced samples: 1 (reset) or 3 three updates, 2 a stop, 129 or 131
  /// one three-time update. Any other kind is refused with the kit's error and the byte
  /// stays as it is.
  bool SetExtrapolationState(uint8_t state) {
    if (!PHBDRModel::IsSettableKind(state)) {
      SignalErrorCode(kErrorInvalidKind);
      return false;
    }
    state_ = state;
    return true;
  }
  /// The update protocol's own steps of the byte (after each write, and at a whole write).
  void ApplyExtrapolationState(uint8_t state) { state_ = state; }
  Model& GetModel() { return model_; }
  const Model& GetModel() const { return model_; }

  /// The models of the receiving stations (shared while they are equal).
  StationModelTable<Model>& StationModels() { return stationModels_; }
  const Model* FindStationModel(DOHandle station) const { return stationModels_.Find(station); }
  /// The stations judged against a model of what they were sent.
  uint32_t GetStationModelCount() const { return stationModels_.Count(); }

  /// The fields take the own model's values at `time`; before any sample the model has
  /// nothing to say and they stay as they are.
  bool Refresh(Time time) {
    if (!model_.HasSample()) return true;
    float values[kChannels];
    model_.ValuesOf(time, values, Parameters(), kChannels);
    D::SetChannels(values);
    return true;
  }

  /// Before an operation: the models of stations that left the duplication set go, all of
  /// them when the object leaves the store or changes master (a new master judges afresh,
  /// a duplica sends nothing).
  void Housekeep(DuplicatedObject& object, DOOperation& operation) {
    if (stationModels_.IsEmpty()) return;
    const uint16_t id = operation.GetID();
    if (id == kOpRemoveFromStore || id == kOpChangeMasterStation) {
      stationModels_.Clear();
      return;
    }
    Selection& set = object.GetDuplicationSet();
    stationModels_.KeepOnly([&](DOHandle station) { return set.Contains(station); });
  }

 private:
  static inline constinit ExtrapolationSendPolicy policy_{};
  static inline constinit ExtrapolationTolerance tolerance_{};
  static inline constinit PHBDRParams parameters_{};

  // A new dataset's first sample resets its receivers' models. Every update pass reads the
  // byte with the fields: first, it fills the game dataset's tail beside them.
  uint8_t state_ = UpdateKind::kReset;
  Model model_;
  StationModelTable<Model> stationModels_;
};

}  // namespace Corvane
