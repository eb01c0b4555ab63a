// The face of a message box: a light column stretched over the whole skin
// inside the shadow margin, translucent at the top where the title is,
// near opaque behind the message and a little lighter behind the buttons;
// then the box's symbol.
#include "MsgBoxAssets.h"
#include "msgbox/ModalWindow.h"
#include "msgbox/MsgBox.h"
#include "msgbox/MsgBoxLayout.h"
#include "toolkit/base/Images.h"

namespace {

constexpr float FaceInset = 7;
constexpr float SymbolX = 30;
constexpr float SymbolY = 40;
constexpr float SymbolSize = 40;

int WindowNumber(HWND window, const wchar_t* property) {
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, property)));
}

}  // namespace

void PaintBoxFace(HWND window, GpGraphics* graphics, int width, int height) {
    if (!graphics) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);

    const LoadedImage faceImage =
        ImageFromBytes(MsgBoxAssets::face.bytes, MsgBoxAssets::face.size, false);
    if (GpImage* face = faceImage.get()) {
        // Top band: rows 0..95. Middle band: the 21 rows above row 97,
        // mirrored, stretched over the message. Bottom band: rows 129..159
        // behind the buttons.
        DrawImagePart(graphics, face, RectF(FaceInset, FaceInset, w - 14, 96), RectF(0, 0, 1, 96),
                      true);
        DrawImagePart(graphics, face, RectF(FaceInset, 103, w - 14, h - 145), RectF(0, 97, 1, -21),
                      true);
        DrawImagePart(graphics, face, RectF(FaceInset, h - 42, w - 14, 35), RectF(0, 129, 1, 31),
                      true);
    }

    if (WindowNumber(window, WindowFlagsProperty) != ModalMessageBox) return;
    const int cell = SymbolCell(WindowNumber(window, MessageBoxProperty));
    if (cell < 0) return;
    const LoadedImage symbolImage =
        ImageFromBytes(MsgBoxAssets::symbols.bytes, MsgBoxAssets::symbols.size, false);
    if (GpImage* symbols = symbolImage.get())
        GdipDrawImageRectRect(graphics, symbols, SymbolX, SymbolY, SymbolSize, SymbolSize,
                              static_cast<REAL>(cell), 0, SymbolSize, SymbolSize, UnitPixel,
                              nullptr, nullptr, nullptr);
}
