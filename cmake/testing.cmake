# zorvel_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>] [NO_APP])
# One QtTest executable, registered with CTest. Every test runs offscreen in
# Tehran time; its HOME and XDG folders are a fresh temporary folder made by
# the test's main (tests/support/test_main.h). A test links the layer it tests,
# named by ZORVEL_TEST_LAYER in its folder (tests/core: zorvel_core, ...), and
# the LIBS it names; NO_APP tests (host, platform) link no application code.
# The tests of application code compile with the widgets layer's precompiled
# header (Qt Core, Gui, Widgets and QCoro), so each test reads those headers
# from one file instead of parsing them anew.
function(zorvel_add_test name)
  cmake_parse_arguments(T "NO_APP" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_NO_APP)
    target_link_libraries(${name} PRIVATE zorvel_test_env ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE zorvel_test_support ${ZORVEL_TEST_LAYER} ${T_LIBS})
    target_precompile_headers(${name} REUSE_FROM zorvel_widgets)
    # A test includes its .moc itself: the generated moc file is nearly empty,
    # and loading the precompiled header for it would cost more than it saves.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # QtTest's own watchdog (which prints the stack of a hung test) fires ten
  # seconds before CTest would kill the test without a word; Qt 6.4's
  # watchdog can count a slow earlier function against the next one, so it
  # gets the whole test's time, not a share of it.
  math(EXPR function_ms "(${T_TIMEOUT} - 10) * 1000")
  set(env QT_QPA_PLATFORM=offscreen TZ=Asia/Tehran QTEST_FUNCTION_TIMEOUT=${function_ms} LANG=C.UTF-8 ${ZORVEL_SANITIZER_ENV})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
