// Runs work on the main thread from any thread: windows may only be changed
// and destroyed on the thread that made them, so the update check hands
// every window change to the main thread through here.
#pragma once

#include <functional>

// Creates the hidden window the calls arrive through; called once on the
// main thread at start-up.
void StartMainThreadCalls();

// Runs work on the main thread and returns when it has run. Called on the
// main thread, it runs at once. The main thread runs it as soon as it
// retrieves messages (in any message loop, modal ones included).
void RunOnMainThread(const std::function<void()>& work);

// Has the main thread run work when it next retrieves messages, after
// what waits already (a window's first paint, when called from its
// created handler). Runs it at once when it cannot be posted.
void PostToMainThread(std::function<void()> work);
