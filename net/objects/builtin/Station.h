#pragma once
// The duplicated object that stands for one station of the session, on every station:
// its URLs, identification, observer and machine id, and its 16-bit state travel as four
// datasets. A state received from elsewhere passes the state rule: only the forward
// changes of a station's life are accepted, the others are undone, and Faulted starts the
// fault handling of that station.
//
//   station->AddURL(url);                          // into the first free or matching slot
//   station->SetState(Corvane::Station::kParticipating);   // published to the duplicas
//
// The connection to the station (end point, bundles) is kept by the stations' send path,
// by handle.

#include <cstdint>
#include <mutex>
#include <vector>

#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"
#include "net/kit/time/Time.h"
#include "net/objects/DataSet.h"
#include "net/objects/builtin/RootDOClass.h"

namespace Corvane {

class ByteStream;
class StationURL;

struct ConnectionInfo : DataSet {
  static constexpr uint32_t kURLSlots = 5;
  bool m_bURLInitialized = false;
  String m_strStationURL[kURLSlots];
  uint32_t m_uiInputBandwidth = 0;
  uint32_t m_uiInputLatency = 0;
  uint32_t m_uiOutputBandwidth = 0;
  uint32_t m_uiOutputLatency = 0;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

struct StationIdentification : DataSet {
  String m_strIdentificationToken;
  String m_strProcessName;
  uint32_t m_uiProcessType = 0;
  uint32_t m_uiProductVersion = 0;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

struct StationInfo : DataSet {
  DOHandle m_hObserver;
  uint32_t m_uiMachineUID = 0;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

struct StationState : DataSet {
  uint16_t m_ui16State = 0;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

class Station final : public RootDO {
 public:
  static constexpr uint32_t kClassId = 3;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  /// The remote method that makes a station fail its end point to this one.
  static constexpr const char16_t* kSignalAsFaultyName = u"SignalAsFaulty";
  /// Dataset indexes.
  static constexpr uint8_t kConnectionInfo = 1;
  static constexpr uint8_t kIdentification = 2;
  static constexpr uint8_t kInfo = 3;
  static constexpr uint8_t kState = 4;
  /// The observer priority is asked again after this long.
  static constexpr uint64_t kObserverCacheMs = 1000;
  /// The observer priority while nothing answers it.
  static constexpr float kNoPriority = -1.0f;

  enum State : uint16_t {
    kUnknown = 0,
    kJoining = 1,
    kCreating = 2,
    kParticipating = 3,
    kLeaving = 4,
    kFaulted = 5,
  };

  Station() { SetClassId(kClassId); }
  /// The connection to the station goes with its object (a connected one is traced
  /// first), and the local station may take the well-known port.
  ~Station() override;
  bool SurvivesMasterFault() override { return true; }
  bool IsDuplicatedToJoiningStations() override { return true; }
  /// Remembers the state before an update of dataset 4 and applies the rule after it.
  void DataSetOperationHook(DOOperation& operation, uint32_t phase) override;
  /// A leaving or faulted station enters no store and joins no duplication set
  /// (0xE000000E); everything else as for any object.
  bool ApproveOperation(DOOperation& operation) override;
  /// A fault recovery that leaves the master here marks the station Faulted (and deletes
  /// it); mastership of the local station's own object fills its URLs and machine id; a
  /// removal marks a fetching station Leaving, reports the leave on the master's station
  /// and closes the connection to a remote one.
  void OperationEnd(DOOperation& operation) override;
  /// Remembers whether a removed station was still being fetched: the removal ends that.
  void OperationBegin(DOOperation& operation) override;
  /// Only when every bit of the flags is traced: the object's trace, then, one level in,
  /// "URLs:" with each set URL slot after a blank, and the end point's trace.
  void Trace(uint32_t flags) override;

  bool IsLocal() const;
  /// Whether the station may receive the object now: a participating one anything, a
  /// joining one only well-known objects and those that go to joining stations.
  bool MayReceive(DuplicatedObject& object) const;
  bool IsRemote() const { return !IsLocal(); }
  /// True while the end point to the station is set and connected.
  bool IsConnected() const;
  /// The local station's object, or null.
  static Station* GetLocalStation();

