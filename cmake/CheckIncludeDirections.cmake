# Fails when a source file under SRC_DIR includes a header of a folder that
# its own folder may not include. Run as a test (tests/tree); the README's
# "Where things are" says the same in words.
#
#   cmake -DSRC_DIR=<src> -P CheckIncludeDirections.cmake
cmake_minimum_required(VERSION 3.25)

# The folders each top-level folder of src/ may include besides itself. The
# processors sit above the buses: a bus module that needs a processor belongs
# in cpu/. core assembles the machines (the factory registers every folder's
# classes, Platform finds each machine's special children), so it knows all.
set(allowed_core bus cpu debugger devices host machines)
set(allowed_bus core host)
set(allowed_host core devices)
set(allowed_cpu core bus)
set(allowed_debugger core cpu host)
set(allowed_devices core bus cpu host)
set(allowed_machines core bus cpu devices host)
set(allowed_frontend-full core host)
set(allowed_frontend-lite core host)

if(NOT SRC_DIR OR NOT IS_DIRECTORY "${SRC_DIR}")
  message(FATAL_ERROR "SRC_DIR must name the source tree")
endif()

file(GLOB_RECURSE sources RELATIVE "${SRC_DIR}" "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
set(violations "")
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(folder STREQUAL source)
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    string(APPEND violations "${source}: folder ${folder} has no include rule in CheckIncludeDirections.cmake\n")
    continue()
  endif()
  file(STRINGS "${SRC_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*" "\\1" target "${line}")
    if(target STREQUAL folder OR target IN_LIST allowed_${folder})
      continue()
    endif()
    if(IS_DIRECTORY "${SRC_DIR}/${target}")
      string(APPEND violations "${source}: ${folder} may not include ${target} (${line})\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the folders' directions:\n${violations}")
endif()
