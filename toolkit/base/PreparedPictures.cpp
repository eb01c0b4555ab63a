#include "toolkit/base/PreparedPictures.h"

#include <future>
#include <mutex>

#include "toolkit/base/Images.h"

namespace {

struct Preparation {
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
    std::future<OwnedBitmap> stretched;
};

std::mutex preparationLock;
std::unique_ptr<Preparation> preparation;

OwnedBitmap DecodeAndStretch(const std::vector<unsigned char>* bytes, int width, int height) {
    LoadedImage image = ImageFromBytes(bytes->data(), bytes->size(), false, true);
    return StretchImage(image.get(), width, height);
}

}  // namespace

OwnedBitmap StretchImage(GpImage* image, int width, int height) {
    if (!image || width <= 0 || height <= 0) return OwnedBitmap();
    Surface surface = MakeSurface(width, height);
    if (!surface.graphics) return OwnedBitmap();
    DrawImageStretched(surface.graphics.get(), image,
                       RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)));
    surface.graphics.reset();
    return std::move(surface.bitmap);
}

void PrepareStretchedPicture(const std::vector<unsigned char>& bytes, int width, int height) {
    auto made = std::make_unique<Preparation>();
    made->bytes = bytes;
    made->width = width;
    made->height = height;
    try {
        // The worker reads the bytes of the record, which outlives it: a
        // record is only dropped after its future has been waited for.
        made->stretched = std::async(std::launch::async, DecodeAndStretch, &made->bytes, width, height);
    } catch (const std::system_error&) {
        return;  // no thread: the picture stretches itself when it paints
    }
    std::unique_ptr<Preparation> earlier;
    {
        std::lock_guard<std::mutex> hold(preparationLock);
        earlier = std::move(preparation);
        preparation = std::move(made);
    }
    if (earlier) earlier->stretched.wait();
}

OwnedBitmap TakeStretchedPicture(const std::vector<unsigned char>& bytes, int width, int height) {
    std::unique_ptr<Preparation> taken;
    {
        std::lock_guard<std::mutex> hold(preparationLock);
        if (!preparation || preparation->width != width || preparation->height != height ||
            preparation->bytes != bytes)
            return OwnedBitmap();
        taken = std::move(preparation);
    }
    return taken->stretched.get();
}
