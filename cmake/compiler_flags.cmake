# Compiler flags, set per compiler for the targets of this project (not forced into the cache).
#
# Exact results are a requirement: IEEE semantics, no fused multiply-add contraction (a fused
# product rounds once where the kernels round twice; the kernel sources also say so themselves).
# Doubles live in SSE registers on x86-64; the kernels' deliberate extended steps use long double.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # The optimised build (CMake gives -O3) keeps debug information.
  add_compile_options($<$<CONFIG:Release>:-g>)
  add_compile_options(-Wall -Wextra -fno-fast-math -ffp-contract=off)
elseif(MSVC)
  add_compile_options(/W4 /fp:precise /fp:contract- /utf-8)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12's basic-block vectoriser folds a pair of double -> float -> double roundings that it
  # has packed into one vector away, as if the float step did not round (the loop vectoriser
  # packs them differently and is not affected). Kernels and the tests' literal oracles depend on
  # exactly such roundings, so no code of ours is built with it.
  add_compile_options(-fno-tree-slp-vectorize)
endif()

if(MINGW)
  # Large test sources exceed the default object format's section count; the programs carry
  # their runtime with them, so that they run where no MinGW is installed (and under Wine).
  add_compile_options(-Wa,-mbig-obj)
  add_link_options(-static)
endif()

if(QUNO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "QUNO_SANITIZE needs GCC or Clang")
  endif()
  # GCC leaves float-to-int conversions out of "undefined"; the kernels convert floats
  # everywhere. Undefined behaviour stops the program like an AddressSanitizer report, so that a
  # test fails.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
