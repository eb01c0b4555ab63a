/*
 * Installs a catalogue entry into the game and explains failures. InstallEntry reads the entry's
 * source and rejects anything that is not a font. It then keeps the original game font through
 * KeepGameFont and writes the bytes over GameFontPath. Finally it refreshes the installed mark and
 * shows the result box. The reason helpers turn a Windows error into a Chinese line for the
 * failure box.
 */
#include "app/GameFontInstall.h"

#include "app/Boxes.h"
#include "app/Catalogue.h"
#include "app/Globals.h"
#include "app/InstalledMark.h"
#include "app/KeptFont.h"
#include "app/MainWindow.h"
#include "app/WorkFiles.h"
#include "app/platform/FontCheck.h"
#include "app/platform/FontFiles.h"
#include "toolkit/base/Toolkit.h"

namespace {

bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Reasons that do not depend on where the write went.
std::wstring CommonReason(DWORD error) {
    // An empty result lets each caller supply its own text for other errors.
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return L"磁盘空间已满，请清理磁盘后再试。";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return L"没有写入权限，请以管理员身份运行 Fontiva 后再试。";
    default:
        return std::wstring();
    }
}

void ShowFailed(const InstallTexts& texts, const std::wstring& reason) {
    std::wstring text = texts.failed;
    if (!reason.empty()) text += L"\r\n" + reason;
    ShowErrorBox(MainWindow.Window(), text);
}

std::wstring KeepFailureReason(DWORD error) {
    std::wstring why = CommonReason(error);
    // An unmapped error is shown by its code; for example, 32 gives "错误代码 32。".
    if (why.empty()) why = L"错误代码 " + std::to_wstring(error) + L"。";
    return L"无法在 configuration 文件夹中保存游戏原来的字体：" + why +
           L"\r\n为免丢失游戏原来的字体，这次没有修改。";
}

}  // namespace

std::wstring InstallFailureReason(DWORD error) {
    // The missing-folder check comes before the error code, because once the game folder is gone
    // any write error is explained by that alone.
    if (!IsFolder(AnsiToWide(GameFolder)))
        return L"找不到游戏文件夹，游戏可能已被移动或卸载：请修复游戏或重新安装后再试。";
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return L"游戏字体正被其他程序使用，游戏可能正在运行：请先关闭游戏再试。";
    case ERROR_FILE_READ_ONLY:
        return L"游戏字体文件是只读的：请去掉它的只读属性后再试。";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_DIRECTORY:
        return L"游戏文件夹里找不到字体文件夹 Game\\DATA\\Fonts：请修复游戏后再试。";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return L"没有写入游戏文件夹的权限：请以管理员身份运行 Fontiva 后再试。";
    default:
        return CommonReason(error);
    }
}

void InstallEntry(int entry, const InstallTexts& texts) {
    const std::wstring source = InstallSourcePath(entry);
    // Entry 1 may be installed from the kept game font instead of a downloaded copy.
    const bool fromKeptCopy = !source.empty() && source == KeptGameFontPath();
    std::string bytes;
    if (source.empty() || !ReadWholeFile(source, bytes)) {
        ShowFailed(texts, L"找不到本地保存的字体文件，请重新下载。");
        return;
    }
    if (!IsFont(bytes)) {
        // A damaged kept copy is only marked, never deleted, because it is the only saved
        // original.
        if (fromKeptCopy) {
            SetKeptCopyDamaged();
            RefreshStatus(entry);
            ShowFailed(texts, L"保存的游戏原来的字体已损坏，无法用它恢复：\r\n"
                              L"请再点一次“一键修改”，下载官方默认字体。");
            return;
        }
        DeleteFileW(source.c_str());
        // The status is refreshed right after the deletion so "- 未下载 -" shows at once.
        RefreshStatus(entry);
        ShowErrorBox(MainWindow.Window(),
                     L"本地保存的字体文件已损坏，已将它删除。\r\n请重新下载这个字体。");
        return;
    }

    DWORD error = 0;
    KeepOutcome kept = KeepGameFont(error);
    if (kept == KeepOutcome::Failed || kept == KeepOutcome::Unreadable) {
        // A Failed keep is explained in terms of the configuration folder; an Unreadable one uses
        // the game-font reasons.
        ShowFailed(texts, kept == KeepOutcome::Failed ? KeepFailureReason(error)
                                                      : InstallFailureReason(error));
        return;
    }
    bool installed = InstallFontBytes(bytes, GameFontPath(), &error);
    // The mark is refreshed whether or not the write succeeded.
    RefreshInstalledMark();
    if (installed)
        ShowBox(MainWindow.Window(), texts.installed);
    else
        ShowFailed(texts, InstallFailureReason(error));
}
