#pragma once
// Cloth of a skinned object (capes, flags, hanging sheets): a set of pieces whose particles are
// skeleton bones. Pinned particles follow the skin, free ones are simulated by one job per
// piece (ClothPiece, ClothJob) and written back into the skeleton's current matrices before
// drawing. The component switches between the data's configurations, carries far cloth
// rigidly with its instance, and can burn away.
//
//   zyn::ClothComponent* cape = zyn::CreateClothComponent(hero, data);   // ClothComponentArray.h
//   cape->SetConfiguration(1);
//   each frame (ClothComponentArray.h): UpdateClothDistances, UpdateAllCloth, ...,
//                                        WaitForClothJobs, WriteBackAllCloth

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/physics/cloth/ClothDefs.h"
#include "game/physics/cloth/ClothPiece.h"

namespace zyn {

class Instance;

/// Component flag bits.
enum : uint8_t {
  kClothSettling = 1u << 0,
  kClothScheduled = 1u << 1,  ///< also asks for normals at the write-back
  kClothNeedsSimulation = 1u << 2,
  kClothPosed = 1u << 3,
  kClothForcedStep = 1u << 4,
  kClothTeleported = 1u << 5,
  kClothBurnChanged = 1u << 6,
  kClothSkipUpdate = 1u << 7,
};

/// SetConfiguration's arguments besides an index.
inline constexpr int32_t kClothDefaultConfiguration = -2;
inline constexpr int32_t kClothNoConfiguration = -1;

/// Frame units beyond which a frame counts as a hitch (the substeps double while settling).
inline constexpr float kClothHitchFrame = 1.1538461f;
/// Frame units without a hitch that end the settling.
inline constexpr float kClothSettleTime = 90.0f;
/// Longest frame a step takes.
inline constexpr float kClothLongestStep = 2.0f;
/// Substeps of a forced step.
inline constexpr uint32_t kClothForcedSubsteps = 15;
/// Seconds per frame unit.
inline constexpr float kClothSecondsPerFrame = FrameTimeScale::kSecondsPerFrame;

/// Burn states of a particle.
enum : int32_t {
  kBurnUnburnt = 0,
  kBurnDone = 1,
  kBurnBurning = 2,
  kBurnPastFirst = 3,
  kBurnPastSecond = 4,
  kBurnConsumed = 5,
};

struct ClothBurnRecord {
  float life;
  float remaining;
  float spreadThreshold;
  int32_t state;
  uint8_t spreadDone;
};

/// One piece's run-time state beside its simulation record.
struct ClothPieceState {
  ClothPiece piece{};
  ClothOrientationCache* cache = nullptr;
  int16_t (*neighbours)[2] = nullptr;  ///< {lower-level end, the other neighbour}; -1 = none
};

class ClothComponent final : public ISavableComponent {
 public:
  ClothComponent() = default;
  ~ClothComponent() override;
  ClothComponent(const ClothComponent&) = delete;
  ClothComponent& operator=(const ClothComponent&) = delete;

  /// Pieces from the owner's model, levels, parents, neighbours, the default configuration,
  /// posed and written back. False (the component stays inert) without a model definition or
  /// when the definition or the data fails its check against the skeleton; then *why (when
  /// asked) names the fault.
  bool Init(Instance* ownerInstance, const ClothData* clothData, const char** why = nullptr);
  /// Switches configuration (kClothDefaultConfiguration, kClothNoConfiguration or an index of
  /// the data's table; other indexes are refused). Deferred to the next update while a job runs.
  void SetConfiguration(int32_t index);
  /// Every active piece back to the skinned pose, then written back.
  void ResetToPose();
  /// A forced step now (15 substeps), written back; with refresh the previous matrices are
  /// the current ones during the step.
  void StepImmediately(bool refresh);
  /// Moves every active piece by offset and stops it.
  void Teleport(const Vector3& offset);
  /// The particle of the piece nearest to the point (first of equals); -1 for an empty piece.
  int32_t FindNearestParticle(uint32_t piece, const Vector3& point) const;

  /// Sets (on) or clears bit (bit mod 32) of the control word; returns the component. The
  /// player sets bit 0 on its own cloth.
  ClothComponent* SetFlag(bool on, uint32_t bit);

  /// One frame of dt frame units (submits the piece jobs).
  void Update(float dt);
  /// Copies the active pieces' particle matrices into the skeleton; normals when scheduled.
  void WriteBack();
  /// Rigidly follows the instance's motion with the pinned particles on the skin.
  void CarryWithInstance(float dt);

  /// Burning: records for the listed pieces and the first ignition (at the particle nearest
  /// the point, or a random one); nothing when burning is set up already or not enabled.
  void StartBurning(const Vector3* point);
  /// Burning over seconds: lives, burn values, states, spreading.
  void UpdateBurn(float seconds);
  void IgniteParticle(uint32_t row, int32_t particle);
  void SpreadBurn(uint32_t row, uint32_t particle);
  void SetBurnState(uint32_t row, uint32_t particle, int32_t state);

  uint32_t PieceCount() const { return pieceCount_; }
  ClothPieceState& Piece(uint32_t i) { return pieces_[i]; }
  const ClothPieceState& Piece(uint32_t i) const { return pieces_[i]; }
  const ClothBurnRecord* BurnRow(uint32_t row) const { return burnRows_ != nullptr ? burnRows_[row] : nullptr; }
  const Vector3* BurnValues() const { return burnValues_; }

  Instance* owner = nullptr;
  const ClothData* data = nullptr;
  const ClothModelDef* model = nullptr;
  int32_t configuration = kClothNoConfiguration;
  bool hasPending = false;  ///< a switch asked for while a job ran
  int32_t pendingConfiguration = kClothNoConfiguration;
  Vector3 windOverride{};
  int32_t control = 0;  ///< above 0: the override wind; bit 1: no pre-update callback
  void (*preUpdate)(Instance*) = nullptr;
  const ClothBurnSettings* burnSettings = nullptr;
  float settleTimer = 0.0f;
  uint32_t modelBytes = 0;
  uint8_t flags = 0;
  uint8_t jobInFlight = 0;  ///< set at submit, cleared by WaitForClothJobs (main thread only)

 private:
  void SetUpNeighbours(ClothPieceState& state, const ClothPieceDef& def);
  void ResetPiece(uint32_t piece);
  void BuildColliders(uint32_t piece, const ClothParams& params);
  void UpdatePinnedParticles(uint32_t piece, float dt);
  void UpdateColliders(uint32_t piece, float dt);
  void SubmitPieceJob(uint32_t piece, float dt);
  void PrepareListedPieces(float frameTime);
  void StepActivePieces(float dt);
  void WriteNormals(ClothPieceState& state);
  void ReleaseBurn();
  const ClothPieceDef& PieceDef(uint32_t piece) const { return model->pieces.Get()[piece]; }
  const ClothConfiguration* CurrentConfiguration() const;

  ClothPieceState* pieces_ = nullptr;
  uint32_t pieceCount_ = 0;
  ClothBurnRecord** burnRows_ = nullptr;
  Vector3* burnValues_ = nullptr;
  uint32_t burnValueCount_ = 0;
};

}  // namespace zyn
