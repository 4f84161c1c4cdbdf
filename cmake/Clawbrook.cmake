# Shared compile settings for every Clawbrook target.
add_library(clawbrook_options INTERFACE)
target_compile_options(clawbrook_options INTERFACE -Wall -Wextra)
# Rules must give the same numbers under every compiler and optimisation level.
target_compile_options(clawbrook_options INTERFACE -ffp-contract=off)
if(CLAWBROOK_SANITIZE)
  target_compile_options(clawbrook_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(clawbrook_options INTERFACE -fsanitize=address,undefined)
endif()

# clawbrook_folder_library(NAME DEPS...): one library from every .cpp of the current folder
# and its subfolders listed in SUBDIRS, so a new file needs no edit here.
function(clawbrook_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(NOT sources)
    # A folder whose code has not been written yet still links as a dependency.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE clawbrook_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC clawbrook_options ${ARG_DEPS})
endfunction()

# clawbrook_test_folder(NAME DIR DEPS...): one test program from every .cpp in tests/DIR.
function(clawbrook_test_folder name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE clawbrook_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE CLAWBROOK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
