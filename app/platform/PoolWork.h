// Work run on a thread of the process's thread pool. The pool keeps its
// threads and hands them the next work, so a transfer costs no thread
// start and no thread end of its own (each of them takes the system a
// round of notifications to every loaded library).
#pragma once

#include <functional>
#include <memory>

#include <windows.h>

//
// Copies share the work: any of them may wait for it. None waits when it
// goes: work still running finishes on its own.
class PoolWork {
public:

    // Queues the work; false when the pool cannot take it (the work is
    // then not run). The work may wait long (for a socket, for other
    // work): the pool starts another thread for work queued meanwhile.
    bool Start(std::function<void()> work);
    // Waits up to the given time for the work to return; true once it has,
    // and for work never started. What the work captured is gone by then.
    bool Wait(DWORD milliseconds) const;

private:
    struct Completion;
    std::shared_ptr<Completion> completion;
};
