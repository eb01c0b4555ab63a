// Picture: scale modes, background, border and focus cue on a real surface,
// GIF playback with the image's own delays, and icon pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pictures/PictureFixtures.h"
#include "support/SurfacePixels.h"
#include "support/TestWindow.h"
#include "toolkit/base/PreparedPictures.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/base/Primitives.h"

namespace {

// Close colours: the resampler may soften a pixel by a step or two.
bool Near(ARGB a, ARGB b, int tolerance = 6) { return ChannelsNear(a, b, tolerance); }

// Delays long enough that the real timer never fires while a test ticks.
const std::vector<int> Forever = {6000, 6000, 6000};

class PictureTest : public testing::Test {
protected:
    TestWindow window{320, 240, WS_POPUP, CaptionlessHost()};

    void Tick(const Picture& picture) {
        SendMessageW(window.window, WM_TIMER, picture.handle, 0);
    }
    // The solid frame a GIF picture shows, or -1.
    int ShownFrame(const Picture& picture) {
        ARGB pixel = SurfacePixel(picture, 4, 4);
        for (int i = 0; i < 5; ++i)
            if (Near(pixel, GifColors[i])) return i + 1;
        return -1;
    }
};

// ---- Drawing ------------------------------------------------------------------------

TEST_F(PictureTest, ScaleModesPlaceTheImage) {
    struct Probe {
        int x, y;
        ARGB expected;  // 0: transparent
    };
    struct Case {
        int mode;
        RECT slice;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // natural size at the top-left
        {0, {0, 0, 0, 0}, {{2, 2, RingCorner}, {10, 10, RingCentre}, {19, 19, RingCorner},
                           {25, 10, 0}, {10, 25, 0}}},
        // stretched over 60 x 40: a corner is 15 x 10
        {1, {0, 0, 0, 0}, {{7, 4, RingCorner}, {30, 20, RingCentre}, {30, 4, RingTopBottom},
                           {4, 20, RingSides}, {57, 37, RingCorner}}},
        // natural size centred: the image spans (20, 10)-(39, 29)
        {2, {0, 0, 0, 0}, {{21, 11, RingCorner}, {30, 20, RingCentre}, {38, 28, RingCorner},
                           {10, 20, 0}, {45, 20, 0}, {30, 5, 0}}},
        // nine-slice (5, 5, 10, 10): corners keep 5 x 5, the rest stretches
        {3, {5, 5, 15, 15}, {{2, 2, RingCorner}, {57, 37, RingCorner}, {57, 2, RingCorner},
                             {30, 2, RingTopBottom}, {2, 20, RingSides}, {30, 20, RingCentre},
                             {8, 8, RingCentre}, {45, 28, RingCentre}}},
        // nine-slice without a centre rectangle: as mode 0
        {3, {0, 0, 0, 0}, {{2, 2, RingCorner}, {10, 10, RingCentre}, {25, 10, 0}}},
        // any other mode draws no image
        {7, {0, 0, 0, 0}, {{2, 2, 0}, {10, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Picture picture;
        ASSERT_NE(0u, picture.Create(window.parent(), 10, 10, 60, 40, RingBmp(), 0, 0, 0, c.mode,
                                     c.slice));
        ASSERT_NE(nullptr, picture.image.get());
        EXPECT_EQ(1, picture.frameCount);
        EXPECT_EQ(std::vector<int>{10}, picture.frameDelays);
        for (const Probe& p : c.probes) {
            ARGB pixel = SurfacePixel(picture, p.x, p.y);
            if (p.expected == 0)
                EXPECT_EQ(0, static_cast<int>(pixel >> 24)) << p.x << "," << p.y;
            else
                EXPECT_TRUE(Near(p.expected, pixel)) << p.x << "," << p.y << " " << std::hex << pixel;
        }
    }
}

// A still picture stretched to its size keeps one stretched copy, and may
// take one prepared on a worker thread; either way it shows exactly the
// pixels of the image stretched straight onto a surface, also after its
// image or its size changes.
TEST_F(PictureTest, StretchedCopiesShowTheSamePixelsAsAStretch) {
    auto straight = [](const std::vector<unsigned char>& bytes, int width, int height) {
        LoadedImage image = ImageFromBytes(bytes.data(), bytes.size(), false, true);
        Surface surface = MakeSurface(width, height);
        DrawImageStretched(surface.graphics.get(), image.get(),
                           RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)));
        std::vector<ARGB> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                ARGB pixel = 0;
                GdipBitmapGetPixel(surface.bitmap.get(), x, y, &pixel);
                pixels.push_back(pixel);
            }
        return pixels;
    };
    const std::vector<unsigned char> ring = RingBmp();
    const std::vector<unsigned char> gif = SolidFramesGif({10});

    // Made by the picture itself, then once more after a resize and after
    // a new image.
    {
        Picture picture;
        ASSERT_NE(0u, picture.Create(window.parent(), 10, 10, 61, 37, ring));
        EXPECT_EQ(straight(ring, 61, 37), SurfacePixels(picture));
        picture.Move(10, 10, 90, 50);
        picture.Paint(picture.handle);
        EXPECT_EQ(straight(ring, 90, 50), SurfacePixels(picture));
        picture.Image(gif);
        EXPECT_EQ(straight(gif, 90, 50), SurfacePixels(picture));
    }
    // Prepared beforehand: taken by the picture of the same bytes and size,
    // and by no other.
    PrepareStretchedPicture(ring, 61, 37);
    {
        Picture other;
        ASSERT_NE(0u, other.Create(window.parent(), 10, 10, 62, 37, ring));
        EXPECT_EQ(straight(ring, 62, 37), SurfacePixels(other));
        Picture picture;
        ASSERT_NE(0u, picture.Create(window.parent(), 10, 10, 61, 37, ring));
        EXPECT_EQ(straight(ring, 61, 37), SurfacePixels(picture));
    }
    EXPECT_FALSE(TakePreparedPicture(ring, 61, 37).stretched) << "a preparation is taken once";
    PrepareStretchedPicture(ring, 30, 30);
    EXPECT_FALSE(TakePreparedPicture(gif, 30, 30).stretched);
    PreparedPicture prepared = TakePreparedPicture(ring, 30, 30);
    ASSERT_TRUE(prepared.stretched);
    EXPECT_EQ(30u, ImageWidth(prepared.stretched.get()));
    ASSERT_TRUE(prepared.image);
    EXPECT_EQ(ImageWidth(LoadedImage(ImageFromBytes(ring.data(), ring.size(), false, true)).get()),
              ImageWidth(prepared.image.get()));
}

TEST_F(PictureTest, BackgroundBorderAndFocusCue) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 60, 40, {}, 0, 0xFF00FF00, 0, 1, RECT{0, 0, 0, 0},
                   static_cast<int>(0xFFFF0000));
    EXPECT_EQ(nullptr, picture.image.get());  // no bytes: background and border only
    EXPECT_EQ(0, picture.frameCount);
    EXPECT_EQ(0xFFFF0000u, SurfacePixel(picture, 0, 20));   // border
    EXPECT_EQ(0xFFFF0000u, SurfacePixel(picture, 59, 20));
    EXPECT_EQ(0xFF00FF00u, SurfacePixel(picture, 30, 20));  // background
    EXPECT_EQ(1, picture.focusable);
    EXPECT_EQ(KindPicture, picture.kind);

    picture.BackColor(0xFF0000FF);
    EXPECT_EQ(0xFF0000FFu, SurfacePixel(picture, 30, 20));

    Picture cue;
    cue.Create(window.parent(), 100, 10, 60, 40, {});
    window.host.focusCueControl = cue.handle;
    cue.Redraw();
    int dashes = 0;
    for (int y = 0; y < 40; ++y) dashes += Near(SurfacePixel(cue, 59, y), 0, 4) ? 0 : 1;
    EXPECT_GT(dashes, 5);
    EXPECT_LT(dashes, 40);
}

