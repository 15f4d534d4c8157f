# CLI11 and nlohmann JSON, header-only Debian packages (libcli11-dev, nlohmann-json3-dev) under
# /usr/include. The Windows cross build must not see /usr/include as a whole (its C library headers
# are the host's), so every build takes the two libraries from a directory of their own in the
# build tree that holds copies of just them.
set(KORVANDEL_HEADER_LIBRARIES_DIR ${CMAKE_BINARY_DIR}/header_libraries/include)
foreach(library_dir CLI nlohmann)
  if(NOT EXISTS /usr/include/${library_dir})
    message(FATAL_ERROR "/usr/include/${library_dir} is missing: install libcli11-dev and nlohmann-json3-dev")
  endif()
  file(COPY /usr/include/${library_dir} DESTINATION ${KORVANDEL_HEADER_LIBRARIES_DIR})
endforeach()
add_library(korvandel_header_libraries INTERFACE)
target_include_directories(korvandel_header_libraries SYSTEM INTERFACE ${KORVANDEL_HEADER_LIBRARIES_DIR})
