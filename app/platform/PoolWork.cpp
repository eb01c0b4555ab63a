/*
 * Runs work on the pool and lets copies of a PoolWork wait for it through a shared event.
 * RunQueued owns and frees the Queued item, swallows any exception, and sets the event last.
 */
#include "app/platform/PoolWork.h"

struct PoolWork::Completion {
    // Manual-reset, so the event stays set and every later wait returns at once.
    HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Completion() {
        if (returned) CloseHandle(returned);
    }
};

struct PoolWork::Queued {
    std::function<void()> work;
    std::shared_ptr<Completion> completion;  // keeps the event until it is set
};

DWORD WINAPI PoolWork::RunQueued(void* parameter) {
    std::unique_ptr<Queued> queued(static_cast<Queued*>(parameter));
    try {
        queued->work();
    } catch (...) {
    }
    // What the work holds goes before anyone waiting sees it return.
    queued->work = nullptr;
    SetEvent(queued->completion->returned);
    return 0;
}

bool PoolWork::Start(std::function<void()> work) {
    auto made = std::make_shared<Completion>();
    // On failure the earlier completion stays, so Wait still reflects the previous work.
    if (!made->returned || !work) return false;
    auto* queued = new Queued{std::move(work), made};
    if (!QueueUserWorkItem(RunQueued, queued, WT_EXECUTELONGFUNCTION)) {
        delete queued;
        return false;
    }
    completion = std::move(made);
    return true;
}

bool PoolWork::Wait(DWORD milliseconds) const {
    return !completion || WaitForSingleObject(completion->returned, milliseconds) == WAIT_OBJECT_0;
}
