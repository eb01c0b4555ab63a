/*
 * Paints a skinned push button and moves its focus light. OnPaintBackground picks the skin frame
 * for the paint state. When the paint covers the whole surface it draws that frame from a
 * process-wide cache of frames already stretched to a size; otherwise it nine-slices the frame
 * directly, and it draws the light on top while focusLightOn is set. PreviewEvent starts a 100 ms
 * timer named by the control's handle when focus is gained, and stops it when focus is lost or a
 * transition starts. Each tick or transition frame calls AdvanceFocusLight, which walks
 * focusLightPos clockwise along the border, and the button is then repainted.
 */
#include "toolkit/controls/Button.h"

#include <vector>

#include "toolkit/base/Images.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Painting.h"

namespace {

constexpr float Epsilon = 1e-7f;

// Skin frames: 13 x 28, side by side with one-pixel gaps.
constexpr float FrameWidth = 13;
constexpr float FrameHeight = 28;
constexpr float NormalFrameX = 0;
constexpr float HotFrameX = 14;
constexpr float PressedFrameX = 28;
// Left and right columns of 5, a top row of 5 and a bottom row of 8 (the
// bevel and the shadow under it) keep their size.
const RectF FrameCentre(5, 5, 3, 15);

constexpr UINT FocusLightMs = 100;
constexpr float FocusLightStep = 6;
constexpr float FocusLightRadius = 18;
const PointF FocusLightStart(6, 0);

// Hover and focus share the hot frame; any state not listed, the disabled one included, gets the
// normal frame.
float FrameX(int state) {
    switch (state) {
    case StateHover:
    case StateFocused:
        return HotFrameX;
    case StatePressed:
        return PressedFrameX;
    default:
        return NormalFrameX;
    }
}

// The skin frame of a state stretched to a button's size, on a transparent
// surface: the same for every button of that size, so its nine stretched
// pieces (more than the rest of a button's paint together) are drawn once.
struct SizedFrame {
    float frameX;
    int width;
    int height;
    OwnedBitmap look;
};

// A linear search keyed by frame, width and height; a miss renders a new entry that is never
// removed, so the cache grows with each distinct size and state painted.
GpBitmap* SizedSkinFrame(float frameX, int width, int height) {
    // Kept until the process ends, like the skin itself.
    static auto* frames = new std::vector<SizedFrame>();
    for (const SizedFrame& sized : *frames)
        if (sized.frameX == frameX && sized.width == width && sized.height == height)
            return sized.look.get();
    Surface surface = MakeSurface(width, height);
    // No entry is stored when the surface cannot be made, so a later paint of that size tries
    // again.
    if (!surface.graphics) return nullptr;
    const OwnedBitmap frame = CloneImageArea(buttonSkin, RectF(frameX, 0, FrameWidth, FrameHeight));
    DrawImageNineSlice(surface.graphics.get(), frame.get(),
                       RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)), FrameCentre);
    // The graphics drawing on the bitmap is released before the bitmap is kept, so the cache holds
    // the bitmap alone.
    surface.graphics.reset();
    frames->push_back(SizedFrame{frameX, width, height, std::move(surface.bitmap)});
    return frames->back().look.get();
}

// The light: a white glow fading from the centre, seen only through the
// one-pixel ring just inside the skin's border.
void DrawFocusLight(GpGraphics* graphics, const RectF& whole, PointF centre) {
    // The outer shape starts one pixel in from the left and stops three rows above the bottom; for
    // an 80 x 28 button the outer corners passed are (1, 0) and (80, 25), and the inner ones (2,
    // 1) and (79, 24).
    const int left = static_cast<int>(whole.X), top = static_cast<int>(whole.Y);
    const int right = static_cast<int>(whole.X + whole.Width);
    const int bottom = static_cast<int>(whole.Y + whole.Height);
    OwnedRegion outer = RoundRectRegion(left + 1, top, right, bottom - 3, 5);
    OwnedRegion inner = RoundRectRegion(left + 2, top + 1, right - 1, bottom - 4, 5);
    if (!outer || !inner) return;
    // Replacing with the outer region and then excluding the inner one leaves only the band
    // between the two rounded rectangles as the clip.
    GdipSetClipRegion(graphics, outer.get(), CombineModeReplace);
    GdipSetClipRegion(graphics, inner.get(), CombineModeExclude);

    // The glow is a circle of radius 18 around centre, so its square is 36 wide; the brush fades
    // from opaque white at the centre to white of alpha 50 at the circle's edge.
    const float x = centre.X - FocusLightRadius, y = centre.Y - FocusLightRadius;
    const float size = 2 * FocusLightRadius;
    GpPath* rawPath = nullptr;
    GdipCreatePath(FillModeAlternate, &rawPath);
    OwnedPath path(rawPath);
    if (path) {
        GdipAddPathEllipse(path.get(), x, y, size, size);
        GpPathGradient* rawBrush = nullptr;
        GdipCreatePathGradientFromPath(path.get(), &rawBrush);
        OwnedBrush brush(rawBrush);
        if (brush) {
            GdipSetPathGradientCenterColor(rawBrush, ToArgb(0xFFFFFF, 255, 1));
            ARGB surround = ToArgb(0xFFFFFF, 50, 1);
            INT count = 1;
            GdipSetPathGradientSurroundColorsWithCount(rawBrush, &surround, &count);
            GdipFillRectangle(graphics, brush.get(), x, y, size, size);
        }
    }
    // The clip is cleared so that what is painted after the background is not confined to the
    // ring.
    GdipResetClip(graphics);
}

}  // namespace

