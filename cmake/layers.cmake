# The application's layers, each its own static library that links only the
# layers below it: core, widgets, then the shell and resources (the engine)
# side by side, one library a feature (on both), app (the composition root).
#
# A layer sees the headers of its own folder and of the layers it links, and no
# others: its public include folder holds one link to its own source folder
# (build/layers/<name>/<folder> -> <source>/<folder>), and linking a layer
# passes that folder on. An include of a layer above, or of a feature the
# target does not link, is then "No such file" at compile time.

# zorvel_include_folder(<target> <folder>...): <target> publishes <folder>s of
# the source tree under their own names.
function(zorvel_include_folder target)
  set(dir ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${dir}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${dir}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# Unity builds: each library compiles its sources in batches of
# ZORVEL_UNITY_BATCH files, one compiler run a batch, so the Qt and QCoro
# headers are read once a batch instead of once a file. A batch of 8 keeps an
# edit of one file at about a batch's compile time. Off: one run a file.
option(ZORVEL_UNITY "Compile the application libraries in batches (unity builds)" ON)
set(ZORVEL_UNITY_BATCH 8 CACHE STRING "Source files a unity batch holds")

# zorvel_unity(<target>...): compile <target>s in unity batches when
# ZORVEL_UNITY is on. The files of one batch share one translation unit, so
# names with internal linkage must not clash within a library.
function(zorvel_unity)
  if(ZORVEL_UNITY)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZORVEL_UNITY_BATCH})
  endif()
endfunction()

# zorvel_layer(<target> FOLDER <folder> [LINKS <targets>...] [PCH <headers>...]
#              [PCH_FROM <target>])
# A static library of application code in <folder>; the folder's own
# CMakeLists.txt adds the sources with target_sources(<target> PRIVATE ...).
# PCH_FROM reuses the precompiled header of a lower layer (same headers, same
# flags) instead of building one more.
function(zorvel_layer target)
  cmake_parse_arguments(L "" "FOLDER;PCH_FROM" "LINKS;PCH" ${ARGN})
  add_library(${target} STATIC)
  zorvel_include_folder(${target} ${L_FOLDER})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  if(L_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${L_PCH_FROM})
  elseif(L_PCH)
    target_precompile_headers(${target} PRIVATE ${L_PCH})
  endif()
  zorvel_unity(${target})
endfunction()

# The precompiled headers of the layers with widgets; the core layer uses the
# first two only.
set(ZORVEL_CORE_PCH <QtCore> <QtNetwork> <QCoro/QCoroTask>)
set(ZORVEL_WIDGETS_PCH <QtCore> <QtGui> <QtWidgets> <QCoro/QCoroTask>)

# The feature graph: the features each feature may link (an arrow of the
# graph in the design notes; no cycle). A link that is not listed here stops
# the configuration, so an include of a feature the graph does not allow is
# "No such file" at compile time and cannot be made to compile by linking it.
set(ZORVEL_FEATURE_GRAPH_products "")
set(ZORVEL_FEATURE_GRAPH_expenses money)
set(ZORVEL_FEATURE_GRAPH_sales "")
set(ZORVEL_FEATURE_GRAPH_calendar "")
set(ZORVEL_FEATURE_GRAPH_printing sales)
set(ZORVEL_FEATURE_GRAPH_money printing)
set(ZORVEL_FEATURE_GRAPH_cheques money calendar)
set(ZORVEL_FEATURE_GRAPH_staff money)
set(ZORVEL_FEATURE_GRAPH_invoices sales printing money products staff)
set(ZORVEL_FEATURE_GRAPH_purchases invoices money products)
set(ZORVEL_FEATURE_GRAPH_appointments invoices staff money calendar)
set(ZORVEL_FEATURE_GRAPH_reports money sales)
set(ZORVEL_FEATURE_GRAPH_settings printing money calendar)

# zorvel_check_feature_links(<name> <linked targets>...): stops with an error
# when feature <name> is not in the graph or links a feature the graph does
# not give it.
function(zorvel_check_feature_links name)
  if(NOT DEFINED ZORVEL_FEATURE_GRAPH_${name})
    message(FATAL_ERROR "Feature '${name}' is not in the feature graph (cmake/layers.cmake)")
  endif()
  foreach(target ${ARGN})
    string(REGEX REPLACE "^zorvel_" "" linked ${target})
    if(NOT DEFINED ZORVEL_FEATURE_GRAPH_${linked})
      message(FATAL_ERROR "Feature '${name}' links '${target}', which is not a feature: features link other features only")
    endif()
    list(FIND ZORVEL_FEATURE_GRAPH_${name} ${linked} allowed)
    if(allowed EQUAL -1)
      message(FATAL_ERROR "Feature '${name}' may not link '${linked}': the feature graph gives it only: ${ZORVEL_FEATURE_GRAPH_${name}}")
    endif()
  endforeach()
endfunction()

# zorvel_check_feature_graph(<features>...): checks every link between the
# libraries of <features>, however it was made (the feature's LINKS or a
# target_link_libraries of its own).
function(zorvel_check_feature_graph)
  foreach(feature ${ARGN})
    get_target_property(links zorvel_${feature} LINK_LIBRARIES)
    set(linked_features "")
    foreach(link ${links})
      string(REGEX REPLACE "^zorvel_" "" name "${link}")
      if(NOT name STREQUAL link AND name IN_LIST ARGN)
        list(APPEND linked_features ${link})
      endif()
    endforeach()
    zorvel_check_feature_links(${feature} ${linked_features})
  endforeach()
endfunction()

# zorvel_feature(<name> [LINKS <other features>...]): the library of the
# feature folder <name> (target zorvel_<name>), on the engine and the shell.
# The links must be edges of the feature graph above.
macro(zorvel_feature name)
  cmake_parse_arguments(F "" "" "LINKS" ${ARGN})
  zorvel_check_feature_links(${name} ${F_LINKS})
  zorvel_layer(zorvel_${name} FOLDER ${name} LINKS zorvel_resources zorvel_shell ${F_LINKS} PCH_FROM zorvel_widgets)
endmacro()