TEST_F(PictureTest, BackgroundStopsOnePixelShortOfTheRightAndBottom) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 30, 20, {}, 0, 0xFF00FF00);
    EXPECT_EQ(0xFF00FF00u, SurfacePixel(picture, 28, 18));
    EXPECT_EQ(0u, SurfacePixel(picture, 29, 10));
    EXPECT_EQ(0u, SurfacePixel(picture, 10, 19));
}

TEST_F(PictureTest, UndecodableBytesLeaveNoImage) {
    Picture picture;
    const std::vector<unsigned char> junk(100, 0x5A);
    ASSERT_NE(0u, picture.Create(window.parent(), 10, 10, 30, 20, junk, 1));
    EXPECT_EQ(nullptr, picture.image.get());
    EXPECT_EQ(0, picture.frameCount);
    EXPECT_TRUE(picture.frameDelays.empty());
    Tick(picture);  // nothing to play: the timer goes
    EXPECT_EQ(junk, picture.Image());
}

// ---- Animation ------------------------------------------------------------------------

TEST_F(PictureTest, GifFramesAndDelaysAreRead) {
    struct Case {
        std::vector<int> delays;
        int fixZero;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{20, 50, 30}, 0, {20, 50, 30}},
        {{0, 0}, 0, {0, 0}},
        {{0, 7, 0}, 1, {10, 7, 10}},
    };
    for (const Case& c : cases) {
        Picture picture;
        picture.Create(window.parent(), 10, 10, 8, 8, SolidFramesGif(c.delays), 0, 0, c.fixZero);
        EXPECT_EQ(static_cast<int>(c.delays.size()), picture.frameCount);
        EXPECT_EQ(c.expected, picture.frameDelays);
        EXPECT_EQ(1, ShownFrame(picture));
    }
}

