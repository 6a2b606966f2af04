/*
 * Shine tests advance the game clock, rasterise the resulting draw list and judge the effect by
 * the brightness along one pixel row. The number of quads tells whether a band is being drawn at
 * all, since the image alone makes one. The fixture fixes the geometry and timing from which the
 * expected indices and moments follow.
 */
#include "engine/ui/ShineEffect.h"

#include "Raster.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "support/RuntimeTest.h"

#include <algorithm>

namespace Tests {
namespace {

/// A dark image 400 by 200 units in the middle of a canvas at its reference size: x from 340 to 740, y from 860 to
/// 1060. Its shine is upright, a quarter of its width, and sweeps for a second every two.
struct Shine : RuntimeTest {
    Shine() {
        Start();
        // Row rasterises at this same size, so canvas units and raster pixels coincide.
        Screen::Instance().size = {1080, 1920};
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        SceneObject& object = SceneObject::Create("Gift", &canvas);
        object.AddComponent<RectTransform>().SetSizeDelta({400, 200});
        image = &object.AddComponent<Image>();
        image->SetColor({0.2f, 0.2f, 0.2f, 1});
        shine = &object.AddComponent<ShineEffect>();
        shine->SetRotation(0);
        shine->SetColor({1, 1, 1, 1});
        shine->SetDuration(1);
        shine->SetInterval(1);
    }

    /// The red of each pixel along the image's middle row, 20 pixels apart from its left edge.
    std::vector<float> Row() {
        Raster raster(1080, 1920);
        raster.Draw(DrawList::Current().quads);
        std::vector<float> row;
        // Twenty samples, with index i at x = 350 + 20 * i. The image's centre, 540, falls between
        // index 9 (530) and index 10 (550).
        for (int x = 350; x < 740; x += 20) {
            row.push_back(raster.At(x, 960).r);
        }
        return row;
    }

    // The index of the brightest sample, the first one if several tie.
    static int Brightest(const std::vector<float>& row) {
        return static_cast<int>(std::ranges::max_element(row) - row.begin());
    }

    Image* image = nullptr;
    ShineEffect* shine = nullptr;
};

TEST_F(Shine, ABrightBandSweepsAcrossTheImageAtIntervals) {
    Frames();
    EXPECT_EQ(DrawList::Current().quads.size(), 1u) << "nothing before it plays";
    shine->Play();
    Run(0.25);
    auto row = Row();
    const int early = Brightest(row);
    Run(0.25);
    row = Row();
    {
        Raster raster(1080, 1920);
        raster.Draw(DrawList::Current().quads);
        raster.SavePng("shine.png");
    }
    const int middle = Brightest(row);
    EXPECT_GT(middle, early) << "the band moves to the right";
    // Only indices 9 and 10 are within 1 of 9.5.
    EXPECT_NEAR(middle, 9.5, 1) << "half way, halfway across";
    EXPECT_GT(row[static_cast<std::size_t>(middle)], 0.75f);
    EXPECT_NEAR(row.front(), 0.2f, 0.01f) << "dark away from the band";
    // Two samples on is 40 pixels to the right of the peak.
    EXPECT_GT(row[static_cast<std::size_t>(middle)], row[static_cast<std::size_t>(middle) + 2]) << "soft edges";

    // This makes 1.25 s since Play: the sweep ended at 1 s and the next starts at 2 s. The run
    // after it reaches 2.25 s, a quarter into the second sweep.
    Run(0.75);
    EXPECT_EQ(DrawList::Current().quads.size(), 1u) << "between sweeps";
    Run(1);
    EXPECT_GT(DrawList::Current().quads.size(), 1u) << "and again";
    shine->Stop();
    Frames();
    EXPECT_EQ(DrawList::Current().quads.size(), 1u);
}

TEST_F(Shine, TheBandShowsOnlyOverTheSpritesOpaquePixels) {
    auto texture = std::make_shared<Texture>();
    texture->width = 4;
    texture->height = 2;
    for (int pixel = 0; pixel < 8; ++pixel) {
        // Columns 0 and 1 are opaque, 2 and 3 clear. Stretched over the image each column is 100
        // pixels wide, so the opaque half ends at x = 540.
        const bool opaque = pixel % 4 < 2;
        texture->pixels.insert(texture->pixels.end(), {50, 50, 50, static_cast<std::uint8_t>(opaque ? 255 : 0)});
    }
    image->SetColor({1, 1, 1, 1});
    image->SetSprite(Sprite::FromTexture(texture));
    // A band as wide as the image reaches well into the clear half at mid sweep, so only the
    // sprite's alpha can keep it dark there.
    shine->SetWidth(1);
    shine->Play();
    Run(0.5);
    const auto row = Row();
    // Index 9 is x = 530, in the opaque half, and index 12 is x = 590, in the clear one. The
    // sprite's own grey is 50 / 255, about 0.2, so 0.6 needs the shine.
    EXPECT_GT(row[9], 0.6f) << "the band's middle over the opaque half";
    EXPECT_EQ(row[12], 0) << "the background shows through the clear half";
}

} // namespace
} // namespace Tests
