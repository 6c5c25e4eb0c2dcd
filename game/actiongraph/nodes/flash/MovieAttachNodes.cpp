// The nodes that place a movie, given by its handle, on an instance's marker, in the
// instance's local space, or before the camera.
//
//   495 ScaleformMarkerAttachNode
//   496 ScaleformLocalSpaceAttachNode
//   497 ScaleformCameraAttachNode
//
// They place movies other nodes own and never release them; a movie that has gone is no movie.

#include <cstring>

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"
#include "game/ui/flash/ScaleformMovieInstance.h"

namespace zyn::nodes {

/// A movie on an instance: the handle, the instance, three transforms (and an offset that is
/// accepted and never used) and the camera facing, placed when the attach input fires.
class InstanceAttachNode : public ActionGraphNode {
 public:
  // Inputs 2 to 8 follow the order of the vectors in the record, so an input number minus
  // kFirstPosition indexes vectors_. Inserting a port among them shifts both the record offsets
  // and that index.
  enum Input : uint32_t {
    kMovie = 0, kInstance = 1, kFirstPosition = 2, kOffset = 3, kFirstRotation = 4, kSecondPosition = 5,
    kSecondRotation = 6, kThirdPosition = 7, kThirdRotation = 8, kFaceCamera = 9, kFaceCameraOnce = 10,
  };
  static constexpr uint32_t kVectorCount = 7;
  static constexpr uint32_t kVectorBytes = 12;

  void Activate(uint32_t reason, uintptr_t) override {
    // Runs before the early return, so a new instance id drops the old lookup even when attach
    // does not fire in the same activation; the next attach then resolves the new id.
    if (Written(*this, kInstance)) instance_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, attachInput_)) return;
    // The instance is resolved only once the movie is known to be usable. If either is missing the
    // node does nothing, and it has no output to report that on.
    ScaleformMovieInstance* movie = PlaceableMovie(movie_);
    const Instance* on = movie != nullptr ? Resolve(*this, instance_) : nullptr;
    if (on == nullptr) return;
    MoviePlacement placement;
    placement.attachId = on->uniqueId;
    placement.marker = marker_;
    // Ports interleave positions and rotations, while a placement keeps them in separate arrays.
    // For i = 1 the position is input 5, vectors_[3], and the rotation is input 6, vectors_[4].
    // Input 3, vectors_[1], is in neither table.
    static constexpr uint32_t kPositions[3] = {kFirstPosition, kSecondPosition, kThirdPosition};
    static constexpr uint32_t kRotations[3] = {kFirstRotation, kSecondRotation, kThirdRotation};
    for (int i = 0; i < 3; ++i) {
      std::memcpy(placement.positions[i], vectors_[kPositions[i] - kFirstPosition], sizeof placement.positions[i]);
      std::memcpy(placement.rotations[i], vectors_[kRotations[i] - kFirstPosition], sizeof placement.rotations[i]);
    }
    placement.faceCamera = faceCamera_ != 0;
    placement.faceCameraOnce = faceCameraOnce_ != 0;
    placement.fixedOrientation = fixedOrientation_ != 0;
    ApplyPlacement(*movie, placement);
  }

 protected:
  /// Inputs 0 to 10 from the record's +0 to +84 and the facing bytes at `facingAt`.
  InstanceAttachNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, uint32_t inputs,
                     uint32_t facingAt)
      : ActionGraphNode(graph, typeId, inputs, 0), attachInput_(inputs - 1) {
    // The default is no movie rather than a word of the record, so until a handle arrives on this
    // port an attach places nothing.
    BindUnsignedInput(kMovie, &movie_, kNoMovie);
    BindUnsignedInput(kInstance, &instance_.introId, Read<uint32_t>(data, 0));
    for (uint32_t v = 0; v < kVectorCount; ++v) {
      // The vectors start behind the instance id. For v = 3 this gives 40, the second position on
      // input 5; the last, v = 6, covers bytes 76 to 87, so a subclass's own data begins at 88.
      const uint32_t at = 4 + kVectorBytes * v;
      const float x = Read<float>(data, at), y = Read<float>(data, at + 4), z = Read<float>(data, at + 8);
      const uint32_t input = kFirstPosition + v;
      if (input == kFirstPosition || input == kSecondPosition || input == kThirdPosition)
        BindPositionInput(input, vectors_[v], x, y, z);
      else
        BindVectorInput(input, vectors_[v], x, y, z);
    }
    BindBoolInput(kFaceCamera, &faceCamera_, Flag(data, facingAt));
    BindBoolInput(kFaceCameraOnce, &faceCameraOnce_, Flag(data, facingAt + 1));
    // The constructor takes the last port as the attach input: 12 of the marker node's 13 inputs,
    // 11 of the local space node's 12.
    BindSignalInput(attachInput_);
  }

  // Stays 0 unless a subclass sets it, and ApplyPlacement takes 0 as no marker, which leaves the
  // movie on the instance itself.
  uint32_t marker_ = 0;
  uint8_t fixedOrientation_ = 0;

 private:
  uint32_t attachInput_;
  uint32_t movie_ = kNoMovie;
  AGInstanceRef instance_;
  float vectors_[kVectorCount][4] = {};
  uint8_t faceCamera_ = 0;
  uint8_t faceCameraOnce_ = 0;
};

