#pragma once
// How the bundling flush job flushes every station: each station sends its pending message
// bundles through its end point. The station layer installs the real flush; until it
// does, a flush only lets the held packets of stream type 1 go (its clock is reset).
//
//   Corvane::GetStationFlush().FlushAllStations();
//
//   RecordingFlush flush;                            // tests
//   Corvane::ScopedStationFlush use(&flush);         // restores the previous one

namespace Corvane {

class StationFlush {
 public:
  virtual ~StationFlush() = default;
  /// Sends every station's pending bundles; then resets stream type 1's clock when its
  /// bundling is enabled.
  virtual void FlushAllStations() = 0;
};

/// The installed flush (the least one when none is): never null.
StationFlush& GetStationFlush();

class ScopedStationFlush {
 public:
  /// Installs the flush (null: the least one) for the scope.
  explicit ScopedStationFlush(StationFlush* flush);
  ~ScopedStationFlush();
  ScopedStationFlush(const ScopedStationFlush&) = delete;
  ScopedStationFlush& operator=(const ScopedStationFlush&) = delete;

 private:
  StationFlush* previous_;
};

}  // namespace Corvane
