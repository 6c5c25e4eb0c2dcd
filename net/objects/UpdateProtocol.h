#pragma once
// How a dataset is written into a message and read back, and the filters that decide
// whether a change is worth sending.
//
//   descriptor.SetUpdateProtocol(new BasicUpdateProtocol<PosData>());
//   descriptor.AddGlobalUpdateFilter(new UponRequestFilter<PosData>());
//
// BasicUpdateProtocol<X> needs X::Read(ByteStream&) -> bool and X::Write(ByteStream&), or
// X::Write(ByteStream&, bool full) -> bool for datasets that may fail to marshal or write
// their containers whole only when asked; UpdatePerfCounter<X> needs
// X::CountUpdateSent(uint32_t stations).

#include <concepts>
#include <cstdint>

#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/Time.h"
#include "net/objects/DataSet.h"

namespace Corvane {

class DuplicatedObject;

class UpdateProtocol {
 public:
  virtual ~UpdateProtocol() = default;
  /// True when the protocol sends by itself instead of through one UPDATE message.
  virtual bool SendsItself() { return false; }
  /// Sends by itself; answers the number of stations sent to.
  virtual uint32_t SendUpdate(DuplicatedObject&, DataSet&, uint8_t, Time) { return 0; }
  virtual bool IsReliable(DuplicatedObject&, DataSet&, uint8_t) { return true; }
  /// `full` is true inside a whole object, false in an UPDATE message. False when the
  /// dataset cannot be marshalled: what was written must not be sent.
  virtual bool WriteDataSet(DuplicatedObject& object, DataSet& dataset, uint8_t index, Time time, ByteStream& stream,
                            bool full) = 0;
  virtual bool ReadDataSet(DuplicatedObject& object, DataSet& dataset, uint8_t index, ByteStream& stream, bool full) = 0;
};

template <class X>
class BasicUpdateProtocol final : public UpdateProtocol {
 public:
  explicit BasicUpdateProtocol(bool reliable = true) : reliable_(reliable) {}
  bool IsReliable(DuplicatedObject&, DataSet&, uint8_t) override { return reliable_; }
  bool WriteDataSet(DuplicatedObject&, DataSet& dataset, uint8_t, Time, ByteStream& stream, bool full) override {
    X& typed = static_cast<X&>(dataset);
    if constexpr (requires { { typed.Write(stream, full) } -> std::same_as<bool>; }) {
      return typed.Write(stream, full);
    } else {
      typed.Write(stream);
      return true;
    }
  }
  bool ReadDataSet(DuplicatedObject&, DataSet& dataset, uint8_t, ByteStream& stream, bool) override {
    return static_cast<X&>(dataset).Read(stream);
  }

 private:
  bool reliable_;
};

class GlobalUpdateFilter {
 public:
  virtual ~GlobalUpdateFilter() = default;
  virtual bool IsUpdateNeeded(DuplicatedObject& object, DataSet& dataset, Time time) = 0;
  virtual void OnUpdateSent(DuplicatedObject&, DataSet&, Time, uint32_t /*stations*/) {}
  /// True for a filter whose IsUpdateNeeded answers true whatever it is asked: its
  /// descriptor does not ask it.
  virtual bool PassesEveryUpdate() const { return false; }
};

/// The dataset travels only with the whole object.
class ConstFilter final : public GlobalUpdateFilter {
 public:
  bool IsUpdateNeeded(DuplicatedObject&, DataSet&, Time) override { return false; }
};

/// The dataset goes out once per request.
template <class X>
class UponRequestFilter final : public GlobalUpdateFilter {
 public:
  bool IsUpdateNeeded(DuplicatedObject&, DataSet& dataset, Time) override {
    return static_cast<X&>(dataset).IsUpdateRequested();
  }
  void OnUpdateSent(DuplicatedObject&, DataSet& dataset, Time, uint32_t) override {
    static_cast<X&>(dataset).ClearUpdateRequest();
  }
};

/// Passes every update and counts the stations each reached.
template <class X>
class UpdatePerfCounter final : public GlobalUpdateFilter {
 public:
  bool IsUpdateNeeded(DuplicatedObject&, DataSet&, Time) override { return true; }
  void OnUpdateSent(DuplicatedObject&, DataSet& dataset, Time, uint32_t stations) override {
    static_cast<X&>(dataset).CountUpdateSent(stations);
  }
  bool PassesEveryUpdate() const override { return true; }
};

}  // namespace Corvane
