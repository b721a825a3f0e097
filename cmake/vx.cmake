# One static library per folder: every .cpp in the folder (not recursive) is a source,
# and the repository root is the include root, so code includes "engine/core/World.h".
# DEPS are our own libraries; SYSTEM the outside libraries the folder wraps, linked privately:
# their headers reach no dependent, so a header of the folder that includes one fails to build
# anywhere else (a folder of headers only passes SYSTEM on).
function(vx_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;SYSTEM" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_SYSTEM})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM})
  endif()
  if(name MATCHES "^engine_")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${ARG_DIR})
    set_target_properties(${name} PROPERTIES VX_SOURCE_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY VX_ENGINE_LIBRARIES ${name})
  endif()
endfunction()

# One test executable per test folder; every .cpp in it is part of it.
function(vx_test_folder name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests find the source and build trees through these macros; SDL's dummy audio driver keeps
  # them off the machine's sound device.
  target_compile_definitions(${name} PRIVATE VX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VX_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # Test names come from the suites' name generators, never from printed parameter values, so
  # they stay the same from one build to the next (ctest -R, --rerun-failed).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order.
function(vx_add_subfolders)
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
