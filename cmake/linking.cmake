# How the program and the tests are linked.

# The application body in start-up order (optimised builds, with ld.lld): the
# functions that run while the program starts into its workspace
# (app/startup-order.txt, written by bench/startup-order) lie side by side at
# the front of its code. The kernel maps a library's code in blocks around
# each first touch, so the megabyte that runs at start, spread over the whole
# body, kept most of the body resident. A target with the property
# ZORVEL_LINK_LLD is linked by ld.lld; every other by mold when there is one.
option(ZORVEL_STARTUP_ORDER "Lay the application body's start-up code together (needs ld.lld)" ON)
find_program(LLD_PROGRAM ld.lld)
set(ZORVEL_ORDER_BODY OFF)
if(ZORVEL_STARTUP_ORDER AND LLD_PROGRAM AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT ZORVEL_SANITIZE)
  set(ZORVEL_ORDER_BODY ON)
  add_compile_options(-ffunction-sections)
endif()
set(_lld "$<BOOL:$<TARGET_PROPERTY:ZORVEL_LINK_LLD>>")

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
