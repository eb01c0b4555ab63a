/*
 * Drives a MsgBox call from inside its own modal loop. RunBox resets one file-wide Script and
 * installs StartScript as the box's creation hook. StartScript starts a thread timer whose
 * ScriptTick runs the current step every 30 ms until it returns true, then moves on to the next.
 * Steps are closures built by Do, Pause, Xdotool and Post; the ones that need state keep it in
 * shared_ptr captures, so every copy of the std::function sees the same progress. xdotool is
 * launched through /bin/sh and polled through a status file, so no step blocks the loop. RunBox
 * calls must not overlap, since they share the one Script.
 */
#include "BoxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "msgbox/ModalWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

// Time after which a box is closed whatever its script says.
constexpr DWORD BoxLifetime = 30000;

// State of the running script. RunBox resets it before and after each box, so nothing carries over
// from one box to the next.
struct Script {
    std::vector<BoxStep> steps;
    // Index of the step being run; it equals steps.size() once every step has answered true.
    size_t next = 0;
    // Set by StartScript; ScriptTick does nothing while it is null or no longer a window.
    HWND box = nullptr;
    // Id from SetTimer with no window; 0 means no timer, so RunBox kills only one that was
    // started.
    UINT_PTR timer = 0;
    // Tick count at creation, the base of the lifetime check; DWORD subtraction keeps the
    // difference right across a GetTickCount wraparound.
    DWORD started = 0;
    // A step that dispatches messages could let the timer fire again inside ScriptTick; this flag
    // makes such a nested tick return at once.
    bool running = false;
    bool stepBegun = false;  // the step at next has run at least once
    bool closedByLifetime = false;
};
// The single script shared by the timer callback, StartScript and RunBox, so the plain TIMERPROC
// can reach it.
Script script;

// Runs the current step once per tick and advances only on true, so a waiting step simply returns
// false until its condition holds.
void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
    if (script.running || !script.box || !IsWindow(script.box)) return;
    // Steps read positions and send real input, so they wait until the box is shown.
    if (!IsWindowVisible(script.box)) return;
    // Example: started 1000, now 31001 gives 30001 > 30000, so the box gets WM_CLOSE and is
    // flagged.
    if (GetTickCount() - script.started > BoxLifetime) {
        script.closedByLifetime = true;
        PostMessageW(script.box, WM_CLOSE, 0, 0);
        return;
    }
    // A box without a host is skipped on this tick and tried again on the next.
    HostWindow* host = HostFromWindow(script.box);
    if (!host || script.next >= script.steps.size()) return;
    script.running = true;
    // Marked before the call, so RunBox still counts a step whose own input closes the box before
    // it can return true.
    script.stepBegun = true;
    if (script.steps[script.next](script.box, *host)) {
        ++script.next;
        script.stepBegun = false;
    }
    script.running = false;
}

// Creation hook; its two int arguments are ignored. A window-less timer belongs to the thread and
// fires through whatever loop pumps it, here the box's modal loop.
void StartScript(HWND box, int, int) {
    script.box = box;
    script.started = GetTickCount();
    script.timer = SetTimer(nullptr, 0, 30, ScriptTick);
}

// Unique per process and per call: process 412's third call gives …-412-3.status, so parallel
// processes and successive runs never share a file.
std::wstring StatusName() {
    static int runs = 0;
    return L"/tmp/fontiva-msgbox-xdotool-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++runs) + L".status";
}

// Maps a Unix path onto Wine's Z: drive, e.g. /tmp/a.status becomes Z:\tmp\a.status.
std::wstring WindowsName(const std::wstring& unixName) {
    std::wstring name = L"Z:" + unixName;
    for (wchar_t& c : name) c = c == L'/' ? L'\\' : c;
    return name;
}

