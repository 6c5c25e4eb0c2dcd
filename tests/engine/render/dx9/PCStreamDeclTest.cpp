/*
 * Tests the conversion of vertex formats into D3D9 vertex declarations, both on their own and
 * fitted to a shader's input description. A format goes into the cache, which returns one
 * declaration object per format or per format and shader inputs. Inputs that the format lacks are
 * followed through their alternatives and otherwise read from a constant stream of defaults.
 * Applying a declaration binds its elements, that stream and the decode constants to the device.
 * Later tests cover device recreation and a failed creation.
 */
#include "engine/render/dx9/PCStreamDecl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderInputs.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint16_t kAuto = VertexDeclElement::kAutoOffset;

// Formats come from VertexDecl::Create, so they must go back through VertexDecl::Free and not
// through delete.
struct FormatDeleter {
  void operator()(VertexDecl* decl) const { VertexDecl::Free(decl); }
};
using Format = std::unique_ptr<VertexDecl, FormatDeleter>;

// Elements keep the order of the list. Offsets and stride are passed as the automatic markers, so
// a test states only semantics and packed types.
Format MakeFormat(std::initializer_list<std::pair<const char*, uint8_t>> elements) {
  std::vector<VertexDeclElement> made;
  for (const auto& [name, type] : elements) made.push_back({VertexDecl::SemanticId(name), kAuto, type, 0});
  return Format(VertexDecl::Create(made.data(), static_cast<uint16_t>(made.size()), VertexDecl::kStrideFromElements));
}

// A shader input description laid out as shader data holds it.
class Inputs {
 public:
  explicit Inputs(uint32_t key) { head_.key = key; }
  // The order of the Add calls matters: an alternative is the index of another added input. The
  // value fills the first three default components and the fourth stays 1, so 0.25 gives {0.25,
  // 0.25, 0.25, 1}.
  Inputs& Add(const char* semantic, uint16_t usageCode, int32_t alternative = PCShaderInput::kNoAlternative,
              uint8_t flags = 0, float value = 0.0f) {
    inputs_.push_back({VertexDecl::SemanticId(semantic), alternative, usageCode, flags, 0, {value, value, value, 1.0f}});
    return *this;
  }
  // Packs the header and the records into one block, with the records directly behind the header.
  // The reference points into bytes_, so it holds only until the next Get call or the end of this
  // object.
  const PCShaderInputs& Get() {
    // The count has to be set before the header is copied, or the packed data would carry an old
    // one.
    head_.count = static_cast<uint32_t>(inputs_.size());
    bytes_.resize(sizeof(PCShaderInputs) + inputs_.size() * sizeof(PCShaderInput));
    std::memcpy(bytes_.data(), &head_, sizeof(head_));
    std::memcpy(bytes_.data() + sizeof(head_), inputs_.data(), inputs_.size() * sizeof(PCShaderInput));
    return *reinterpret_cast<const PCShaderInputs*>(bytes_.data());
  }

 private:
  PCShaderInputs head_{};
  std::vector<PCShaderInput> inputs_;
  std::vector<uint8_t> bytes_;  // heap storage: aligned for the records
};

const d3d::VertexElement9* FindUsage(const PCStreamDecl& decl, uint8_t usage, uint8_t index) {
  for (const d3d::VertexElement9& element : decl.GetElements()) {
    // The D3D9 end marker has usage 0 and index 0, the same as a first position, so it is ruled
    // out by its stream.
    if (element.stream != d3d::kDeclEndStream9 && element.usage == usage && element.usageIndex == index) return &element;
  }
  return nullptr;
}

class PCStreamDeclTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d::ResetD3DSystem();
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(manager_->ApplySettings(1, RenderDeviceSettings{}));
    cache_ = std::make_unique<PCStreamDeclCache>(manager_);
  }
  void TearDown() override {
    // The cache was built on the manager, so it has to go before the manager is released.
    cache_.reset();
    ReleasePCDeviceManager();
    d3d::ClearInjectedFailures();
    d3d::ResetD3DSystem();
  }

  PCDeviceManager* manager_ = nullptr;
  std::unique_ptr<PCStreamDeclCache> cache_;
};

