#pragma once
// The update protocol of the extrapolated datasets. A sample on the wire is the session time
// (8 bytes), the extrapolation state byte and the fields. An update pass decides by itself
// whom to send to: a change beyond the tolerance once the shortest interval has passed, a
// keep-alive after the longest one (not after three forced ones in a row), and every pass
// while the state byte asks for forced samples; while the tolerance depends on distance,
// each receiving station is judged against a model of what it was sent (stations sent the
// same share one, judged once). Forced passes go reliably.
//
//   descriptor.SetUpdateProtocol(new LegacyUpdateProtocol<EDataSetTemplate<zyn::NetExtrapolatedPos>>());
//
// X is an EDataSetTemplate<D>.

#include <cstdint>
#include <limits>
#include <typeinfo>
#include <vector>

#include "game/net/extrapolation/ExtrapolationTolerance.h"
#include "game/net/extrapolation/PHBDRModel.h"
#include "game/net/extrapolation/StationModelTable.h"
#include "game/net/wire/FieldWire.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/Time.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/Selection.h"
#include "net/objects/UpdateProtocol.h"
#include "net/objects/builtin/SessionTimeHooks.h"
#include "net/objects/builtin/Station.h"

namespace Corvane {

namespace LegacySample {
/// The time and the state byte before the fields.
inline constexpr uint32_t kHeaderBytes = 8 + 1;
/// The state byte's bit that asks for one update of three passes, at t, t+1 and t+2.
inline constexpr uint8_t kThreeTimeBit = 0x80;
inline constexpr uint32_t kThreeTimePasses = 3;
/// The byte an update pass's message carries after the sample (left unread).
inline constexpr uint8_t kTrailer = 0;
/// Logs a sample that a message ends before; answers false.
bool RefuseCut(const char16_t* typeName);
}  // namespace LegacySample

template <class X>
class LegacyUpdateProtocol final : public UpdateProtocol {
 public:
  LegacyUpdateProtocol() = default;
  ~LegacyUpdateProtocol() override {
    if (buffer_ != nullptr) buffer_->Release();
  }
  LegacyUpdateProtocol(const LegacyUpdateProtocol&) = delete;
  LegacyUpdateProtocol& operator=(const LegacyUpdateProtocol&) = delete;

  bool SendsItself() override { return true; }

  /// The update pass (three of them when the state byte's top bit is set, the fields taking
  /// the own model's values at each pass's time). Answers the stations sent to.
  uint32_t SendUpdate(DuplicatedObject& object, DataSet& dataset, uint8_t index, Time time) override {
    X& typed = static_cast<X&>(dataset);
    // Single-threaded the hold does nothing: without it a quiet pass keeps no frame at all.
    if (IsThreadedMode()) return UpdateHeld(object, typed, index, time);
    return UpdateLocked(object, typed, index, time);
  }

  /// A whole object (a new duplica, a migration) carries the state 1: the receiver's model
  /// starts from a forced sample, and the master's next three passes are forced.
  bool WriteDataSet(DuplicatedObject&, DataSet& dataset, uint8_t, Time time, ByteStream& stream, bool full) override {
    X& typed = static_cast<X&>(dataset);
    if (full) typed.ApplyExtrapolationState(kStateForceThree);
    return WriteSample(typed, time, stream);
  }

  /// The sample goes to the own model; the fields stay until the dataset is refreshed. A
  /// sample the message ends before is ignored, the model keeping its history.
  bool ReadDataSet(DuplicatedObject&, DataSet& dataset, uint8_t, ByteStream& stream, bool) override {
    X& typed = static_cast<X&>(dataset);
    if (FieldWire::BytesLeft(stream) < LegacySample::kHeaderBytes + X::kWireBytes)
      return LegacySample::RefuseCut(X::kTypeName);
    Time time;
    uint8_t state = 0;
    float values[X::kChannels];
    stream.ExtractTime(time);
    FieldWire::Read(stream, state);
    X::ReadChannels(stream, values);
    typed.GetModel().AddSample(time, values, true, state, GetDataSetUpdateTime(), X::Parameters());
    return true;
  }