// Wine starts Unix programs directly but gives no handle to wait on, so a
// shell leaves the exit code in a file under /tmp (drive Z: is the root).
bool StartXdotool(const std::wstring& arguments, const std::wstring& status) {
    // The code is written to a .part file and then renamed, so a reader finds either no file or a
    // whole number.
    std::wstring command = L"/bin/sh -c \"/usr/bin/xdotool " + arguments + L"; echo $? > " +
                           status + L".part && mv " + status + L".part " + status + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW needs a writable command buffer, hence &command[0].
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // Both handles are closed at once; the end of the run is learnt only from the status file.
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    return true;
}

// The exit code once xdotool has ended, else -2.
int XdotoolStatus(const std::wstring& status) {
    const std::wstring name = WindowsName(status);
    FILE* file = _wfopen(name.c_str(), L"r");
    // No file yet means the shell has not finished; -2 tells callers to keep waiting.
    if (!file) return -2;
    int code = -1;
    // A file without a number yields -1, distinct from success (0) and from still running (-2).
    if (fscanf(file, "%d", &code) != 1) code = -1;
    fclose(file);
    // The file is removed once read, so a second read of the same name gives -2; each caller reads
    // it only until a code arrives.
    DeleteFileW(name.c_str());
    return code;
}

}  // namespace

// Runs one box to its end under the script, then checks that every step ran and that the lifetime
// limit was not needed.
int RunBox(const BoxCall& call, std::vector<BoxStep> steps) {
    script = Script();
    script.steps = std::move(steps);
    // A copy, so the hook and beep can be overridden without touching the caller's BoxCall.
    MsgBoxOptions options = call.options;
    options.onCreated = StartScript;
    options.beep = 0;
    // MsgBox blocks until the box closes; the whole script runs inside this call. No title is
    // given, so the box uses its default one.
    int result = MsgBox(call.owner, WideToAnsi(call.text), call.buttons, std::nullopt, call.icon,
                        options);
    // A window-less thread timer outlives the box, so it is killed here; otherwise it would keep
    // ticking during later pumping.
    if (script.timer) KillTimer(nullptr, script.timer);
    // The last step may be the one whose input closes the box.
    EXPECT_EQ(script.steps.size(), script.next + (script.stepBegun ? 1 : 0))
        << "the box closed before its script ended";
    // A lifetime close means the script never closed the box itself.
    EXPECT_FALSE(script.closedByLifetime) << "the box was still open long after its script";
    // Reset again so no later tick or step sees this box's handle or steps.
    script = Script();
    return result;
}

// A one-shot action wrapped as a step that finishes on its first run.
BoxStep Do(std::function<void(HWND, HostWindow&)> action) {
    return [action](HWND box, HostWindow& host) {
        action(box, host);
        return true;
    };
}

// The start time is set on the first run, which happens only once the box is visible. Example:
// first run at 5000 with 300 gives true from tick 5300; 0 gives true at once.
BoxStep Pause(DWORD milliseconds) {
    auto since = std::make_shared<DWORD>(0);
    return [since, milliseconds](HWND, HostWindow&) {
        if (!*since) *since = GetTickCount();
        return GetTickCount() - *since >= milliseconds;
    };
}

// Works in three phases across ticks. The first run starts xdotool and returns false. Later runs
// poll the status file, where -2 means still running. Once a code arrives it is checked to be 0,
// and the step waits 300 ms more before returning true.
BoxStep Xdotool(const std::wstring& arguments) {
    auto status = std::make_shared<std::wstring>();
    auto ended = std::make_shared<DWORD>(0);
    // Copying the shared_ptrs keeps the phase shared by every copy of the step.
    return [=](HWND, HostWindow&) {
        if (status->empty()) {
            *status = StatusName();
            EXPECT_TRUE(StartXdotool(arguments, *status));
            return false;
        }
        if (!*ended) {
            const int code = XdotoolStatus(*status);
            if (code == -2) return false;
            EXPECT_EQ(0, code) << "xdotool " << WideToAnsi(arguments);
            *ended = GetTickCount();
        }
        // Input the X server sent just before xdotool ended.
        return GetTickCount() - *ended >= 300;
    };
}

