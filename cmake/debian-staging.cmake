# Run by cpack after it has installed into its staging folder and before it
# builds the Debian package: Debian wants the manual pages and the changelog
# compressed with gzip -9n, and the changelog to name the packaged version.
set(stage ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

function(gzip_into source target)
    execute_process(COMMAND gzip -9 -n -c ${source} OUTPUT_FILE ${target}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip ${source} failed")
    endif()
endfunction()

file(GLOB manual_pages ${stage}/share/man/man*/*.[1-9])
foreach(page IN LISTS manual_pages)
    gzip_into(${page} ${page}.gz)
    file(REMOVE ${page})
endforeach()

file(STRINGS ${CPACK_ORVALIS_CHANGELOG} first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^orvalis \\(${CPACK_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "${CPACK_ORVALIS_CHANGELOG} begins with '${first_line}', "
        "not with version ${CPACK_PACKAGE_VERSION}: add an entry for it")
endif()
gzip_into(${CPACK_ORVALIS_CHANGELOG} ${stage}/share/doc/orvalis/changelog.gz)