Button::~Button() { Destroy(); }

int Button::PreviewEvent(ControlHandle self, UINT event, WPARAM, LPARAM) {
    switch (event) {
    case EventCreated:
        // Makes the created control a button kind and puts the light on its first edge.
        kind = KindButton;
        focusLightPhase = LightTop;
        return -1;
    case EventDestroyed:
        focusLightOn = 0;
        KillTimer(hostWindow, self);
        return -1;
    case EventFocusGained:
        focusLightOn = 1;
        // The timer's identifier is the control's handle, so each button on a host keeps its own
        // timer.
        SetTimer(hostWindow, self, FocusLightMs, nullptr);
        focusLightPhase = LightTop;
        focusLightPos = FocusLightStart;
        return 0;
    case EventFocusLost:
        focusLightOn = 0;
        KillTimer(hostWindow, self);
        // Repainted at once, so the light disappears without waiting for a tick.
        Redraw();
        return 0;
    case EventTimer:
        // A tick that was already queued when the focus went.
        if (!focusLightOn) KillTimer(hostWindow, self);
        AdvanceFocusLight();
        Redraw();
        return -1;
    case EventTransitionFrame:
        if (focusLightOn) {
            // Redrawn in place: no snapshot, no screen update; the default
            // transition painter then composes this frame.
            GdipGraphicsClear(surfaceGraphics.get(), 0);
            AdvanceFocusLight();
            Paint(self, state, 0);
        }
        return -1;
    case EventTransitionStarted:
        // While a transition runs, each of its frames moves the light, so the timer is paused to
        // keep it from stepping the light as well.
        if (focusLightOn) KillTimer(hostWindow, self);
        return -1;
    case EventTransitionFinished:
        if (focusLightOn) SetTimer(hostWindow, self, FocusLightMs, nullptr);
        return -1;
    default:
        return -1;
    }
}

int Button::OnPaintBackground(PaintContext& context, int paintState) {
    const RectF& whole = context.rect;
    const int width = static_cast<int>(whole.Width), height = static_cast<int>(whole.Height);
    const bool wholeSurface =
        whole.X == 0 && whole.Y == 0 && IsWholePixels(whole) && width > 0 && height > 0;
    if (buttonSkin && wholeSurface) {
        if (GpBitmap* look = SizedSkinFrame(FrameX(paintState), width, height))
            GdipDrawImageRectI(context.graphics, look, 0, 0, width, height);
    } else if (buttonSkin) {
        const OwnedBitmap frame =
            CloneImageArea(buttonSkin, RectF(FrameX(paintState), 0, FrameWidth, FrameHeight));
        DrawImageNineSlice(context.graphics, frame.get(), whole, FrameCentre);
    }
    // Drawn after the frame, so the light lies over the skin's border.
    if (focusLightOn) DrawFocusLight(context.graphics, whole, focusLightPos);
    return 1;
}

int Button::OnLayout(PaintContext&, int, RectF& caption, RectF& icon) {
    auto move = [](RectF& r, float dx, float dy) {
        OffsetRect(dx, dy, std::nullopt, std::nullopt, r);
    };
    // Layouts 0 and 4 move caption and icon by the same amount, while 2 and 6 move them apart
    // vertically; for 0 both move two pixels left and up, and any other layout leaves both as they
    // are.
    switch (iconLayout) {
    case 0:
        move(caption, -2, -2);
        move(icon, -2, -2);
        break;
    case 4:
        move(caption, 4, -2);
        move(icon, 4, -2);
        break;
    case 2:
        move(icon, 0, -4);
        move(caption, -1, -2);
        break;
    case 6:
        move(icon, 0, 2);
        move(caption, -1, 4);
        break;
    default:
        break;
    }
    return 1;
}

void Button::AdvanceFocusLight() {
    // The travel box is width minus 2 across and height minus 4 down, after truncating to whole
    // pixels; an 80 x 28 button gives 78 by 24.
    const float across = static_cast<float>(static_cast<int>(Width()) - 2);
    const float down = static_cast<float>(static_cast<int>(Height()) - 4);
    float& x = focusLightPos.X;
    float& y = focusLightPos.Y;
    // Worked: from (6, 0) the top edge takes 12 steps of 6 to reach x = 78, the right edge 4 steps
    // to y = 24, the bottom 13 steps back to x = 0 and the left 4 steps to y = 0. After that the
    // top edge starts again at x = 6.
    switch (focusLightPhase) {
    case LightTop:
        x += FocusLightStep;
        // The Epsilon tolerance treats a position within float error of the end as reached, and
        // the end is then set exactly, so the light never runs past a corner.
        if (x - across >= -Epsilon) {
            x = across;
            focusLightPhase = LightRight;
        }
        break;
    case LightRight:
        y += FocusLightStep;
        if (y - down >= -Epsilon) {
            y = down;
            focusLightPhase = LightBottom;
        }
        break;
    case LightBottom:
        x -= FocusLightStep;
        if (x <= Epsilon) {
            x = 0;
            focusLightPhase = LightLeft;
        }
        break;
    case LightLeft:
        y -= FocusLightStep;
        if (y <= Epsilon) {
            y = 0;
            focusLightPhase = LightTop;
        }
        break;
    default:
        // A phase outside the four, such as the 0 a button holds before it is created, restarts
        // the light on the top edge without moving it this step.
        focusLightPhase = LightTop;
        break;
    }
}