 private:
  [[gnu::noinline]] uint32_t UpdateHeld(DuplicatedObject& object, X& typed, uint8_t index, Time time) {
    MainLockHold hold;
    return UpdateLocked(object, typed, index, time);
  }
  [[gnu::always_inline]] uint32_t UpdateLocked(DuplicatedObject& object, X& typed, uint8_t index, Time time) {
    if ((typed.GetExtrapolationState() & LegacySample::kThreeTimeBit) == 0) return Pass(object, typed, index, time);
    return ThreeTimePasses(object, typed, index, time);
  }
  /// A three-time update, kept out of the ordinary pass: it comes seldom.
  [[gnu::noinline]] uint32_t ThreeTimePasses(DuplicatedObject& object, X& typed, uint8_t index, Time time) {
    uint32_t sent = 0;
    for (uint32_t pass = 0; pass < LegacySample::kThreeTimePasses; ++pass) {
      const Time at = Time::AddOffset(time, static_cast<int32_t>(pass));
      // Before the first sample there is nothing a receiver could extrapolate.
      typed.Refresh(at);
      sent += Pass(object, typed, index, at);
    }
    return sent;
  }

  static constexpr uint8_t kStateForceThree = 1;

  static bool WriteSample(X& dataset, Time time, ByteStream& stream) {
    return stream.AppendTime(time) && FieldWire::Write(stream, dataset.GetExtrapolationState()) &&
           dataset.Write(stream, false);
  }
  static bool MinimalIntervalPassed(const PHBDRModel& model, Time time) {
    const int64_t shortest = X::Policy().shortestMs;
    return shortest <= 0 || !model.HasSample() || Time::Subtract(time, model.GetLastSampleTime()) >= shortest;
  }
  /// The forced-history bits first: a receiver that had three keep-alives in a row (the
  /// usual case of a field that stopped) is answered without reading the clock.
  static bool KeepAliveDue(const PHBDRModel& model, Time time) {
    const int64_t longest = X::Policy().longestMs;
    return longest > 0 && !model.SentBitsAll(PHBDRModel::kLastThreeSent) &&
           Time::Subtract(time, model.GetLastSampleTime()) > longest;
  }
  /// What judging a station reads of its model, the tolerance aside: whether the shortest
  /// interval has passed, whether the model has a sample, the fields' squared error against
  /// it (when both), and whether a keep-alive is due.
  struct ModelJudgement {
    bool intervalPassed = false;
    bool hasSample = false;
    bool keepAliveDue = false;
    float error = 0.0f;
  };
  static ModelJudgement JudgeModel(PHBDRModel& model, const float* fields, Time time) {
    ModelJudgement judgement;
    judgement.intervalPassed = MinimalIntervalPassed(model, time);
    judgement.hasSample = model.HasSample();
    if (judgement.intervalPassed && judgement.hasSample)
      judgement.error = model.SquaredDistanceOf(fields, time, X::Parameters(), X::kChannels);
    judgement.keepAliveDue = KeepAliveDue(model, time);
    return judgement;
  }

  /// What one pass carries from station to station.
  struct PassState {
    Time time;
    const float* fields;
    DOHandle object;
    uint8_t state;
    bool force;
    /// The kit clock, read by the first station whose observer's priority needs it (0
    /// until then).
    uint64_t kitTime = 0;
    /// The last distance the tolerance was evaluated at, and its value: stations at one
    /// distance (all those whose observers do not resolve, for one) share the evaluation.
    float toleranceDistance = std::numeric_limits<float>::quiet_NaN();
    float tolerance = 0.0f;
    /// The shared station model's judgement, made by the first station judged against it.
    bool sharedJudged = false;
    ModelJudgement shared{};

