#pragma once
// Windows-only steps of the host, in plain Win32 (no Qt), so that a Windows
// build only has to add them.

#include <string>
#include <vector>

namespace win32host {

// Attaches to the parent's console, or (under a debugger) opens one; then
// initialises COM for the UI thread as a single-threaded apartment.
void prepareProcess();
// Opens a console and points standard output and error at it.
void attachDebugConsole();
// The process's arguments without the program name, as UTF-8; an argument
// that is not valid UTF-16 becomes an empty text in its place.
std::vector<std::string> collectEntryArguments();
// UTF-16 to UTF-8, empty on invalid input.
std::string toUtf8(const wchar_t* text);
// Dark title bar when the user's "AppsUseLightTheme" is 0; unchanged when unreadable.
void applyTitleBarTheme(void* windowHandle);

} // namespace win32host
