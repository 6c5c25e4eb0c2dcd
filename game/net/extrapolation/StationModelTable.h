#pragma once
// The models an extrapolated dataset keeps per receiving station while its tolerance depends
// on distance. Stations that have been sent the same samples with the same forced bits have
// equal models, and usually every station is (all of them are judged at one distance until
// their observers resolve): so they share one model, judged once per pass, until a pass
// treats them differently. Then each station takes a copy of the shared model and goes on
// with a model of its own.
//
//   Model& model = table.Judged(station, slot);     // in the walk of the duplication set
//   outcomes.push_back(StationOutcome::kSent);      // what the pass decided for it
//   table.Settle(outcomes, [&](Model& m, bool forced) { m.AddSample(...); m.MarkSent(forced); });

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/kit/objects/DOHandle.h"

namespace Corvane {

/// What an update pass did for a station.
enum class StationOutcome : uint8_t { kUntouched, kSent, kSentForced };

template <class Model>
class StationModelTable {
 public:
  /// The model the station is judged against, made on first use. `slot` is the station's
  /// place in the walk of the duplication set, which mostly finds it at once.
  Model& Judged(DOHandle station, uint32_t slot) {
    const uint32_t index = IndexOf(station, slot);
    walked_.push_back(index);
    return shared_ ? sharedModel_ : own_[index];
  }
  /// Whether `model` is the one every station shares (equal judgements for all of them).
  bool IsShared(const Model& model) const { return shared_ && &model == &sharedModel_; }
  /// Ends a pass: `outcomes` holds, in walk order, what the pass did for each station
  /// `Judged` gave a model; `apply(model, forced)` adds the pass's sample to a model.
  template <typename Apply>
  void Settle(const std::vector<StationOutcome>& outcomes, Apply apply) {
    if (shared_ && !TreatsAllAlike(outcomes)) Split();
    if (shared_) {
      if (!outcomes.empty() && outcomes.front() != StationOutcome::kUntouched) {
        apply(sharedModel_, outcomes.front() == StationOutcome::kSentForced);
        sharedUntouched_ = false;
      }
    } else {
      for (size_t walk = 0; walk < outcomes.size() && walk < walked_.size(); ++walk)
        if (outcomes[walk] != StationOutcome::kUntouched)
          apply(own_[walked_[walk]], outcomes[walk] == StationOutcome::kSentForced);
    }
    walked_.clear();
  }

  const Model* Find(DOHandle station) const {
    for (size_t i = 0; i < stations_.size(); ++i)
      if (stations_[i] == station) return shared_ ? &sharedModel_ : &own_[i];
    return nullptr;
  }
  uint32_t Count() const { return static_cast<uint32_t>(stations_.size()); }
  bool IsEmpty() const { return stations_.empty(); }
  void Clear() {
    stations_.clear();
    own_.clear();
    walked_.clear();
    shared_ = true;
    sharedUntouched_ = true;
    sharedModel_ = Model();
  }
  /// Drops the models of the stations `keep` refuses, the others keeping their order.
  template <typename Keep>
  void KeepOnly(Keep keep) {
    size_t kept = 0;
    for (size_t i = 0; i < stations_.size(); ++i) {
      if (!keep(stations_[i])) continue;
      stations_[kept] = stations_[i];
      if (!shared_) own_[kept] = own_[i];
      ++kept;
    }
    if (kept == 0) {
      Clear();
      return;
    }
    stations_.resize(kept);
    if (!shared_) own_.resize(kept);
  }

 private:
  uint32_t IndexOf(DOHandle station, uint32_t slot) {
    if (slot < stations_.size() && stations_[slot] == station) return slot;
    for (size_t i = 0; i < stations_.size(); ++i)
      if (stations_[i] == station) return static_cast<uint32_t>(i);
    // A new station's model has nothing yet: it equals the shared one only while that one
    // has been given nothing either.
    if (shared_ && !sharedUntouched_) Split();
    stations_.push_back(station);
    if (!shared_) own_.emplace_back();
    return static_cast<uint32_t>(stations_.size() - 1);
  }
  /// Every station of the table was walked, and each had the same outcome.
  bool TreatsAllAlike(const std::vector<StationOutcome>& outcomes) const {
    if (outcomes.empty()) return true;
    for (StationOutcome outcome : outcomes)
      if (outcome != outcomes.front()) return false;
    return outcomes.front() == StationOutcome::kUntouched || outcomes.size() == stations_.size();
  }
  /// Each station goes on with a copy of the shared model.
  void Split() {
    own_.assign(stations_.size(), sharedModel_);
    shared_ = false;
  }

  std::vector<DOHandle> stations_;
  bool shared_ = true;
  bool sharedUntouched_ = true;
  Model sharedModel_;
  // Once split: one per station, in the order of stations_.
  std::vector<Model> own_;
  // This pass's walk: the index in stations_ of each station judged.
  std::vector<uint32_t> walked_;
};

}  // namespace Corvane
