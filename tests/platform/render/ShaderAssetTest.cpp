// The shipped shaders are assets: whatever source the reader has, the shader folder comes through it.
#include <gtest/gtest.h>

#include "platform/assets/AssetReader.h"
#include "platform/render/ShaderLibrary.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Swaps the engine's asset reader for one over files in memory, then loads shaders by name and
// checks the text, the error and the files opened.
class ShaderAssetTest : public EngineFixture {};

TEST_F(ShaderAssetTest, ShippedShadersAndTheirIncludesAreReadThroughTheReader) {
    auto source = std::make_unique<MemoryAssetSource>();
    source->Add("shaders/a.frag", "#include \"common.glsl\"\nvoid main() {}\n")
        .Add("shaders/common.glsl", "// c");
    engine().SetService(std::make_unique<AssetReader>(std::move(source)));
    std::string out, error;
    ASSERT_TRUE(LoadShaderFile(DefaultShaderDir(), "a.frag", out, &error)) << error;
    // common.glsl ends without a newline, yet main must start on its own line or the // comment
    // would swallow it.
    EXPECT_EQ(out, "// c\nvoid main() {}\n");
    EXPECT_FALSE(LoadShaderFile(DefaultShaderDir(), "b.frag", out, &error));
    EXPECT_NE(error.find("asset 'shaders/b.frag': no such file"), std::string::npos) << error;
    // The failed open of b.frag counts too, after a.frag and its include.
    ASSERT_EQ(Assets().opened().size(), 3u);
    EXPECT_EQ(Assets().opened()[1].path, "shaders/common.glsl");
}

}  // namespace
}  // namespace tv::test