    float ToleranceAt(float distance) {
      if (!(distance == toleranceDistance)) {
        toleranceDistance = distance;
        tolerance = X::Tolerance().Evaluate(distance);
      }
      return tolerance;
    }
    const ModelJudgement& JudgementOf(PHBDRModel& model, bool sharedModel, ModelJudgement& own) {
      if (!sharedModel) return own = JudgeModel(model, fields, time);
      if (!sharedJudged) {
        shared = JudgeModel(model, fields, time);
        sharedJudged = true;
      }
      return shared;
    }
  };

  /// Whether the fields drifted past the constant tolerance from what the model's receivers
  /// extrapolate; `distance` gives the squared error once the shortest interval has passed.
  template <typename SquaredDistance>
  static bool BeyondTolerance(PHBDRModel& model, const float* fields, Time time, SquaredDistance distance) {
    if (!MinimalIntervalPassed(model, time)) return false;
    // Before its first sample a receiver has nothing to extrapolate: always beyond.
    if (!model.HasSample()) return true;
    return distance(model, fields, time) > X::Tolerance().Evaluate(ExtrapolationTolerance::kNoDistance);
  }

  /// The station's observer's distance to the object; -1 (the default distance) when the
  /// member is no station or nothing resolves. Station is final: comparing the member's
  /// type answers what a dynamic cast would, at the cost of one load. A station without an
  /// observer resolves nothing: no look-up is made for it.
  static float ObserverDistance(DuplicatedObject& member, PassState& pass) {
    if (typeid(member) != typeid(Station)) return ExtrapolationTolerance::kNoDistance;
    auto& station = static_cast<Station&>(member);
    if (station.m_dsInfo.m_hObserver.IsEmpty()) return ExtrapolationTolerance::kNoDistance;
    return station.GetObserverPriority(pass.object, pass.kitTime);
  }

  /// Whether the station receives this pass's sample; a keep-alive forces the pass. The
  /// station's observer priority costs a look-up: it is asked only for a model whose error
  /// counts (the shortest interval passed since its last sample).
  static bool Judge(DuplicatedObject& station, PHBDRModel* model, bool sharedModel, PassState& pass) {
    if (pass.state != 0 || model == nullptr) return true;
    ModelJudgement own;
    const ModelJudgement& judgement = pass.JudgementOf(*model, sharedModel, own);
    if (judgement.intervalPassed) {
      // Before its first sample a receiver has nothing to extrapolate: always beyond.
      if (!judgement.hasSample) return true;
      if (judgement.error > pass.ToleranceAt(ObserverDistance(station, pass))) return true;
    }
    if (!judgement.keepAliveDue) return false;
    pass.force = true;
    return true;
  }

  /// The global decision; most passes end here, before anything is set up for stations.
  /// Inline in the update itself, so that such a pass costs no further call; the fields it
  /// judges stay its own (the rest of the pass reads them again), so it needs no frame.
  [[gnu::always_inline]] uint32_t Pass(DuplicatedObject& object, X& dataset, uint8_t index, Time time) {
    if (dataset.GetExtrapolationState() != 0) return SendPass(object, dataset, index, time, true);
    if (X::Tolerance().DependsOnDistance()) return SendPass(object, dataset, index, time, false);
    // Reading a segment that ran out rewrites it, which costs a call: such a pass decides out
    // of line, and the usual one calls nothing and keeps no frame.
    if (!dataset.GetModel().SegmentsOpenAt(time, X::kChannels)) return DecideRewriting(object, dataset, index, time);
    return Decide(object, dataset, index, time, [](const PHBDRModel& model, const float* fields, Time at) {
      return model.OpenSquaredDistanceOf(fields, at, X::kChannels);
    });
  }
  /// The global decision against the own model, its squared error given by `distance`.
  template <typename SquaredDistance>
  [[gnu::always_inline]] uint32_t Decide(DuplicatedObject& object, X& dataset, uint8_t index, Time time,
                                         SquaredDistance distance) {
    float fields[X::kChannels];
    dataset.GetChannels(fields);
    PHBDRModel& own = dataset.GetModel();
    if (BeyondTolerance(own, fields, time, distance)) return SendPass(object, dataset, index, time, false);
    if (!KeepAliveDue(own, time)) return 0;
    return SendPass(object, dataset, index, time, true);
  }
  [[gnu::noinline]] uint32_t DecideRewriting(DuplicatedObject& object, X& dataset, uint8_t index, Time time) {
    return Decide(object, dataset, index, time, [](PHBDRModel& model, const float* fields, Time at) {
      return model.SquaredDistanceOf(fields, at, X::Parameters(), X::kChannels);
    });
  }

