/*
 * Keeps the connect and disconnect work of each station in order, with at most one running job and
 * one waiting job per station. Requests enter through Connect or Disconnect, QueueJob starts them
 * or lets them wait, and OnJobDone moves the waiting job up when the running one ends. The jobs
 * map, the departed list and the URL table are shared state read and changed under the main lock.
 * The manager also clears up after stations: it cancels their calls, takes them out of objects'
 * station sets, drops their links and fails their fetches at termination.
 */
#include "net/objects/protocol/StationManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/TraceBlock.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/protocol/JobChangeConnection.h"
#include "net/objects/protocol/JobConnectStation.h"
#include "net/objects/protocol/JobDisconnectStation.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

constexpr uint32_t kMinTableEntryBytes = 4 + 4;  // a handle and an empty URL list

// Fetches wait in two places, the DOCore and the call register, and both are completed with the
// same error. The register may not exist, in which case only the first is done.
void FailFetchesOf(DOHandle station) {
  DOCore::CompleteFetchesOf(station, kOutcomeErrorLocalStationLeaving);
  if (CallRegister* calls = CallRegister::GetInstance()) calls->CompleteFetches(station, kOutcomeErrorLocalStationLeaving);
}

}  // namespace

StationManager::StationManager(Scheduler& scheduler, StationLinks& links)
    : SystemComponent(u"StationManager"), scheduler_(scheduler), links_(links) {}

StationManager::~StationManager() {
  for (auto& [station, entry] : jobs_) {
    for (JobChangeConnection* job : {entry.current, entry.queued}) {
      if (job == nullptr) continue;
      // The job is cut off from the manager before anything else, so it cannot report back to one
      // that is being destroyed. Only the current job was given to the scheduler; a waiting one
      // just loses the reference held here.
      job->SetManager(nullptr);
      if (job == entry.current) scheduler_.Remove(job);
      job->Release();
    }
  }
}

uint32_t StationManager::Connect(DOHandle station) {
  SystemComponentUse use(this, u"StationManager::Connect");
  const State state = GetState();
  if (state != kReady && state != kInUse) return kUnreachable;
  if (!IsReachable(station)) return kUnreachable;
  if (station == DOCore::GetLocalStation()) return kUsable;
  // GetConnectionStatus gives kConnecting both for a pending connect and for a link that is
  // already up. The job tells them apart: with one the caller has to wait, without one the station
  // can be used now.
  if (GetConnectionStatus(station) == kConnecting) {
    return GetConnectionJob(station) != nullptr ? kConnecting : kUsable;
  }
  if (auto* object = dynamic_cast<Station*>(DOCore::FindObject(station))) {
    const uint16_t held = object->GetState();
    if (held == Station::kLeaving || held == Station::kFaulted) return kUnreachable;
  }
  QueueJob(new JobConnectStation(*this, station));
  return kConnecting;
}

JobChangeConnection* StationManager::Disconnect(DuplicatedObject& station) {
  MainLockHold hold;
  JobChangeConnection* latest = GetConnectionJob(station.PeekHandle());
  // A disconnect that is already the latest request is reused, so repeated calls return the same
  // job. The manager holds the job's reference; the caller gets a plain pointer.
  if (latest != nullptr && !latest->IsConnection()) return latest;
  auto* job = new JobDisconnectStation(station);
  QueueJob(job);
  return job;
}

JobChangeConnection* StationManager::GetConnectionJob(DOHandle station) const {
  MainLockHold hold;
  const auto found = jobs_.find(station.GetValue());
  if (found == jobs_.end()) return nullptr;
  // The waiting job wins because it is the last thing asked for and decides where the station ends
  // up.
  return found->second.queued != nullptr ? found->second.queued : found->second.current;
}

uint32_t StationManager::GetConnectionStatus(DOHandle station) const {
  // The latest job outweighs the link: a station with a pending disconnect reports kUsable even
  // while its end point is still connected.
  if (JobChangeConnection* job = GetConnectionJob(station)) return job->IsConnection() ? kConnecting : kUsable;
  DuplicatedObject* object = DOCore::FindObject(station);
  const bool connected =
      object != nullptr && object->HasFlag(DuplicatedObject::kFlagMainRef) && links_.IsConnected(station);
  return connected ? kConnecting : kUsable;
}

