# pvex_library(name DIR folder [DEPS ...]): a static library of the neutral sources of a folder
# plus those of its platform subfolder (folder/posix or folder/win32), when there is one.
function(pvex_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB neutral CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB platform CONFIGURE_DEPENDS ${ARG_DIR}/${PVEX_PLATFORM}/*.cpp)
  if(NOT neutral AND NOT platform)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${neutral} ${platform})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  pvex_warnings(${name})
endfunction()

# Where the win32 deliverables land, as the simulator folder expects them.
set(PVEX_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
