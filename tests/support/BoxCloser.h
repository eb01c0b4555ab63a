// Closes the message boxes a program under test opens (toolkit windows
// with a given title), from a thread of its own, as a user closing each
// box would: the box answers 1. Counts the boxes it closed and notes the
// symbol of each (its icon value), which tells one box from another.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "msgbox/ModalWindow.h"
#include "toolkit/base/Toolkit.h"

class BoxCloser {
public:
    explicit BoxCloser(std::wstring title = L"Fontiva")
        : title(std::move(title)), worker([this] { Run(); }) {}
    ~BoxCloser() {
        stop = true;
        worker.join();
    }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;

    int Seen() const { return static_cast<int>(Icons().size()); }
    std::vector<int> Icons() const {
        std::lock_guard<std::mutex> hold(lock);
        return icons;
    }

private:
    void Run() {
        HWND last = nullptr;
        while (!stop) {
            HWND box = FindWindowW(ToolkitWindowClass, title.c_str());
            if (box && box != last && IsWindowVisible(box)) {
                last = box;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    icons.push_back(static_cast<int>(
                        reinterpret_cast<INT_PTR>(GetPropW(box, MessageBoxProperty))));
                }
                PostMessageW(box, WM_CLOSE, 0, 0);
            }
            Sleep(50);
        }
    }

    std::wstring title;
    std::atomic<bool> stop{false};
    mutable std::mutex lock;
    std::vector<int> icons;
    std::thread worker;
};