bool StationManager::IsReachable(DOHandle station) const {
  // A station without an object here has nothing recorded against it, so a connect may be tried.
  if (DOCore::FindObject(station) == nullptr) return true;
  return !GetDOEnvironment().IsStationLeaving(station) && !links_.IsEndPointFaulty(station);
}

void StationManager::Start(JobChangeConnection* job) {
  job->AddRef();  // one for the scheduler, one kept here
  scheduler_.Queue(job);
}

// Takes over the caller's reference to the job. Say connect A is running: disconnect B cancels A
// and waits; a further connect C replaces B, which is released without having started, and C runs
// once A reports that it is done. A was already cancelled when B came, so replacing B does not
// cancel it again.
void StationManager::QueueJob(JobChangeConnection* job) {
  MainLockHold hold;
  job->SetManager(this);
  Entry& entry = jobs_[job->GetStation().GetValue()];
  if (entry.queued != nullptr) {
    JobChangeConnection* replaced = std::exchange(entry.queued, job);
    replaced->SetManager(nullptr);
    replaced->Release();
    return;
  }
  if (entry.current != nullptr) {
    entry.current->SetCancel();
    entry.queued = job;
    return;
  }
  entry.current = job;
  Start(job);
}

void StationManager::OnJobDone(JobChangeConnection& job) {
  JobChangeConnection* done = nullptr;
  {
    MainLockHold hold;
    const auto found = jobs_.find(job.GetStation().GetValue());
    if (found == jobs_.end()) return;
    Entry& entry = found->second;
    // The current job hands its place to the waiting one, which starts at once; with none waiting
    // the entry is erased, and `entry` must not be used after that. A waiting job that ends early
    // is only taken out, since the current one still runs.
    if (entry.current == &job) {
      done = entry.current;
      entry.current = std::exchange(entry.queued, nullptr);
      if (entry.current != nullptr) {
        Start(entry.current);
      } else {
        jobs_.erase(found);
      }
    } else if (entry.queued == &job) {
      done = std::exchange(entry.queued, nullptr);
    }
  }
  // Released last and outside the lock's scope: this may be the final reference, and `job` must
  // not be touched afterwards.
  if (done != nullptr) done->Release();
}

void StationManager::AddDepartedStation(DOHandle station) {
  MainLockHold hold;
  departed_.push_back(station.GetValue());
}

bool StationManager::IsDeparted(DOHandle station) const {
  MainLockHold hold;
  return std::find(departed_.begin(), departed_.end(), station.GetValue()) != departed_.end();
}

void StationManager::SetIncomingEndPoint(DOHandle station, EndPoint* endPoint) {
  incomingStation_ = station;
  incomingEndPoint_ = endPoint;
}

void StationManager::CancelPendingWork(Station& station) {
  MainLockHold hold;
  const DOHandle handle = station.PeekHandle();
  // MarkCallsCancelled returning true means the cancellation was asked for before, so it is queued
  // once per station.
  if (!station.MarkCallsCancelled()) links_.GetProtocol().GetCallRegister().QueueCancelCallToStation(handle);
  // The duplication sets of the masters here and the cached sets of the other copies hold
  // the station; until they let it go its object outlives its disconnection, and the
  // disconnection waits for it without end. The objects are collected first: a master's
  // change of its set runs operations that may change the store.
  std::vector<DOHandle> objects;
  if (DOCore* core = DOCore::GetInstance()) {
    for (DuplicatedObject* object : core->GetStore().GetAll()) objects.push_back(object->PeekHandle());
  }
  for (DOHandle object : objects) {
    // Each handle is looked up again, because an earlier RemoveStation may have taken the object
    // out of the store.
    if (DuplicatedObject* resident = DOCore::FindObject(object)) resident->RemoveStation(handle);
  }
  if (handle == incomingStation_) incomingEndPoint_ = nullptr;
}

namespace {

/// The store's station objects, in handle order.
std::vector<Station*> StationObjects() {
  std::vector<Station*> stations;
  if (DOCore* core = DOCore::GetInstance()) {
    for (DuplicatedObject* object : core->GetStore().GetAll()) {
      if (auto* station = dynamic_cast<Station*>(object)) stations.push_back(station);
    }
  }
  return stations;
}

}  // namespace

void StationManager::TraceJobs(const Entry& entry, uint32_t flags) {
  for (JobChangeConnection* job : {entry.current, entry.queued}) {
    if (job == nullptr) continue;
    job->Trace(nullptr);
    job->TraceStation(flags);
  }
}

