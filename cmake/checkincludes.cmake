# Checks that every library includes only its own headers and those of the
# libraries it stands on, so that reaching into a higher layer or a subsystem
# beside it fails at build time with the file and line, not only as an
# undefined reference at the link check.
#
#   cmake -DRULES=<layers file> -DSRC=<src folder> -DSTAMP=<file> -P checkincludes.cmake
#
# The layers file has one line per library: "folder|allowed,allowed,...".
# An allowed entry is a folder ("core", "core/ui") or one header
# ("app/appstate.h"). An include of a folder's header is allowed when its
# folder is listed exactly: "core" does not allow "core/ui/...".

cmake_minimum_required(VERSION 3.20)

file(STRINGS "${RULES}" layers)
set(problems "")
foreach(layer IN LISTS layers)
  string(REGEX REPLACE "[|,]" ";" parts "${layer}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 allowed)
  file(GLOB files "${SRC}/${folder}/*.cpp" "${SRC}/${folder}/*.h")
  foreach(path IN LISTS files)
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a header beside the file
      endif()
      get_filename_component(header_dir "${header}" DIRECTORY)
      if(header_dir IN_LIST allowed OR header IN_LIST allowed)
        continue()
      endif()
      file(RELATIVE_PATH shown "${SRC}" "${path}")
      string(APPEND problems "  src/${shown} includes \"${header}\": ${folder} does not stand on ${header_dir}\n")
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes across the library layers (see src/CMakeLists.txt):\n${problems}")
endif()
file(TOUCH "${STAMP}")