// Adds a marker word at +88 and a fixed orientation on input 11. The marker word pushes the facing
// bytes to 93 and 94, with the orientation flag behind them at 95.
class ScaleformMarkerAttachNode final : public InstanceAttachNode {
 public:
  static constexpr uint32_t kFixedOrientation = 11;
  static constexpr uint32_t kDataBytes = 96;

  ScaleformMarkerAttachNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceAttachNode(graph, typeId, data, 13, 93) {
    marker_ = Read<uint32_t>(data, 88);
    BindBoolInput(kFixedOrientation, &fixedOrientation_, Flag(data, 95));
  }
};

// Without a marker word the facing bytes directly follow the vectors, at 88 and 89. It has no
// fixed orientation port either, so the base's 0 stands and both facing inputs take effect.
class ScaleformLocalSpaceAttachNode final : public InstanceAttachNode {
 public:
  static constexpr uint32_t kDataBytes = 90;

  ScaleformLocalSpaceAttachNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceAttachNode(graph, typeId, data, 12, 88) {}
};

class ScaleformCameraAttachNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  enum Input : uint32_t { kMovie = 0, kPosition = 1, kRotation = 2, kAttach = 3 };

  ScaleformCameraAttachNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 0) {
    BindUnsignedInput(kMovie, &movie_, kNoMovie);
    BindPositionInput(kPosition, position_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
    BindVectorInput(kRotation, rotation_, Read<float>(data, 12), Read<float>(data, 16), Read<float>(data, 20));
    BindSignalInput(kAttach);
  }

  // Fires by the same rule as the instance nodes but needs no instance: attachId and marker keep
  // their defaults of 0, and cameraSpace alone selects the camera.
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, kAttach)) return;
    ScaleformMovieInstance* movie = PlaceableMovie(movie_);
    if (movie == nullptr) return;
    MoviePlacement placement;
    // Only the first of the three transforms is filled; the other two go on as zeros.
    std::memcpy(placement.positions[0], position_, sizeof position_);
    std::memcpy(placement.rotations[0], rotation_, sizeof rotation_);
    placement.cameraSpace = true;
    ApplyPlacement(*movie, placement);
  }

 private:
  uint32_t movie_ = kNoMovie;
  // Four floats, to match a row of MoviePlacement: the copies in Activate take their length from
  // these arrays, so a longer array would write past the row.
  float position_[4] = {};
  float rotation_[4] = {};
};

namespace {

// Add runs for each class while this array is initialised, with the type id the class is
// registered under.
const int32_t kMovieAttachRegistered[] = {
    Add<ScaleformMarkerAttachNode>(495),
    Add<ScaleformLocalSpaceAttachNode>(496),
    Add<ScaleformCameraAttachNode>(497),
};

}  // namespace

}  // namespace zyn::nodes