void StationManager::TraceConnections(uint32_t flags) const {
  MainLockHold hold;
  TraceBlock block;
  for (const auto& [handle, entry] : jobs_) TraceJobs(entry, flags);
  for (Station* station : StationObjects()) station->Trace(flags);
}

void StationManager::DisconnectStation(Station& station) { Disconnect(station); }

bool StationManager::IsConnected(DOHandle station) { return links_.IsConnected(station); }

void StationManager::TraceEndPoint(DOHandle station, uint32_t flags) { links_.TraceEndPoint(station, flags); }

void StationManager::StationDestroyed(Station& station) {
  MainLockHold hold;
  constexpr uint32_t kDestructionTrace = 1;
  const DOHandle handle = station.PeekHandle();
  // The link is examined and traced before DropLink at the end removes it. A station destroyed
  // while still connected is traced together with its jobs. Only remote stations that were leaving
  // or faulted are remembered as departed; one destroyed in another state is not.
  if (links_.IsConnected(handle)) {
    station.Trace(kDestructionTrace);
    const auto found = jobs_.find(handle.GetValue());
    if (found != jobs_.end()) TraceJobs(found->second, kDestructionTrace);
  }
  const uint16_t state = station.GetState();
  if (!station.IsLocal() && (state == Station::kLeaving || state == Station::kFaulted)) AddDepartedStation(handle);
  links_.DropLink(handle);
}

// Layout: a 16-bit station count, then for each station its 32-bit handle, a 32-bit URL count and
// the URL strings. A single station without URLs takes 2 + 4 + 4 = 10 bytes.
void StationManager::WriteURLTable(ByteStream& out) const {
  MainLockHold hold;
  const std::vector<Station*> stations = StationObjects();
  out.AppendValue<uint16_t>(static_cast<uint16_t>(stations.size()));
  std::vector<StationURL> urls;
  for (Station* station : stations) {
    out.AppendValue<uint32_t>(station->PeekHandle().GetValue());
    station->GetURLs(urls);
    out.AppendValue<uint32_t>(static_cast<uint32_t>(urls.size()));
    for (const StationURL& url : urls) AppendWireString(out, url.GetURL());
  }
}

bool StationManager::ReadURLTable(ByteStream& in) {
  uint16_t count = 0;
  // The count is checked against the bytes that remain before any entry is read. With 20 bytes
  // left at most 20 / 8 = 2 entries can follow, so a count of 3 is refused.
  if (!in.ExtractValue(count) || count > BytesLeft(in) / kMinTableEntryBytes) return false;
  std::map<uint32_t, URLTexts> read;
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t station = 0;
    URLTexts urls;
    if (!in.ExtractValue(station) || !ReadURLList(in, urls)) return false;
    // Entries gather in a local map first, so a table that breaks off halfway leaves urlTable_
    // unchanged. If a station appears twice, its later list wins. The merge below replaces the
    // lists of the stations named and keeps those of the others.
    read[station] = std::move(urls);
  }
  MainLockHold hold;
  for (auto& [station, urls] : read) urlTable_[station] = std::move(urls);
  return true;
}

bool StationManager::GetTableURLs(DOHandle station, URLTexts& urls) const {
  MainLockHold hold;
  const auto found = urlTable_.find(station.GetValue());
  if (found == urlTable_.end()) return false;
  // The list is copied out under the lock, so the caller can go on using it when the table
  // changes.
  urls = found->second;
  return true;
}

void StationManager::OnStateChange(State target) {
  if (target != kTerminationPending) return;
  std::vector<DOHandle> stations;
  {
    MainLockHold hold;
    for (const auto& [station, entry] : jobs_) {
      // Just the running job counts here; a connect that is still waiting behind another job does
      // not put its station on the list.
      if (entry.current != nullptr && entry.current->IsConnection()) stations.push_back(DOHandle(station));
    }
    if (DOCore* core = DOCore::GetInstance()) {
      for (DuplicatedObject* object : core->GetStore().GetAll()) {
        if (object->PeekHandle().GetClassId() == DuplicatedObject::kStationClassId &&
            object->HasFlag(DuplicatedObject::kFlagFetching)) {
          stations.push_back(object->PeekHandle());
        }
      }
    }
  }
  // The handles were collected first so that completing the fetches happens outside the walks over
  // the jobs and the store. A station found by both walks is handled twice.
  for (DOHandle station : stations) FailFetchesOf(station);
}

}  // namespace Corvane