TEST_F(PCStreamDeclTest, PackedTypesMapToTheirDeclTypesAndShortTexcoordsAreScaled) {
  Format format = MakeFormat({{"Position", 2}, {"Normal", 5}, {"Texcoord1", 19}});
  PCStreamDecl* plain = cache_->Get(*format);
  ASSERT_EQ(plain->GetElements().size(), 4u) << "three elements and the end";
  EXPECT_EQ(plain->GetElements().back().stream, d3d::kDeclEndStream9);
  ASSERT_NE(FindUsage(*plain, d3d::kDeclUsage9Position, 0), nullptr);
  EXPECT_EQ(FindUsage(*plain, d3d::kDeclUsage9Position, 0)->type, d3d::kDeclType9Float3);
  EXPECT_EQ(FindUsage(*plain, d3d::kDeclUsage9Normal, 0)->type, d3d::kDeclType9UByte4N);
  // Semantic names count texcoords from 1 and D3D9 usage indices from 0, so Texcoord1 is found at
  // index 0.
  EXPECT_EQ(FindUsage(*plain, d3d::kDeclUsage9TexCoord, 0)->type, d3d::kDeclType9Short2);
  EXPECT_EQ(plain->GetStride(), format->stride0);
  ASSERT_NE(plain->GetD3DDeclaration(), nullptr);
  // The device's declaration reports its elements without the end marker, hence 3 here against 4
  // above.
  EXPECT_EQ(plain->GetD3DDeclaration()->GetElements().size(), 3u);

  Inputs inputs(77);
  inputs.Add("Position", 1).Add("Normal", 4).Add("Texcoord1", 9);
  PCStreamDecl* fitted = cache_->GetForShader(*format, inputs.Get());
  EXPECT_NE(fitted, plain);
  EXPECT_FLOAT_EQ(fitted->GetTexcoordScale()[0], kShortTexcoordScale);
  // The pair is a scale and an offset: a normalized byte read as 0 becomes -1, 0.5 becomes 0 and 1
  // stays 1.
  EXPECT_FLOAT_EQ(fitted->GetNormalDecode()[0], 2.0f);
  EXPECT_FLOAT_EQ(fitted->GetNormalDecode()[1], -1.0f) << "a packed normal keeps the decode";
  // The format supplies all three inputs, so no defaults are needed.
  EXPECT_EQ(fitted->GetConstantStream(), nullptr);
  // Fitting to a shader adds a second declaration and leaves the plain one in place.
  EXPECT_EQ(cache_->Get(*format), plain);
  EXPECT_EQ(cache_->GetForShader(*format, inputs.Get()), fitted) << "converted once";
}

