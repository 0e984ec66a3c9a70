/*
 * Readies the process for the UI, converts its command line to UTF-8 and matches the title bar to
 * the user's theme. prepareProcess falls back to attachDebugConsole, and collectEntryArguments
 * passes each wide argument through toUtf8.
 */
#ifdef _WIN32
#include "win32_host.h"

#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace win32host {

namespace {
constexpr DWORD kImmersiveDarkMode = 20;
constexpr const wchar_t* kThemeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t* kThemeValue = L"AppsUseLightTheme";
} // namespace

void attachDebugConsole()
{
    // Fails when the process already has a console; the streams then stay as they are.
    if (!::AllocConsole())
        return;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

void prepareProcess()
{
    // With no parent console to attach to, one is opened only under a debugger, so an ordinary
    // start shows none.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        attachDebugConsole();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

std::string toUtf8(const wchar_t* text)
{
    if (!text)
        return {};
    // Given -1, the length counts the ending null: "ab" gives 3, and the string below holds 2.
    // Invalid UTF-16 gives 0 and an empty text 1, so both return empty.
    const int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string out(static_cast<size_t>(length - 1), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, out.data(), length, nullptr, nullptr) == 0)
        return {};
    return out;
}

std::vector<std::string> collectEntryArguments()
{
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!argv)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(argv[i]));
    ::LocalFree(argv);
    return arguments;
}

void applyTitleBarTheme(void* windowHandle)
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    if (::RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kThemeValue, RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(static_cast<HWND>(windowHandle), kImmersiveDarkMode, &dark, sizeof(dark));
}

} // namespace win32host
#endif