TEST_F(PictureTest, TicksStepThroughTheFramesAndWrap) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 8, 8, SolidFramesGif(Forever), 1);
    std::vector<int> shown{ShownFrame(picture)};
    for (int i = 0; i < 4; ++i) {
        Tick(picture);
        shown.push_back(ShownFrame(picture));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2}), shown);
}

// Frame 1 waits for the delay of frame 2, frame 2 for that of frame 3, and
// the last frame for that of frame 1: with a first delay of a minute the
// animation runs through to frame 3 and rests there.
TEST_F(PictureTest, EachFrameWaitsForTheDelayOfTheFrameAfterIt) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 8, 8, SolidFramesGif({6000, 5, 5}), 1);
    EXPECT_EQ(1, ShownFrame(picture));
    ASSERT_TRUE(PumpUntil([&] { return ShownFrame(picture) == 3; }));
    PumpFor(400);
    EXPECT_EQ(3, ShownFrame(picture));
}

TEST_F(PictureTest, StoppingReturnsToTheFirstFrame) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 8, 8, SolidFramesGif(Forever), 1);
    Tick(picture);
    Tick(picture);
    ASSERT_EQ(3, ShownFrame(picture));
    picture.Playing(0);
    EXPECT_EQ(1, ShownFrame(picture));
    Tick(picture);  // the first tick after stopping only kills the timer
    Tick(picture);
    EXPECT_EQ(1, ShownFrame(picture));

    picture.Playing(1);  // restarts from frame 1
    EXPECT_EQ(1, ShownFrame(picture));
    Tick(picture);
    EXPECT_EQ(2, ShownFrame(picture));
}

TEST_F(PictureTest, DisabledGifIsNotRedrawn) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 8, 8, SolidFramesGif(Forever), 1);
    Tick(picture);
    ASSERT_EQ(2, ShownFrame(picture));
    picture.Disabled(1);
    for (int i = 0; i < 4; ++i) Tick(picture);
    EXPECT_EQ(2, ShownFrame(picture));
    EXPECT_GT(picture.currentFrame, picture.frameCount);  // the counter runs on
    picture.Disabled(0);
    picture.Redraw();
    EXPECT_EQ(1, ShownFrame(picture));
}

TEST_F(PictureTest, ImageChangeWithATransitionHoldsTheTicksUntilItEnds) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 8, 8, SolidFramesGif(Forever), 1);
    picture.Image(SolidFramesGif({6000, 6000}), 0, 2, 20);
    EXPECT_EQ(0, picture.imageTransition);
    EXPECT_EQ(2, picture.frameCount);
    Tick(picture);  // ignored while the change fades in
    EXPECT_EQ(2, picture.currentFrame);
    ASSERT_TRUE(PumpUntil([&] { return picture.imageTransition == -1; }));
    Tick(picture);
    EXPECT_EQ(2, ShownFrame(picture));

    picture.Image(RingBmp());  // without a transition: at once
    EXPECT_EQ(-1, picture.imageTransition);
    EXPECT_EQ(1, picture.frameCount);
    EXPECT_TRUE(Near(RingCentre, SurfacePixel(picture, 4, 4)));
}

