# ZORVEL_SANITIZE=ON builds everything with AddressSanitizer (its leak check
# behind ZORVEL_DETECT_LEAKS) and UndefinedBehaviorSanitizer; scripts/test turns it on, so every
# test run is a sanitizer run. Any UBSan report stops the program (no
# recovery), so a finding fails its test instead of scrolling past.
# The tests run with the options below; the leak suppressions name only
# leaks of the system libraries, each with its reason (cmake/lsan.supp).
option(ZORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The leak check (on in scripts/test): a leak in our code fails its test at
# exit. A coroutine waiting for good is one (its frame is never freed), so
# every wait ends when what it waits on goes: requests still on their way when
# their client goes end with a cancel, the splash's minimum time ends with the
# splash, and held platform services release their waiters when destroyed.
option(ZORVEL_DETECT_LEAKS "Fail a sanitizer run on a leak" OFF)

set(ZORVEL_SANITIZER_ENV "")
if(ZORVEL_SANITIZE)
  include(CheckCXXCompilerFlag)
  set(_san address,undefined)
  # Float-to-integer conversions out of range: part of "undefined" in clang,
  # a separate check in GCC.
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=float-cast-overflow)
  check_cxx_compiler_flag(-fsanitize=float-cast-overflow ZORVEL_HAS_FLOAT_CAST_OVERFLOW)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(ZORVEL_HAS_FLOAT_CAST_OVERFLOW)
    string(APPEND _san ,float-cast-overflow)
  endif()
  add_compile_options(-fsanitize=${_san} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_san})
  if(ZORVEL_DETECT_LEAKS)
    set(_leaks 1)
  else()
    set(_leaks 0)
  endif()
  set(ZORVEL_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=${_leaks}:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  message(STATUS "Sanitizers: ${_san}")
endif()
