# Compiler settings every target shares.
#
# Results must be bit-identical to plain double arithmetic in the order the
# code writes it: no contraction into fused multiply-add, and on 32-bit x86
# SSE2 doubles rather than the x87's wider registers.
add_library(uf_settings INTERFACE)
target_compile_options(uf_settings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -ffp-contract=off>
  $<$<AND:$<BOOL:${UF_WERROR}>,$<CXX_COMPILER_ID:GNU,Clang>>:-Werror>)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  target_compile_options(uf_settings INTERFACE -msse2 -mfpmath=sse)
endif()
