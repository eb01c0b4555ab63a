// The number of GDI objects this process holds, as Windows itself counts
// them, for tests that check a teardown gives back every DC, bitmap and
// region it made.
//
// On Windows GetGuiResources(GR_GDIOBJECTS) answers. Wine 8 answers 0 for
// it (ERROR_CALL_NOT_IMPLEMENTED); there the count comes from the process's
// GDI handle table, which Wine keeps where Windows keeps it (the PEB's
// GdiSharedHandleTable) in the layout of 64-bit Windows: 0x10000 entries of
// 24 bytes whose type byte (offset 14) is 0 for a free slot. Every live GDI
// object of the process has exactly one entry there.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstdint>

inline long GdiObjectCount() {
    GdiFlush();
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted) return static_cast<long>(counted);
#ifdef _WIN64
    constexpr size_t TableOffset = 0xF8;
#else
    constexpr size_t TableOffset = 0x94;
#endif
    constexpr size_t EntrySize = 24, TypeOffset = 14, Entries = 0x10000;
    const auto* peb = reinterpret_cast<const unsigned char*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    const auto* table = *reinterpret_cast<const unsigned char* const*>(peb + TableOffset);
    if (!table) return -1;
    long live = 0;
    for (size_t i = 0; i < Entries; ++i) {
        if (table[i * EntrySize + TypeOffset]) ++live;
    }
    return live;
}
