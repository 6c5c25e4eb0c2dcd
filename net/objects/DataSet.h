#pragma once
// A dataset: a group of fields of a duplicated object that travels from the master to the
// duplicas as one. Generated dataset classes derive from it and add their fields; a
// dataset sent upon request carries the request flag its filter reads.

#include <cstdint>

namespace Corvane {

class DataSet {
 public:
  virtual ~DataSet() = default;

  /// Marks the dataset to go out at its next update; answers true.
  bool RequestUpdate() {
    updateRequested_ = true;
    return true;
  }
  void ClearUpdateRequest() { updateRequested_ = false; }
  bool IsUpdateRequested() const { return updateRequested_; }

 private:
  bool updateRequested_ = false;
};

/// The base of the per-dataset state an update protocol may keep.
class UpdateContext {
 public:
  virtual ~UpdateContext() = default;
};

}  // namespace Corvane
