# Warnings are errors on every target of ours (not on third-party code built beside it).
set(PVEX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wformat=2 -Wimplicit-fallthrough -Werror)

function(pvex_warnings target)
  target_compile_options(${target} PRIVATE ${PVEX_WARNINGS})
endfunction()
