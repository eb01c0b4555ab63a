// Work run on a thread of the process's thread pool. The pool keeps its
// threads and hands them the next work, so a transfer costs no thread
// start and no thread end of its own (each of them takes the system a
// round of notifications to every loaded library).
#pragma once

#include <functional>
#include <memory>

#include <windows.h>

// Copies share the work: any of them may wait for it. None waits when it
// goes: work still running finishes on its own.
class PoolWork {
public:
    // Queues the work; false when the pool cannot take it (the work is
    // then not run). The work is marked as one that may wait long (for a
    // socket, for other work), which tells the pool to start another
    // thread rather than hold back work queued meanwhile; a work that
    // waits for another one should still wait in slices and give up when
    // its owner does.
    bool Start(std::function<void()> work);
    // Waits up to the given time for the work to return; true once it has,
    // and for work never started. What the work captured is gone by then.
    bool Wait(DWORD milliseconds) const;

private:
    struct Completion;
    struct Queued;
    static DWORD WINAPI RunQueued(void* parameter);

    std::shared_ptr<Completion> completion;
};