  /// Slot 0-4's URL text; the empty text for an unset slot or one outside 0-4.
  String GetURL(uint32_t slot) const;
  /// Other slots are ignored.
  void SetURL(uint32_t slot, const String& text);
  /// Into the first empty slot, or over the slot with the same address; nothing when all
  /// five hold other addresses.
  void AddURL(const StationURL& url);
  /// The URLs of the set slots, in slot order (the list is cleared first).
  void GetURLs(std::vector<StationURL>& urls) const;
  void SetIdentification(const StationIdentification& identification);
  /// The observer's update priority for the object, cached for a second per pair.
  float GetObserverPriority(DOHandle object) {
    uint64_t kitTime = 0;
    return GetObserverPriority(object, kitTime);
  }
  /// As above, sharing one reading of the kit clock: `kitTime` is 0 until someone reads it
  /// (the clock starts at 1), then that reading. A pass that judges every station of a
  /// duplication set reads the clock at most once, and not at all while no observer resolves.
  float GetObserverPriority(DOHandle object, uint64_t& kitTime);

  uint16_t GetState() const { return m_dsStationState.m_ui16State; }
  /// Stores the state and, unless the local station holds only a duplica, publishes it.
  void SetState(State state);
  void SetLeaving() { SetState(kLeaving); }
  /// Faulted, published, then the object is deleted.
  void SetFaulted();
  /// The value the state rule keeps when `received` arrives over `held`.
  static uint16_t ApplyStateRule(uint16_t held, uint16_t received);
  /// What is done when the end point to a station fails or the station is declared
  /// Faulted: routing through a failed session master stops (connection modes 1 and 2);
  /// outside mode 0 the session master tells every station to fail its end point to the
  /// station, and when the failed one is the session master each station fails its
  /// other end points; then the station's fault processing starts.
  static void HandleStationFault(DOHandle station, uint32_t reason);
  /// The end point to every other known station but `except` fails with the reason at its
  /// next periodic check.
  static void FaultRemoteEndPoints(DOHandle except, uint32_t reason);
  /// Tells every station (this one too) to fail its end point to this station with the
  /// reason; one-way, nothing answers.
  void SignalAsFaulty(uint32_t errorCode);
  /// Sets the calls-cancelled flag under the station's lock; returns whether it was set.
  bool MarkCallsCancelled();
  /// Sets the fault-processed flag under the station's lock; returns whether it was set
  /// (the station's fault is processed once, whatever cancelled its calls before).
  bool MarkFaultProcessed();

  /// The URL slots from the transport's local URLs (a first URL whose "type" has bit 0x2
  /// goes to slot 0), and the machine id the transport adapter gives for the first one.
  void FillFromTransport();

  ConnectionInfo m_dsConnectionInfo;
  StationIdentification m_dsIdentification;
  StationInfo m_dsInfo;
  StationState m_dsStationState;

 private:
  struct ObserverCache {
    float value = kNoPriority;
    DOHandle observer;
    DOHandle object;
    uint64_t time = 0;
  };
  void EndRemoval();

  ObserverCache observerCache_;
  uint16_t stateBeforeUpdate_ = kUnknown;
  bool fetchingWhenRemoved_ = false;
  std::mutex lock_;  // guards the flag below
  bool callsCancelled_ = false;
  bool faultProcessed_ = false;
};

class _DOC_Station : public DOClassTemplate<Station, _DOC_RootDO> {
 public:
  explicit _DOC_Station(uint32_t classId);
  const char16_t* GetClassName() const override { return u"Station"; }
  const char16_t* GetDataSetName(uint8_t index) const override;
  void RegisterUpdateProtocols(uint32_t phase) override;
  void WriteAllDataSets(DuplicatedObject& object, DOHandle station, ByteStream& stream) override;
  void ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) override;
  bool ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) override;
  bool UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) override;
  /// SignalAsFaulty sets the end point's pending fault; other methods as for any object.
  bool ExecuteAction(DuplicatedObject& object, uint16_t methodId, ByteStream& stream) override;

 private:
  uint16_t signalAsFaulty_;
};

}  // namespace Corvane
