/*
 * Exports the library's symbols while it is built on Windows, imports them for its users there,
 * and gives them default visibility elsewhere.
 */
#pragma once

#if defined(_WIN32)
#  if defined(ZORVEL_PLATFORM_BUILD)
#    define ZORVEL_PLATFORM_EXPORT __declspec(dllexport)
#  else
#    define ZORVEL_PLATFORM_EXPORT __declspec(dllimport)
#  endif
#else
#  define ZORVEL_PLATFORM_EXPORT __attribute__((visibility("default")))
#endif
