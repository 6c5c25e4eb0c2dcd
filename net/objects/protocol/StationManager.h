#pragma once
// The system component that keeps, per remote station, the connection or disconnection
// job running or queued for it, decides whether a station can be used now, must first be
// connected or cannot be reached, remembers the stations that left, and holds the table
// of station URLs received in a welcome.
//
//   switch (manager.Connect(station)) {
//     case Corvane::StationManager::kUsable: ...      // send now
//     case Corvane::StationManager::kConnecting: ...  // park the work in the job
//     case Corvane::StationManager::kUnreachable: ... // fail it
//   }
//

#include <cstdint>
#include <map>
#include <vector>

#include "net/kit/components/SystemComponent.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/objects/protocol/ObjDupMessages.h"

namespace Corvane {

class DuplicatedObject;
class EndPoint;
class JobChangeConnection;
class PRUDPStream;
class Scheduler;
class StationConnectionManager;
class Station;
class StationLinks;

class StationManager : public SystemComponent, public StationHooks {
 public:
  /// What Connect answers.
  static constexpr uint32_t kUsable = 0;
  static constexpr uint32_t kUnreachable = 1;
  static constexpr uint32_t kConnecting = 2;

  StationManager(Scheduler& scheduler, StationLinks& links);
  ~StationManager() override;
  const char16_t* GetTypeName() const override { return u"StationManager"; }

  uint32_t Connect(DOHandle station);
  /// The station's running or queued disconnection job when its latest job is one, else
  /// a new one, queued.
  JobChangeConnection* Disconnect(DuplicatedObject& station);
  /// The station's queued job when there is one, else its running one, else null.
  JobChangeConnection* GetConnectionJob(DOHandle station) const;
  /// The status the station's latest job promises (2 connecting, 0 disconnecting);
  /// without a job, 2 for a connected station object with its main reference, else 0.
  uint32_t GetConnectionStatus(DOHandle station) const;
  /// False for a station leaving, faulted or with a faulty end point; true otherwise,
  /// and for a station without an object.
  bool IsReachable(DOHandle station) const;

  /// Takes the job over: it runs when no job runs for its station, else it waits as the
  /// queued one (replacing a queued one; a running one is asked to cancel).
  void QueueJob(JobChangeConnection* job);
  /// Once per job, at its end: the queued job runs next, or the entry goes.
  void OnJobDone(JobChangeConnection& job);

  void AddDepartedStation(DOHandle station);
  bool IsDeparted(DOHandle station) const;
  /// The host through which the local station joined, and that join's end point.
  void SetIncomingEndPoint(DOHandle station, EndPoint* endPoint);
  /// The first time for the station, the cancellation of every call to it is queued; every
  /// object of the store lets go of it (a master takes it out of its duplication set, any
  /// other copy out of its cached one); the incoming end point goes when it was the station's.
  void CancelPendingWork(Station& station);
  DOHandle GetIncomingStation() const { return incomingStation_; }
  StationLinks& GetLinks() const { return links_; }
  /// The connection manager and the DO stream the connection jobs connect through.
  void SetConnectionSide(StationConnectionManager* connections, PRUDPStream* doStream) {
    connections_ = connections;
    doStream_ = doStream;
  }
  StationConnectionManager* GetConnectionManager() const { return connections_; }
  PRUDPStream* GetDOStream() const { return doStream_; }
  EndPoint* GetIncomingEndPoint() const { return incomingEndPoint_; }

  /// One trace level in: the running and the queued job of every station in the table,
  /// then every station object's trace with the flags.
  void TraceConnections(uint32_t flags) const;

  bool IsConnected(DOHandle station) override;
  void TraceEndPoint(DOHandle station, uint32_t flags) override;
  /// The station's disconnection job runs.
  void DisconnectStation(Station& station) override;
  /// A connected station is traced with flag 1 and its jobs; a remote one leaving or
  /// faulted joins the departed stations; its bundles and end point go.
  void StationDestroyed(Station& station) override;

  /// The URL table of the welcome: every station object of the store with its URLs.
  void WriteURLTable(ByteStream& out) const;
  /// A welcome's URL table (uint16 count, per station its handle and URL list); each
  /// list replaces the station's; false (nothing stored) when it cannot be read.
  bool ReadURLTable(ByteStream& in);
  /// False when the table holds nothing for the station; else the list is a copy.
  bool GetTableURLs(DOHandle station, URLTexts& urls) const;

 protected:
  /// Entering TerminationPending: fetches from stations still being connected, and of
  /// station objects being fetched, end with ErrorLocalStationLeaving.
  void OnStateChange(State target) override;

 private:
  struct Entry {
    JobChangeConnection* current = nullptr;
    JobChangeConnection* queued = nullptr;
  };
  void Start(JobChangeConnection* job);
  static void TraceJobs(const Entry& entry, uint32_t flags);

  Scheduler& scheduler_;
  StationLinks& links_;
  std::map<uint32_t, Entry> jobs_;
  std::vector<uint32_t> departed_;
  std::map<uint32_t, URLTexts> urlTable_;
  DOHandle incomingStation_;
  EndPoint* incomingEndPoint_ = nullptr;
  StationConnectionManager* connections_ = nullptr;
  PRUDPStream* doStream_ = nullptr;
};

}  // namespace Corvane
