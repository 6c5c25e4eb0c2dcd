#pragma once
// The duplicated object that stands for the session, on every station of it: its master
// is the session master, which accepts joins and grants departures. Its discovery
// description, name and id, state and the game's own word travel as four datasets; its
// three methods end the session, give a station's URLs and synchronise a departure. It
// keeps the DOCore's session discovery up to date: whether a session exists and this
// station masters it, and the description that discovery announces.
//
//   if (Corvane::Session::GetLocalRole() == Corvane::Session::kRoleMaster) ...
//   Corvane::Session::GetInstance()->SetSessionState(Corvane::Session::kTerminating);

#include <cstdint>
#include <vector>

#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"
#include "net/kit/time/Time.h"
#include "net/objects/DataSet.h"
#include "net/objects/builtin/RootDOClass.h"

namespace Corvane {

class ByteStream;
class CallContext;
class SessionDescription;
class SessionDiscoveryTable;

struct SharedSessionDescription : DataSet {
  static constexpr uint32_t kAttributesBuffer = 1024;
  static constexpr uint32_t kTextBuffer = 128;
  String m_szAttributes;
  String m_szSessionDiscoveryContext;
  String m_szSessionDiscoveryType;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

struct SessionInfo : DataSet {
  static constexpr uint32_t kNameBuffer = 128;
  DOHandle m_dohRootMulticastGroup;
  String m_szSessionName;
  uint32_t m_uiSessionID = 0;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

struct SessionState : DataSet {
  uint8_t m_bySessionState = 0;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

struct UserDefinedState : DataSet {
  uint32_t m_uiUserDefinedState = 0;
  void Write(ByteStream& stream);
  bool Read(ByteStream& stream);
};

class Session : public RootDO {
 public:
  static constexpr uint32_t kClassId = 4;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  /// Dataset indexes.
  static constexpr uint8_t kDescription = 1;
  static constexpr uint8_t kInfo = 2;
  static constexpr uint8_t kState = 3;
  static constexpr uint8_t kUserDefined = 4;
  /// The session state of a session that is ending.
  static constexpr uint8_t kTerminating = 3;
  /// What GetLocalRole answers.
  static constexpr uint32_t kRoleNone = 0;
  static constexpr uint32_t kRoleMaster = 1;
  static constexpr uint32_t kRoleDuplica = 2;
  static constexpr const char16_t* kLeaveSessionName = u"LeaveSession";
  static constexpr const char16_t* kRetrieveURLsName = u"RetrieveURLs";
  static constexpr const char16_t* kSynchronizeTerminationName = u"SynchronizeTermination";

  Session() { SetClassId(kClassId); }
  bool BelongsToSessionSpace() override { return true; }
  bool IsDuplicatedToJoiningStations() override { return true; }
  /// A publication copies the discovery description into its dataset; a change of master
  /// away from a leaving or faulted station remembers that station.
  void OperationBegin(DOOperation& operation) override;
  /// Entering the store mirrors the session state and tells discovery of the session; a
  /// change of master refreshes the description and tells discovery who masters it now.
  void OperationEnd(DOOperation& operation) override;

  /// The session object in the store, or null.
  static Session* GetInstance();
  /// kRoleNone without a session object, kRoleMaster on its master, else kRoleDuplica.
  static uint32_t GetLocalRole();
  /// The session state last stored or received here (0 before any session).
  static uint8_t GetSessionState();

  /// The error of a search without a list to fill.
  static constexpr uint32_t kErrorNoResultList = 0xE0000016u;
  /// Searches for sessions for the time limit; with `sameProduct` only sessions of this
  /// product and build line are kept. The context succeeds when the time is up. False
  /// (with 0xE0000016 for a null list) when the search did not start.
  static bool DiscoverSessions(CallContext& context, std::vector<SessionDescription>* list, bool sameProduct,
                               uint32_t timeLimitMs);
  /// The discovery description takes the product, version, build, session name and id
  /// and, with `withURL`, the session master's first URL on the protocol's port.
  void RefreshDiscoveryDescription(bool withURL);
  /// The session id and the discovery description go out in dataset 1.
  void PublishDescription();
  /// The kit time at which this station last became the session master (0: never).
  Time GetBecameMasterAt() const { return becameMasterAt_; }

  /// Stored and published to the duplicas (a duplica only stores it).
  void SetSessionState(uint8_t state);
  void SetUserDefinedState(uint32_t value);
  /// Kept cut to 127 characters.
  void SetSessionName(const String& name);

  /// The server sides of the three methods. LeaveSession: the session ends here, every
  /// connection to another station fails at its next check (in connection mode 1 only on
  /// the session master).
  void ExecuteLeaveSession();
  /// The station's URLs (none for a station not in the store): count, then each text.
  static void WriteURLsOf(DOHandle station, ByteStream& response);
  /// May the station terminate now? False asks it to ask again.
  bool ExecuteSynchronizeTermination(DOHandle leavingStation);

  /// A station that was master of an object whose mastership moved while it was leaving.
  void SetDepartingMaster(DOHandle station) { departingMaster_ = station; }
  const std::vector<DOHandle>& GetLeavingStations() const { return leavingStations_; }
  DOHandle GetTerminatingStation() const { return terminatingStation_; }
  bool HasLeft() const { return left_; }

  SharedSessionDescription m_dsSessionDiscoveryDescription;
  SessionInfo m_dsSessionInfo;
  SessionState m_dsSessionState;
  UserDefinedState m_dsUserDefinedState;

 private:
  /// Clears the recorded handle once its station is gone; true while it is still there.
  static bool StillThere(DOHandle& station);
  /// The description's change callback: publishes it from the session master.
  static void PublishChangedDescription();
  void CopyDescriptionToDataSet(const SessionDescription& description);
  void CopyDataSetToDescription(SessionDescription& description) const;

  std::vector<DOHandle> leavingStations_;
  DOHandle departingMaster_;
  DOHandle terminatingStation_;
  bool left_ = false;
  Time becameMasterAt_{0};
};

class _DOC_Session : public DOClassTemplate<Session, _DOC_RootDO> {
 public:
  explicit _DOC_Session(uint32_t classId);
  const char16_t* GetClassName() const override { return u"Session"; }
  const char16_t* GetDataSetName(uint8_t index) const override;
  void RegisterUpdateProtocols(uint32_t phase) override;
  void WriteAllDataSets(DuplicatedObject& object, DOHandle station, ByteStream& stream) override;
  void ReadAllDataSets(DuplicatedObject& object, ByteStream& stream) override;
  bool ReadDataSet(DuplicatedObject& object, ByteStream& stream, uint8_t index) override;
  bool UpdateDataSets(DuplicatedObject& object, DataSet* dataset, Time time) override;
  /// Serves the three session methods; other methods go to RootDO's class.
  void DispatchRMCCall(CallMethodOperation& call) override;
  /// RetrieveURLs' answer into the caller's list (slot 0, a std::vector<StationURL>);
  /// SynchronizeTermination's into its bool (slot 0).
  bool ReadRMCReturn(RMCReturn& call) override;

  uint16_t GetLeaveSessionID() const { return leaveSession_; }
  uint16_t GetRetrieveURLsID() const { return retrieveURLs_; }
  uint16_t GetSynchronizeTerminationID() const { return synchronizeTermination_; }

 private:
  uint16_t leaveSession_;
  uint16_t retrieveURLs_;
  uint16_t synchronizeTermination_;
};

}  // namespace Corvane
