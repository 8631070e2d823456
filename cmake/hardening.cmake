# The hardening Debian builds its packages with: a stack protector, checked
# libc calls where the code is optimised, and relocations made read-only and
# bound at start. The fuzzing build brings its own instrumentation instead.
if(NOT ORVALIS_FUZZ)
    add_compile_options(-fstack-protector-strong
        $<$<AND:$<NOT:$<CONFIG:Debug>>,$<COMPILE_LANGUAGE:C,CXX>>:-D_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
