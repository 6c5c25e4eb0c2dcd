#pragma once
// The statistic sets that the online services keep for a player: fixed arrays of numbers
// with a key name per element, a changed flag and a kind that decides how the set travels
// to the server (0 counters sent as increments, 1 profile values sent when they differ from
// the server's copy, 2 flag words whose bits are only ever added). The sets live inside the
// saved profile image, so they hold no virtual table: BaseServerDataSet is a handle that
// dispatches the six set operations beside the value array.
//
//   zyn::FillServerDataSetKeys();                      // once, with the profile manager
//   zyn::MpServerStats stats;                          // every value 0, not changed
//   stats.values[0] = 3;
//   std::string text;
//   zyn::BaseServerDataSet(stats).WriteNonDefault(text, false);   // "i32_MpRanked=3"

#include <cstdint>
#include <string>

namespace dtp {
// Type tags of the sets' keys; the keys are the indexes 0 to count - 1.
enum SP_SERVER_STATS : int { SP_SERVER_STATS_COUNT = 71 };
enum MP_SERVER_STATS : int { MP_SERVER_STATS_COUNT = 9 };
enum BIZ_SERVER_STATS : int { BIZ_SERVER_STATS_COUNT = 22 };
enum ACHVMNT_SERVER_STATS : int { ACHVMNT_SERVER_STATS_COUNT = 2 };
enum MP_PROFIlE : int { MP_PROFIlE_COUNT = 11 };
enum MP_PROFIlE_STATS : int { MP_PROFIlE_STATS_COUNT = 34 };
enum MP_PROFIlE_UPGRADE : int { MP_PROFIlE_UPGRADE_COUNT = 4 };
}  // namespace dtp

namespace zyn {

/// How a set's values travel: increments, differing values, added bits.
constexpr int kServerKindCounters = 0;
constexpr int kServerKindProfile = 1;
constexpr int kServerKindFlags = 2;
/// Number of statistic sets of a profile.
constexpr uint32_t kServerSetCount = 9;

/// A server answer whose integer members a set reads by key name.
class ServerEntity {
 public:
  virtual ~ServerEntity() = default;
  /// The member of exactly that name when it holds an integer of `bits` (8, 32 or 64) that
  /// fits that width; false (value untouched) for a missing member or another width.
  virtual bool ReadInteger(const char* name, uint32_t bits, int64_t* value) const = 0;
};

/// The key-name table of a set (count entries; null entries are never written or read).
const char* const* GetServerDataSetKeys(int setId);
/// Fills every set's key table (idempotent).
void FillServerDataSetKeys();
/// Empties the tables again: every set then writes and reads nothing.
void ClearServerDataSetKeys();

/// Appends "name=value" with a "," first when separator is true.
void AppendServerPair(std::string& text, const char* name, int64_t value, bool separator);

template <int SetId, class Value, class Key, int Count, int Kind, int Default>
struct ServerDataSet {
  using ValueType = Value;
  static constexpr int kSetId = SetId;
  static constexpr int kCount = Count;
  static constexpr int kKind = Kind;
  static constexpr Value kDefault = static_cast<Value>(Default);

  /// Where the original kept the set's type word; always 0 here, in memory and in saves.
  uint32_t typeSlot = 0;
  Value values[Count];
  /// 1 after a change through the merges or the profile's setters; 0 after Reset.
  uint8_t changed;

  ServerDataSet() { Reset(); }

