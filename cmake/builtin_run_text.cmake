# The built-in run's code and data placed together (see scripts/order-builtin-text). In a static
# GNU/Linux link every function and object gets a section of its own, the linker script
# cmake/builtin-run-text.ld puts the sections that the run without arguments uses before the rest
# of their kind, and the link writes a map beside the program, from which those lists are made.
# Other builds link as they are.
set(KORVANDEL_BUILTIN_RUN_TEXT ${PROJECT_SOURCE_DIR}/cmake/builtin-run-text.ld)
set(KORVANDEL_ORDER_BUILTIN_TEXT OFF)
if(KORVANDEL_EXE_LINK_OPTIONS AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KORVANDEL_ORDER_BUILTIN_TEXT ON)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

function(korvandel_order_builtin_text target)
  if(NOT KORVANDEL_ORDER_BUILTIN_TEXT)
    return()
  endif()
  # The section options again at the link: with link-time optimisation the code is made there.
  target_link_options(${target} PRIVATE -ffunction-sections -fdata-sections
    "LINKER:-T,${KORVANDEL_BUILTIN_RUN_TEXT}"
    "LINKER:-Map=$<TARGET_FILE:${target}>.map")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KORVANDEL_BUILTIN_RUN_TEXT})
endfunction()
