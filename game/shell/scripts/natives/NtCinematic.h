#pragma once
// Script cinematics: a value names one cinematic of a stream unit's cinematic list (unit id,
// position) through a shared record, so that every value naming it loads its stream once;
// the stream closes when the last value goes. Scripts load (optionally only while no other
// cinematic plays), play, stop and wait on it, read its frames and pass it playback options.
// A record counts its values in 32 bits, and a value that takes another record gives its old
// one back. A playing cinematic that a script stops (or whose last value goes) also resets
// the sound system's cinematic state.
//
//   zyn::InstallNativeDescriptor("NtCinematic", &zyn::NewHeapDescriptor<zyn::CinematicNativeType>);
//   zyn::InstallBuiltNatives("NtCinematic", zyn::CinematicNatives());
//
// The streams are the world's cinematic streams (CinstreamSlots); what the natives ask of a
// stream's sound side and handler goes through CinematicStreamView. Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/statics/Service.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/values/ScriptSequenceWorld.h"

namespace zyn {

class CinematicHandler;
struct CinematicRequestRecord;
struct CinematicSettings;

/// The sound side of the world's cinematic streams as the cinematic natives use it.
class CinematicStreamView {
 public:
  virtual ~CinematicStreamView() = default;
  /// The cinematic handler of the open stream with the id; null when it has none (or is not open).
  virtual CinematicHandler* HandlerOf(uint32_t id) = 0;
  /// The settings the stream keeps for its handler; null when no such stream is open.
  virtual CinematicSettings* SettingsOf(uint32_t id) = 0;
  /// The request record the stream keeps; null when no such stream is open.
  virtual CinematicRequestRecord* RequestOf(uint32_t id) = 0;
  /// True when the stream reports playing.
  virtual bool IsPlaying(uint32_t id) = 0;
  /// Stores the playback options in the stream (the lock-final-pose value, characters and
  /// props kept where the cinematic leaves them, the two player values) and passes them to
  /// its handler when it has one.
  virtual void SetPlaybackOptions(uint32_t id, int32_t lockFinalPose, int32_t keepCharacters, int32_t keepProps,
                                  float playerValue0, float playerValue1) = 0;
};

/// The view in force; by default the sound layer's streams.
ServiceSlot<CinematicStreamView>& CinematicStreamViewSlot();

/// One cinematic that values share.
struct CinematicRecord {
  static constexpr uint32_t kNotLoaded = 0xFFFFFFFFu;
  int32_t index = 0;             ///< position in the unit's cinematic list
  uint32_t stream = kNotLoaded;  ///< its stream id; 0 when the last load found no room
  int32_t unit = 0;              ///< the stream unit that carries it
  uint32_t uses = 0;             ///< values holding it
};

/// The record of (unit, index) with one more use; made when there is none.
CinematicRecord* FindOrCreateCinematicRecord(int32_t unit, int32_t index);
/// One use fewer; the last one stops the cinematic, closes its stream and frees the record.
void ReleaseCinematicRecord(CinematicRecord* record);
/// Records alive now.
uint32_t CountCinematicRecords();
/// The record a value holds, or null.
CinematicRecord* CinematicRecordOf(const uint8_t* value);

/// The current cinematic as the wait made from the record sees it (its owner is the record);
/// a record that is gone owns nothing.
ScriptSequenceWorld::Cinematic CinematicSeenBy(const void* owner);

class CinematicNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// With an initialiser {index, unit id}: that cinematic's record; else none.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Gives the record back.
  void Destroy(uint8_t* value) override;
  /// Takes the source's record and gives the destination's old one back.
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

std::span<const BuiltNative> CinematicNatives();

}  // namespace zyn
