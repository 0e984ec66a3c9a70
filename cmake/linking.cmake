# How the program and the tests are linked.

# The application body and the platform library in start-up order (optimised
# builds, with ld.lld): the functions that run while the program starts into
# its workspace (cmake/startup-order.txt, written by bench/startup-order) lie
# side by side at the front of their code. The kernel maps a library's code
# in blocks around each first touch, so the megabyte that runs at start,
# spread over the whole body, kept most of the body resident (4.8 of its
# 6.6 MB of code; 1 MB in start-up order). A name no longer in the code is
# skipped; one not yet in the list only lies elsewhere. A target with the
# property ZORVEL_LINK_LLD is linked by ld.lld, every other by mold when there
# is one.
option(ZORVEL_STARTUP_ORDER "Lay the application body's start-up code together (needs ld.lld)" ON)
find_program(LLD_PROGRAM ld.lld)
set(ZORVEL_ORDER_BODY OFF)
if(ZORVEL_STARTUP_ORDER AND LLD_PROGRAM AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT ZORVEL_SANITIZE)
  set(ZORVEL_ORDER_BODY ON)
  add_compile_options(-ffunction-sections)
endif()
set(_lld "$<BOOL:$<TARGET_PROPERTY:ZORVEL_LINK_LLD>>")

# Links `target` (a shared library) in start-up order when the build does.
function(zorvel_link_in_startup_order target)
  if(ZORVEL_ORDER_BODY)
    set(order ${CMAKE_SOURCE_DIR}/cmake/startup-order.txt)
    set_target_properties(${target} PROPERTIES ZORVEL_LINK_LLD ON)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
    target_link_options(${target} PRIVATE "LINKER:--symbol-ordering-file=${order}" "LINKER:--no-warn-symbol-ordering")
  endif()
endfunction()

# mold links the many test executables several times faster than GNU ld.
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12.1)
  add_link_options("$<IF:${_lld},-fuse-ld=lld,-fuse-ld=mold>")
else()
  add_link_options("$<${_lld}:-fuse-ld=lld>")
endif()

# The sanitizer build's executables are not position independent: each test
# program would otherwise carry about 140 MB of relocations for the
# sanitizers' data (a third of its size) and the loader would apply them at
# every start. Optimised builds keep PIE (the address randomised).
if(ZORVEL_SANITIZE)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()
