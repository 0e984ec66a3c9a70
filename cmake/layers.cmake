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

# zorvel_layer(<target> FOLDER <folder> [LINKS <targets>...] [PCH <headers>...])
# A static library of application code in <folder>; the folder's own
# CMakeLists.txt adds the sources with target_sources(<target> PRIVATE ...).
function(zorvel_layer target)
  cmake_parse_arguments(L "" "FOLDER" "LINKS;PCH" ${ARGN})
  add_library(${target} STATIC)
  zorvel_include_folder(${target} ${L_FOLDER})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  if(L_PCH)
    target_precompile_headers(${target} PRIVATE ${L_PCH})
  endif()
endfunction()

# The precompiled headers of the layers with widgets; the core layer uses the
# first two only.
set(ZORVEL_CORE_PCH <QtCore> <QtNetwork> <QCoro/QCoroTask>)
set(ZORVEL_WIDGETS_PCH <QtCore> <QtGui> <QtWidgets> <QCoro/QCoroTask>)

# zorvel_feature(<name> [LINKS <other features>...]): the library of the
# feature folder <name> (target zorvel_<name>), on the engine and the shell.
macro(zorvel_feature name)
  cmake_parse_arguments(F "" "" "LINKS" ${ARGN})
  zorvel_layer(zorvel_${name} FOLDER ${name} LINKS zorvel_resources zorvel_shell ${F_LINKS} PCH ${ZORVEL_WIDGETS_PCH})
endmacro()
