/*
 * Follows a PNG from its raw bytes to pixels. FromPng already knows the size, Pixels decodes on
 * demand, and DropDecoded throws away what can be decoded again. Textures filled or left empty in
 * memory are checked against that, since they have no PNG to go back to.
 */
#include "engine/render/Texture.h"

#include "support/Folders.h"
#include "support/RuntimeTest.h"

#include <fstream>
#include <sstream>

namespace Tests {
namespace {

struct Textures : RuntimeTest {
    Textures() { Start(); }

    /// A shipped picture of 128 by 128 pixels.
    static std::string Heart() {
        std::ifstream file(SourcePath("assets/UI/Heart.png"), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
};

TEST_F(Textures, APngIsDecodedWhenItsPixelsAreAskedForAndAgainAfterTheyAreDropped) {
    const auto texture = Texture::FromPng("UI/Heart.png", Heart());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 128);
    EXPECT_EQ(texture->height, 128);
    EXPECT_FALSE(texture->IsTarget());
    EXPECT_TRUE(texture->pixels.empty());

    const std::vector<std::uint8_t> first = texture->Pixels();
    ASSERT_EQ(first.size(), 128u * 128 * 4);
    // A buffer of zeros alone would pass the size check, so at least one byte must differ from 0.
    EXPECT_NE(std::count(first.begin(), first.end(), 0), static_cast<std::ptrdiff_t>(first.size()));
    texture->DropDecoded();
    EXPECT_EQ(texture->Pixels(), first);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(Textures, BytesThatAreNoPngFailAtOnceAndABrokenBodyWhenDecoded) {
    EXPECT_EQ(Texture::FromPng("UI/Text.png", "plain text"), nullptr);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find("UI/Text.png is not a PNG picture"), std::string::npos);
    log->Clear();

    // The first 120 bytes still hold the PNG header with the size, so creation succeeds and the
    // damage shows up when the pixels are asked for.
    const auto cut = Texture::FromPng("UI/Cut.png", Heart().substr(0, 120));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->width, 128);
    EXPECT_TRUE(cut->Pixels().empty());
    // The second request must come back empty too, without logging the error again.
    EXPECT_TRUE(cut->Pixels().empty());
    EXPECT_FALSE(cut->IsTarget());
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find("UI/Cut.png is a broken PNG picture"), std::string::npos);
}

TEST_F(Textures, PixelsInMemoryStayWhenDecodedOnesAreDropped) {
    Texture target;
    target.width = 2;
    target.height = 2;
    EXPECT_TRUE(target.IsTarget());

    Texture drawn = target;
    // 2 * 2 pixels of 4 bytes make 16.
    drawn.pixels.assign(16, 9);
    EXPECT_FALSE(drawn.IsTarget());
    drawn.DropDecoded();
    EXPECT_EQ(drawn.Pixels(), std::vector<std::uint8_t>(16, 9));
}

} // namespace
} // namespace Tests