TEST_F(PictureTest, CreateAgainAfterDestroyReleasesAndReloads) {
    Picture picture;
    picture.Create(window.parent(), 10, 10, 8, 8, SolidFramesGif(Forever), 1);
    picture.Destroy();
    EXPECT_EQ(nullptr, picture.image.get());
    EXPECT_EQ(0, picture.playing);
    EXPECT_TRUE(picture.imageBytes.empty());
    picture.Create(window.parent(), 10, 10, 20, 20, RingBmp(), 0, 0, 0, 0);
    EXPECT_TRUE(Near(RingCorner, SurfacePixel(picture, 1, 1)));
}

// ---- Icons ----------------------------------------------------------------------------

// A 16 x 16 icon whose 32-bit colour bitmap is blue in the left half and
// red in the right, with the given alpha in the left half (right half 0),
// and a mask that is transparent in the bottom half.
HICON MakeIcon(BYTE leftAlpha) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = x < 8 ? (static_cast<DWORD>(leftAlpha) << 24) | 0x0000FF : 0x00FF0000;
    // Mask rows of 16 bits (WORD-aligned): 0 opaque, 1 transparent.
    BYTE maskBits[32] = {};
    for (int y = 8; y < 16; ++y) maskBits[y * 2] = maskBits[y * 2 + 1] = 0xFF;
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, maskBits);
    ICONINFO parts{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&parts);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

ARGB BitmapPixel(GpBitmap* bitmap, int x, int y) {
    ARGB pixel = 0;
    GdipBitmapGetPixel(bitmap, x, y, &pixel);
    return pixel;
}

TEST(ImageFromIcon, KeepsTheIconsOwnAlpha) {
    HICON icon = MakeIcon(128);
    const OwnedBitmap owner = ImageFromIcon(icon);
    GpBitmap* bitmap = owner.get();
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(16u, ImageWidth(bitmap));
    EXPECT_EQ(128, static_cast<int>(BitmapPixel(bitmap, 2, 2) >> 24));
    EXPECT_EQ(0xFFu, BitmapPixel(bitmap, 2, 2) & 0xFF);            // blue
    EXPECT_EQ(128, static_cast<int>(BitmapPixel(bitmap, 2, 12) >> 24));  // mask not applied
    EXPECT_EQ(0, static_cast<int>(BitmapPixel(bitmap, 12, 2) >> 24));    // alpha 0 stays 0
    DestroyIcon(icon);
}

TEST(ImageFromIcon, AppliesTheMaskWhenTheIconHasNoAlpha) {
    HICON icon = MakeIcon(0);
    const OwnedBitmap owner = ImageFromIcon(icon);
    GpBitmap* bitmap = owner.get();
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(16u, ImageHeight(bitmap));
    EXPECT_TRUE(Near(0xFF0000FF, BitmapPixel(bitmap, 2, 2)));
    EXPECT_TRUE(Near(0xFFFF0000, BitmapPixel(bitmap, 12, 2)));
    EXPECT_EQ(0, static_cast<int>(BitmapPixel(bitmap, 2, 12) >> 24));  // masked out
    DestroyIcon(icon);
}

TEST_F(PictureTest, IconPictureIsAStillImage) {
    HICON icon = MakeIcon(255);
    Picture picture;
    ASSERT_NE(0u, picture.CreateFromIcon(window.parent(), 10, 10, 32, 32, icon));
    DestroyIcon(icon);  // the picture keeps its own copy
    EXPECT_EQ(1, picture.frameCount);
    EXPECT_EQ(std::vector<int>{10}, picture.frameDelays);
    EXPECT_TRUE(picture.imageBytes.empty());
    EXPECT_TRUE(Near(0xFF0000FF, SurfacePixel(picture, 4, 4), 12));  // stretched 2x
    EXPECT_EQ(0, static_cast<int>(SurfacePixel(picture, 28, 4) >> 24));
    EXPECT_EQ(nullptr, ImageFromIcon(nullptr).get());
}

}  // namespace
