/*
 * Paints caption buttons from the shared sprite and turns clicks into window commands. HandleEvent
 * maps paint, mouse and press events to a state and calls DrawState, which sets the fade length,
 * paints through the surface-paint pair and records the state drawn. SpriteCell picks the sprite
 * rectangle for a type and state, checking the host window's maximised state on each call. The
 * activated event runs RunWindowCommand, which posts the command to the host window.
 */
#include "toolkit/controls/CaptionButton.h"

#include "toolkit/base/Images.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Painting.h"

namespace {

// Every state change of a caption button fades over frames of this period.
constexpr int CaptionTransitionInterval = 60;
constexpr int HoverFrames = 3;
constexpr int LeaveFrames = 4;

// Where a type's three cells (normal, hot, pressed) start on the sprite,
// and how wide each is.
struct SpriteColumn {
    int type;
    int x[3];
    int width;
};
// Both maximise columns carry the maximise type; RestoreColumn is not in the table and is chosen
// only by the IsZoomed check in SpriteCell.
constexpr SpriteColumn MaximizeColumn = {CaptionButtonMaximize, {120, 149, 178}, 28};
constexpr SpriteColumn RestoreColumn = {CaptionButtonMaximize, {207, 236, 265}, 28};
// Each 28-wide cell is followed by a one-pixel gap, so a type's cells lie 29 apart; close cells
// are 39 wide and 40 apart.
constexpr SpriteColumn SpriteColumns[] = {
    {CaptionButtonClose, {0, 40, 80}, 39},
    MaximizeColumn,
    {CaptionButtonMinimize, {294, 323, 352}, 28},
    {CaptionButtonMenu, {381, 410, 439}, 28},
    {CaptionButtonSkin, {468, 497, 526}, 28},
    {CaptionButtonSettings, {555, 584, 613}, 28},
    {CaptionButtonHelp, {642, 671, 700}, 28},
};
constexpr float CellTop = 2;
constexpr float CellHeight = 19;

}  // namespace

CaptionButton::~CaptionButton() { Destroy(); }

// Worked: a minimise button in the hot state gives (323, 2, 28, 19), and a close button pressed
// gives (80, 2, 39, 19).
RectF SpriteCell(HWND hostWindow, int buttonType, int state) {
    int column = -1;
    switch (state) {
    case -1:
    case CaptionStateNormal:
    case 3:
        column = 0;
        break;
    case CaptionStateHot:
        column = 1;
        break;
    case CaptionStatePressed:
        column = 2;
        break;
    default:
        return RectF(0, 0, 0, 0);
    }
    const SpriteColumn* found = nullptr;
    if (buttonType == CaptionButtonMaximize && hostWindow && IsZoomed(hostWindow)) {
        found = &RestoreColumn;
    } else {
        // Types are unique in the table, so at most one entry matches.
        for (const SpriteColumn& entry : SpriteColumns) {
            if (entry.type == buttonType) found = &entry;
        }
    }
    if (!found) return RectF(0, 0, 0, 0);
    return RectF(static_cast<float>(found->x[column]), CellTop,
                 static_cast<float>(found->width), CellHeight);
}

void CaptionButton::DrawState(ControlHandle, int state, bool force, int frames) {
    // A repeated mouse event for the state already shown paints nothing.
    if (state == drawnState && !force) return;
    // The fade length is stored before painting, so a 0 also clears a count left behind by an
    // earlier hover or leave.
    TransitionFrames(frames);
    PaintContext context;
    // When the surface paint cannot begin, drawnState keeps its old value, so the next call paints
    // again.
    if (!BeginSurfacePaint(*this, context)) return;
    const RectF cell = SpriteCell(hostWindow, buttonType, state);
    if (cell.Width > 0 && cell.Height > 0)
        DrawImagePart(context.graphics, captionSprite, context.rect, cell, true);
    EndSurfacePaint(*this, context);
    drawnState = state;
}

ControlHandle CaptionButton::Create(UINT_PTR parentArg, int x, int y, int width, int height,
                                    int type, std::optional<int> isVisible) {
    // Stored before Control::Create, which sends the created and paint events synchronously; that
    // paint reaches DrawState, which needs the type to pick a cell.
    buttonType = type;
    RectF rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
               static_cast<float>(height));
    // Not focusable, with a 60 ms transition interval; no cursor, frame count or style is given.
    return Control::Create(parentArg, rect, KindCaptionButton, isVisible.value_or(1), 0,
                           std::nullopt, CaptionTransitionInterval);
}

void CaptionButton::RunWindowCommand() {
    HWND target = hostWindow;
    switch (buttonType) {
    case CaptionButtonClose:
        // Posted, not sent: the command runs after this event has returned.
        PostMessageW(target, WM_CLOSE, 0, 0);
        break;
    case CaptionButtonMaximize:
        PostMessageW(target, WM_SYSCOMMAND, IsZoomed(target) ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
    case CaptionButtonMinimize:
        // A window already minimised gets no second minimise.
        if (!IsIconic(target)) PostMessageW(target, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    default:
        break;  // the further kinds carry no window command
    }
}

int CaptionButton::HandleEvent(ControlHandle self, UINT event, WPARAM, LPARAM) {
    switch (event) {
    case EventDestroyed:
        buttonType = 0;
        drawnState = 0;
        return -1;
    case EventPaint:
        DrawState(self, CaptionStateNormal, true, 0);
        return -1;
    case EventMouseEntered:
        DrawState(self, CaptionStateHot, false, HoverFrames);
        return -1;
    case EventMouseLeft:
        DrawState(self, CaptionStateNormal, false, LeaveFrames);
        return -1;
    case WM_LBUTTONDOWN:
        DrawState(self, CaptionStatePressed, false, 0);
        return -1;
    case WM_LBUTTONUP:
        DrawState(self, CaptionStateHot, false, 0);
        return -1;
    case EventMoved:
        // The host re-lays its caption after the window changed state: the
        // maximise glyph follows.
        if (buttonType == CaptionButtonMaximize) DrawState(self, CaptionStateNormal, true, 0);
        return -1;
    case EventActivated:
        // A disabled button still changes its look on hover and press but issues no command.
        if (!disabled) RunWindowCommand();
        return -1;
    case EventPressQuery:
        return 0;
    default:
        return -1;
    }
}
