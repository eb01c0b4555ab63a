/*
 * Decodes and stretches one picture on a worker thread ahead of time and hands the result to the
 * control that asks for it later. A single record, guarded by a mutex, holds a copy of the bytes,
 * the target size and the worker's future. PrepareStretchedPicture fills the record, replacing and
 * waiting out any earlier one; TakePreparedPicture moves it out only when bytes and size match,
 * then waits on the future outside the lock.
 */
#include "toolkit/base/PreparedPictures.h"

#include <future>
#include <mutex>

#include "toolkit/base/Images.h"

namespace {

struct Preparation {
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
    std::future<PreparedPicture> prepared;
};

std::mutex preparationLock;
std::unique_ptr<Preparation> preparation;

// Runs on the worker: decodes in stream mode, so the image stays bound to its stream and block,
// then stretches it; a failed decode gives an empty image and so an empty stretch.
PreparedPicture DecodeAndStretch(const std::vector<unsigned char>* bytes, int width, int height) {
    PreparedPicture picture;
    picture.image = ImageFromBytes(bytes->data(), bytes->size(), false, true);
    picture.stretched = StretchImage(picture.image.get(), width, height);
    return picture;
}

}  // namespace

OwnedBitmap StretchImage(GpImage* image, int width, int height) {
    if (!image || width <= 0 || height <= 0) return OwnedBitmap();
    Surface surface = MakeSurface(width, height);
    if (!surface.graphics) return OwnedBitmap();
    DrawImageStretched(surface.graphics.get(), image,
                       RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)));
    // The graphics is released while the bitmap is still held, so no graphics on it remains once
    // the bitmap is handed out.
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
        made->prepared = std::async(std::launch::async, DecodeAndStretch, &made->bytes, width, height);
    } catch (const std::system_error&) {
        return;  // no thread: the picture stretches itself when it paints
    }
    std::unique_ptr<Preparation> earlier;
    {
        std::lock_guard<std::mutex> hold(preparationLock);
        earlier = std::move(preparation);
        preparation = std::move(made);
    }
    // The replaced record is waited for outside the lock, so its decode never holds up a
    // TakePreparedPicture for the new one; only after that wait is it dropped.
    if (earlier) earlier->prepared.wait();
}

PreparedPicture TakePreparedPicture(const std::vector<unsigned char>& bytes, int width, int height) {
    std::unique_ptr<Preparation> taken;
    {
        std::lock_guard<std::mutex> hold(preparationLock);
        // A mismatch in size or bytes leaves the record in place for its own caller and returns an
        // empty picture.
        if (!preparation || preparation->width != width || preparation->height != height ||
            preparation->bytes != bytes)
            return PreparedPicture();
        taken = std::move(preparation);
    }
    // get() blocks until the worker finishes; the record, bytes included, lives until after that.
    return taken->prepared.get();
}