  /// The rest of a pass: the stations judged, the sample sent, the own model and the state
  /// byte stepped.
  [[gnu::noinline]] uint32_t SendPass(DuplicatedObject& object, X& dataset, uint8_t index, Time time, bool force) {
    float fields[X::kChannels];
    dataset.GetChannels(fields);
    const uint8_t state = dataset.GetExtrapolationState();
    const bool perStation = X::Tolerance().DependsOnDistance();
    PHBDRModel& own = dataset.GetModel();
    PassState pass{time, fields, object.PeekHandle(), state, force};
    Selection& set = object.GetDuplicationSet();
    StationModelTable<typename X::Model>& models = dataset.StationModels();
    chosen_.clear();
    outcomes_.clear();
    uint32_t slot = 0;
    for (DuplicatedObject* member : set) {
      typename X::Model* model = perStation ? &models.Judged(member->PeekHandle(), slot++) : nullptr;
      const bool chosen = Judge(*member, model, model != nullptr && models.IsShared(*model), pass);
      if (chosen) chosen_.push_back(member);
      // The station's model takes the sample, with the forced bit as the pass stands now.
      if (perStation)
        outcomes_.push_back(!chosen       ? StationOutcome::kUntouched
                            : pass.force ? StationOutcome::kSentForced
                                         : StationOutcome::kSent);
    }
    if (perStation)
      models.Settle(outcomes_, [&](PHBDRModel& model, bool forced) {
        model.AddSample(time, fields, false, state, time, X::Parameters());
        model.MarkSent(forced);
      });
    const uint32_t sent = static_cast<uint32_t>(chosen_.size());
    if (sent != 0) Send(object, dataset, index, time, pass.force);
    own.AddSample(time, fields, false, state, time, X::Parameters());
    own.MarkSent(pass.force);
    dataset.ApplyExtrapolationState(PHBDRModel::StepState(state));
    return sent;
  }

  void Send(DuplicatedObject& object, X& dataset, uint8_t index, Time time, bool reliable) {
    if (buffer_ == nullptr) buffer_ = new Buffer(kBufferCapacity);
    buffer_->Clear();
    {
      ByteStream stream(buffer_);
      WriteSample(dataset, time, stream);
      FieldWire::Write(stream, LegacySample::kTrailer);
    }
    const uint32_t flags = reliable ? DOOutbox::kSendReliable : 0;
    Selection& set = object.GetDuplicationSet();
    if (chosen_.size() == set.Size()) {
      GetDOOutbox().SendUpdate(object.PeekHandle(), index, *buffer_, set, flags);
      return;
    }
    Selection some(set.GetReferenceKind());
    for (DuplicatedObject* station : chosen_) some.Add(*station);
    GetDOOutbox().SendUpdate(object.PeekHandle(), index, *buffer_, some, flags);
  }

  static constexpr uint32_t kBufferCapacity = 64;

  // Kept from one pass to the next (under the store lock).
  Buffer* buffer_ = nullptr;
  std::vector<DuplicatedObject*> chosen_;
  std::vector<StationOutcome> outcomes_;
};

}  // namespace Corvane