TEST_F(PCStreamDeclTest, AMissingInputReadsItsDefaultFromTheConstantStream) {
  Format format = MakeFormat({{"Position", 2}, {"Normal", 2}});
  Inputs inputs(5);
  // Texcoord2 is neither in the format nor given an alternative. It is described between the other
  // two inputs, yet comes third in the declaration because stream 1 sorts after stream 0.
  inputs.Add("Position", 1).Add("Texcoord2", 10, PCShaderInput::kNoAlternative, 0, 0.25f).Add("Normal", 4);
  PCStreamDecl* decl = cache_->GetForShader(*format, inputs.Get());
  const d3d::VertexElement9* texcoord = FindUsage(*decl, d3d::kDeclUsage9TexCoord, 1);
  ASSERT_NE(texcoord, nullptr);
  EXPECT_EQ(texcoord->stream, 1);
  EXPECT_EQ(texcoord->offset, 0);
  EXPECT_EQ(texcoord->type, d3d::kDeclType9Float4);
  EXPECT_EQ(&decl->GetElements()[2], texcoord) << "sorted by stream, then offset";
  // The default is stored as floats, so the scale for short texcoords must not be applied to it.
  EXPECT_FLOAT_EQ(decl->GetTexcoordScale()[1], 1.0f);
  EXPECT_FLOAT_EQ(decl->GetNormalDecode()[0], 1.0f) << "a three-float normal needs no decode";
  EXPECT_FLOAT_EQ(decl->GetNormalDecode()[1], 0.0f);
  const PCStaticVertexBuffer* constants = decl->GetConstantStream();
  ASSERT_NE(constants, nullptr);
  ASSERT_NE(constants->GetD3DBuffer(), nullptr);
  const float expected[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  EXPECT_EQ(std::memcmp(constants->GetD3DBuffer()->GetBytes().data() + constants->GetAllocation().offset, expected,
                        sizeof(expected)),
            0);

  d3d::Device9* device = manager_->GetDevice();
  // One call sets the declaration, stream 1 and both shader constants, which are then read back
  // from the device.
  decl->Apply();
  EXPECT_EQ(device->GetVertexDeclaration(), decl->GetD3DDeclaration());
  EXPECT_EQ(device->GetStreamSource(1).buffer, constants->GetD3DBuffer());
  EXPECT_EQ(device->GetStreamSource(1).stride, 0u) << "every vertex reads the same defaults";
  // The defaults lie somewhere inside a shared block. The stream offset carries that position,
  // which is why the element's own offset can be 0.
  EXPECT_EQ(device->GetStreamSource(1).offset, constants->GetAllocation().offset);
  EXPECT_FLOAT_EQ(device->GetVertexShaderConstantF(kTexcoordScaleRegister)[1], 1.0f);
  EXPECT_FLOAT_EQ(device->GetVertexShaderConstantF(kNormalDecodeRegister)[0], 1.0f);
}

TEST_F(PCStreamDeclTest, ExtraSemanticsTakeTexcoordsFromFourInElementOrder) {
  Format format = MakeFormat({{"Position", 2}, {"InstanceID", 0}, {"PackedNTB", 3}});
  PCStreamDecl* decl = cache_->Get(*format);
  std::vector<uint8_t> extras;
  for (const d3d::VertexElement9& element : decl->GetElements()) {
    // Collected in declaration order, so the comparison checks both the numbers and their order.
    // Starting at 4 keeps them clear of the low indices that the numbered texcoords use.
    if (element.stream == 0 && element.usage == d3d::kDeclUsage9TexCoord) extras.push_back(element.usageIndex);
  }
  EXPECT_EQ(extras, (std::vector<uint8_t>{4, 5}));
}

TEST_F(PCStreamDeclTest, AlternativeChainsEndOnLoopsAndIndicesOutsideTheDescription) {
  Format format = MakeFormat({{"Position", 2}, {"Color1", 4}});
  struct Case {
    const char* name;
    int32_t firstAlternative;
    int32_t secondAlternative;
    bool onStreamZero;
  };
  // Texcoord3 is input 0 and is not in the format. The loop goes 0, 1, 0; index 9 lies outside the
  // three inputs; -7 is negative. All three must end in the default on stream 1. The last case
  // goes 0, 1, 2 and reaches Color1, which the format has.
  const Case cases[] = {
      {"loop", 1, 0, false},
      {"past the end", 9, PCShaderInput::kNoAlternative, false},
      {"negative", -7, PCShaderInput::kNoAlternative, false},
      {"found along the chain", 1, 2, true},
  };
  uint32_t key = 100;
  for (const Case& test : cases) {
    // A new key for each case keeps the cache from answering with the declaration of the case
    // before.
    Inputs inputs(key++);
    inputs.Add("Texcoord3", 11, test.firstAlternative)
        .Add("Texcoord4", 12, test.secondAlternative, PCShaderInput::kFlagNotDeclared)
        .Add("Color1", 7, PCShaderInput::kNoAlternative, PCShaderInput::kFlagNotDeclared);
    PCStreamDecl* decl = cache_->GetForShader(*format, inputs.Get());
    // Two entries are Texcoord3 and the end marker. The format's position is left out too, as this
    // shader does not read it.
    ASSERT_EQ(decl->GetElements().size(), 2u) << test.name << ": only the declared input";
    EXPECT_EQ(decl->GetElements()[0].stream == 0, test.onStreamZero) << test.name;
    // The element keeps the usage index of Texcoord3 even when its data comes from Color1.
    EXPECT_EQ(decl->GetElements()[0].usageIndex, 2) << test.name;
  }
}

TEST_F(PCStreamDeclTest, DeclarationsFollowTheDeviceAndAFailedCreationIsADeviceError) {
  Format format = MakeFormat({{"Position", 2}});
  PCStreamDecl* decl = cache_->Get(*format);
  ASSERT_NE(decl->GetD3DDeclaration(), nullptr);
  d3d::GetD3DSystem().deviceLost = true;
  // The one failing reset forces a new device. The same declaration object is then expected to
  // hold a declaration again.
  d3d::GetD3DSystem().failedDeviceResets = 1;
  manager_->CheckDeviceLost();
  ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  EXPECT_NE(decl->GetD3DDeclaration(), nullptr) << "made again on the new device";

  d3d::InjectFailure(d3d::CallKind::CreateInputLayout, d3d::kError9OutOfVideoMemory);
  // A different format is needed, since the first is already cached and would cause no creation
  // call for the failure to hit.
  Format other = MakeFormat({{"Position", 3}});
  // The cache still returns an object after the failure, only without a D3D declaration.
  PCStreamDecl* failed = cache_->Get(*other);
  EXPECT_EQ(failed->GetD3DDeclaration(), nullptr);
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusDeviceError);
  failed->Apply();  // no device: nothing bound, no crash
  // Neither declaration pointer is used after this, as the cache no longer lists them.
  cache_->Clear();
  EXPECT_EQ(cache_->GetFirst(), nullptr);
}

}  // namespace
}  // namespace zyn