  static int GetKind() { return Kind; }
  /// Every value to the default; not changed.
  void Reset() {
    for (Value& value : values) value = kDefault;
    changed = 0;
  }
  bool IsChanged() const { return changed != 0; }
  /// Appends every named pair, defaults too; true when it appended one.
  bool WriteAll(std::string& text) const {
    const char* const* keys = GetServerDataSetKeys(SetId);
    bool written = false;
    for (int i = 0; i < Count; ++i) {
      if (keys[i] == nullptr) continue;
      AppendServerPair(text, keys[i], values[i], written);
      written = true;
    }
    return written;
  }
  /// Appends the named pairs that differ from the default; answers the separator state.
  bool WriteNonDefault(std::string& text, bool separator) const {
    const char* const* keys = GetServerDataSetKeys(SetId);
    for (int i = 0; i < Count; ++i) {
      if (keys[i] == nullptr || values[i] == kDefault) continue;
      AppendServerPair(text, keys[i], values[i], separator);
      separator = true;
    }
    return separator;
  }
  /// Takes the named members of the entity's width; the changed flag stays.
  void Read(const ServerEntity& entity) {
    const char* const* keys = GetServerDataSetKeys(SetId);
    for (int i = 0; i < Count; ++i) {
      int64_t value = 0;
      if (keys[i] != nullptr && entity.ReadInteger(keys[i], sizeof(Value) * 8, &value)) values[i] = static_cast<Value>(value);
    }
  }
  /// Counters: adds other's values (32-bit wrap-around); changed.
  void AddFrom(const ServerDataSet& other)
    requires(Kind == kServerKindCounters)
  {
    for (int i = 0; i < Count; ++i)
      values[i] = static_cast<Value>(static_cast<uint32_t>(values[i]) + static_cast<uint32_t>(other.values[i]));
    changed = 1;
  }
  /// Flag words: ORs other's bits in; changed.
  void OrFrom(const ServerDataSet& other)
    requires(Kind == kServerKindFlags)
  {
    for (int i = 0; i < Count; ++i) values[i] |= other.values[i];
    changed = 1;
  }
  /// Values and changed flag from other.
  void AssignFrom(const ServerDataSet& other)
    requires(Kind != kServerKindFlags)
  {
    for (int i = 0; i < Count; ++i) values[i] = other.values[i];
    changed = other.changed;
  }
  /// On the server's copy: appends newer's values that are new against it (kind 1: differ;
  /// kind 2: carry a bit this copy lacks), each pair with newer's value.
  bool WriteChanged(std::string& text, const ServerDataSet& newer, bool separator) const
    requires(Kind != kServerKindCounters)
  {
    const char* const* keys = GetServerDataSetKeys(SetId);
    for (int i = 0; i < Count; ++i) {
      const Value next = newer.values[i];
      const bool isNew = Kind == kServerKindFlags ? (next & values[i]) != next : next != values[i];
      if (keys[i] == nullptr || !isNew) continue;
      AppendServerPair(text, keys[i], next, separator);
      separator = true;
    }
    return separator;
  }
};

using SpServerStats = ServerDataSet<0, int, dtp::SP_SERVER_STATS, 71, 0, 0>;
using MpServerStats = ServerDataSet<1, int, dtp::MP_SERVER_STATS, 9, 0, 0>;
using BizServerStats = ServerDataSet<2, int, dtp::BIZ_SERVER_STATS, 22, 0, 0>;
using MpMapStats = ServerDataSet<3, int, unsigned int, 15, 0, 0>;
using AchievementWords = ServerDataSet<4, int64_t, dtp::ACHVMNT_SERVER_STATS, 2, 2, 0>;
using DlcLicenseWords = ServerDataSet<5, int, unsigned int, 10, 2, 0>;
using MpProfileValues = ServerDataSet<6, int, dtp::MP_PROFIlE, 11, 1, 0>;
using MpProfileStats = ServerDataSet<7, int, dtp::MP_PROFIlE_STATS, 34, 1, 0>;
using MpProfileUpgrades = ServerDataSet<8, signed char, dtp::MP_PROFIlE_UPGRADE, 4, 1, -1>;

static_assert(sizeof(SpServerStats) == 292 && sizeof(MpServerStats) == 44 && sizeof(BizServerStats) == 96);
static_assert(sizeof(AchievementWords) == 32 && sizeof(DlcLicenseWords) == 48 && sizeof(MpMapStats) == 68);
static_assert(sizeof(MpProfileValues) == 52 && sizeof(MpProfileStats) == 144 && sizeof(MpProfileUpgrades) == 12);

/// One set seen through the set interface: its kind and the six operations, dispatched
/// through a table of the set's type kept beside it (not inside it).
class BaseServerDataSet {
 public:
  BaseServerDataSet() = default;
  template <class Set>
  explicit BaseServerDataSet(Set& set) : set_(&set), ops_(&kOps<Set>) {}

  int GetKind() const { return ops_->kind; }
  int GetSetId() const { return ops_->setId; }
  void Reset() { ops_->reset(set_); }
  bool IsChanged() const { return ops_->isChanged(set_); }
  bool WriteAll(std::string& text) const { return ops_->writeAll(set_, text); }
  bool WriteNonDefault(std::string& text, bool separator) const { return ops_->writeNonDefault(set_, text, separator); }
  void Read(const ServerEntity& entity) { ops_->read(set_, entity); }

 private:
  struct Ops {
    int kind;
    int setId;
    void (*reset)(void*);
    bool (*isChanged)(const void*);
    bool (*writeAll)(const void*, std::string&);
    bool (*writeNonDefault)(const void*, std::string&, bool);
    void (*read)(void*, const ServerEntity&);
  };
  template <class Set>
  static constexpr Ops kOps = {
      Set::kKind,
      Set::kSetId,
      [](void* s) { static_cast<Set*>(s)->Reset(); },
      [](const void* s) { return static_cast<const Set*>(s)->IsChanged(); },
      [](const void* s, std::string& t) { return static_cast<const Set*>(s)->WriteAll(t); },
      [](const void* s, std::string& t, bool sep) { return static_cast<const Set*>(s)->WriteNonDefault(t, sep); },
      [](void* s, const ServerEntity& e) { static_cast<Set*>(s)->Read(e); },
  };

  void* set_ = nullptr;
  const Ops* ops_ = nullptr;
};

/// Walks of a profile's set list (in its memory order).
/// For each set of the kind: "," when something was written before, then WriteAll.
bool WriteKindAll(const BaseServerDataSet* list, uint32_t count, std::string& text, int kind);
/// Reset on every set of the kind.
void ResetKind(BaseServerDataSet* list, uint32_t count, int kind);
/// Read on every set of kind 1 or 2 (counters are never read back).
void ReadServerSets(BaseServerDataSet* list, uint32_t count, const ServerEntity& entity);

}  // namespace zyn