// Posted rather than sent, so the message is handled by the modal loop after the step returns, not
// inside ScriptTick.
BoxStep Post(UINT message, WPARAM wParam, LPARAM lParam) {
    return Do([=](HWND box, HostWindow&) { PostMessageW(box, message, wParam, lParam); });
}

// Blocking form for use outside a box. It pumps and polls every 10 ms and gives up after 20 s with
// -2. It then pumps 300 ms more so the caused input is delivered. It returns -1 if the shell
// cannot be started.
int RunXdotool(const std::wstring& arguments) {
    const std::wstring status = StatusName();
    if (!StartXdotool(arguments, status)) return -1;
    int code = -2;
    for (DWORD start = GetTickCount(); code == -2 && GetTickCount() - start < 20000;) {
        PumpFor(10);
        code = XdotoolStatus(status);
    }
    PumpFor(300);
    return code;
}

// The third tag field is the button's position and serves as the sort key, so tags s|6|2 and s|1|1
// come back as position 1 then 2 whatever the list order. A third field that is not a number makes
// std::stoi throw.
std::vector<TextControl*> BoxButtons(HostWindow& host) {
    std::vector<std::pair<int, TextControl*>> found;
    for (ControlHandle h = host.firstControl; h; h = ControlFromHandle(h)->nextSibling) {
        Control* control = ControlFromHandle(h);
        if (control->kind != KindTextControl && control->kind != KindButton) continue;
        std::vector<std::wstring> fields = SplitTag(control->tag);
        if (fields.size() != 3) continue;
        found.emplace_back(std::stoi(fields[2]), static_cast<TextControl*>(control));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TextControl*> buttons;
    for (const auto& entry : found) buttons.push_back(entry.second);
    return buttons;
}

// The first label in list order other than the title label, or nullptr if there is none.
Label* MessageLabel(HostWindow& host) {
    for (ControlHandle h = host.firstControl; h; h = ControlFromHandle(h)->nextSibling) {
        Control* control = ControlFromHandle(h);
        if (control->kind == KindLabel && h != host.titleLabel.GetHandle())
            return static_cast<Label*>(control);
    }
    return nullptr;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The float point is truncated to whole pixels before conversion to screen coordinates.
std::wstring Screen(HWND window, float x, float y) {
    POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
    ClientToScreen(window, &p);
    return std::to_wstring(p.x) + L" " + std::to_wstring(p.y);
}

std::wstring PointerTo(HWND window, float x, float y) {
    // Example: (150, 60) gives a move to client (151, 60), then a --sync move to (150, 60), both
    // in screen coordinates.
    return L"mousemove " + Screen(window, x + 1, y) + L" mousemove --sync " + Screen(window, x, y);
}

// The centre in truncated client coordinates, e.g. X 237 and Width 70 give 272.
std::wstring PointerToButton(HWND box, TextControl* button) {
    return PointerTo(box, button->bounds.X + button->bounds.Width / 2,
                     button->bounds.Y + button->bounds.Height / 2);
}

// The layout rectangle is empty, so GDI+ applies no wrapping width; length -1 reads the string to
// its terminator. The 8 x 8 surface only supplies a Graphics.
RectF MeasureMessage(const std::wstring& text) {
    Surface surface = MakeSurface(8, 8);
    // The rendering hint affects measured sizes, so it is set before measuring.
    GdipSetTextRenderingHint(surface.graphics.get(), TextRenderingHintAntiAliasGridFit);
    RectF layout(0, 0, 0, 0), box(0, 0, 0, 0);
    GdipMeasureString(surface.graphics.get(), text.c_str(), -1, defaultFont, &layout, nullptr, &box,
                      nullptr, nullptr);
    return box;
}
