// The nodes that reach into a Flash movie by its handle: call one of its functions, read one of
// its variables as text, or write one.
//
//   492 ScaleformFunctionCallNode
//   493 ScaleformGetVariableNode
//   494 ScaleformSetVariableNode
//
// Paths are under "_root.". Each node looks its movie up at every use: a movie that has gone is
// no movie, and nothing is called.

#include "engine/core/events/ActionGraphValue.h"
#include "game/actiongraph/GraphValue.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/actiongraph/nodes/flash/MovieNodeSupport.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "platform/flash/KitValue.h"

namespace zyn::nodes {
namespace {

constexpr const char* kRootPrefix = "_root.";

/// A 16-byte value record of the node data as a value (a broken reference gives the kind's zero).
AGValue RecordValue(const ActionGraphInstance& graph, const uint8_t* data, uint32_t offset) {
  AGValue value;
  ReadGraphValue(*reinterpret_cast<const ActionGraphValueRecord*>(data + offset), value, nullptr,
                 graph.blockUnderConstruction);
  return value;
}

}  // namespace

/// The movie handle on input 0, its act on input 1 and the path on input 2, from the record's
/// words +0 and +4.
class MovieAccessNode : public ActionGraphNode {
 public:
  enum Input : uint32_t { kMovie = 0, kAct = 1, kPath = 2 };

 protected:
  MovieAccessNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, uint32_t inputs)
      : ActionGraphNode(graph, typeId, inputs, 1) {
    BindUnsignedInput(kMovie, &movie_, Read<uint32_t>(data, 0));
    BindSignalInput(kAct);
    BindStringInput(kPath, &path_, DataText(graph, data, 4));
  }
  /// The current movie when it lives, else null.
  IScaleformMovieInstance* Movie() const { return LiveMovie(movie_); }
  const char* Path() const { return InputText(path_); }

  uint32_t movie_ = kNoMovie;

 private:
  AGRCString* path_ = nullptr;
};

class ScaleformFunctionCallNode final : public MovieAccessNode {
 public:
  static constexpr uint32_t kArgumentCount = 5;
  static constexpr uint32_t kFirstArgument = 3;
  static constexpr uint32_t kFirstRecord = 8;
  static constexpr uint32_t kRecordBytes = 16;
  static constexpr uint32_t kDataBytes = kFirstRecord + kArgumentCount * kRecordBytes;

  ScaleformFunctionCallNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : MovieAccessNode(graph, typeId, data, kFirstArgument + kArgumentCount) {
    for (uint32_t i = 0; i < kArgumentCount; ++i) {
      BindVariantInput(kFirstArgument + i, &arguments_[i]);
      arguments_[i] = RecordValue(graph, data, kFirstRecord + i * kRecordBytes);  // takes the value's reference
    }
  }
  ~ScaleformFunctionCallNode() override { result_.Release(); }
  ScaleformFunctionCallNode(const ScaleformFunctionCallNode&) = delete;
  ScaleformFunctionCallNode& operator=(const ScaleformFunctionCallNode&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, kAct) || movie_ == kNoMovie) return;
    // A round that is ending takes no more calls into its movies.
    if (GetUiGameServices().IsEndingNetRound() || Path()[0] == '\0') return;
    // An argument of a kind Flash has no value for keeps the one it had.
    for (uint32_t i = 0; i < kArgumentCount; ++i) ToFlashValue(arguments_[i], &flash_[i]);
    IScaleformMovieInstance* movie = Movie();
    if (movie == nullptr) return;
    flashkit::Value answer;
    movie->Invoke(Path(), &answer, flash_, kArgumentCount, kRootPrefix);
    FromFlashValue(answer, &result_);
    SendValue(*this, 0, result_);
  }

 private:
  AGValue arguments_[kArgumentCount];
  flashkit::Value flash_[kArgumentCount];
  AGValue result_;
};

class ScaleformGetVariableNode final : public MovieAccessNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  ScaleformGetVariableNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : MovieAccessNode(graph, typeId, data, 3) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, kAct)) return;
    IScaleformMovieInstance* movie = Movie();
    if (movie == nullptr) return;
    flashkit::Value value;
    movie->GetVariable(&value, Path(), kRootPrefix);
    SendText(*this, 0, FlashValueText(value).c_str());
  }
};

class ScaleformSetVariableNode final : public MovieAccessNode {
 public:
  static constexpr uint32_t kValue = 3;
  static constexpr uint32_t kDataBytes = 24;

  ScaleformSetVariableNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : MovieAccessNode(graph, typeId, data, 4) {
    BindVariantInput(kValue, &value_);
    value_ = RecordValue(graph, data, 8);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, kAct)) return;
    IScaleformMovieInstance* movie = Movie();
    if (movie == nullptr) return;
    flashkit::Value flash;
    ToFlashValue(value_, &flash);  // a kind Flash has no value for is written as undefined
    movie->SetVariable(Path(), flash, kRootPrefix);
    SendValue(*this, 0, value_);
  }

 private:
  AGValue value_;
};

namespace {

const int32_t kMovieCallRegistered[] = {
    Add<ScaleformFunctionCallNode>(492),
    Add<ScaleformGetVariableNode>(493),
    Add<ScaleformSetVariableNode>(494),
};

}  // namespace

}  // namespace zyn::nodes
