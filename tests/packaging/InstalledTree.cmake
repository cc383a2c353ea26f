# Installs the build into ROOT/usr as `make install` does, checks that the
# programs, the menu entry, its icon and the AppStream metadata are there,
# and validates the installed tree (the metadata's launchable and icon are
# looked up in it). Run by CTest: cmake -DBINARY_DIR=... -DROOT=... -DAPP_ID=...
file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${ROOT}/usr"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(share "${ROOT}/usr/share")
foreach(file "${ROOT}/usr/bin/kalvent" "${ROOT}/usr/bin/kalvent-cli"
             "${ROOT}/usr/libexec/kalvent/kalvent-cli-sheets"
             "${share}/applications/${APP_ID}.desktop"
             "${share}/icons/hicolor/scalable/apps/${APP_ID}.svg"
             "${share}/metainfo/${APP_ID}.metainfo.xml")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The installed kalvent-cli finds its sheet program where it was installed.
execute_process(COMMAND "${ROOT}/usr/bin/kalvent-cli" uniform --torque 10 --speed 100 --shaft output
                        --ratio 2 --sheets "${ROOT}/sheets"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS "${ROOT}/sheets/sheet-1.pdf")
    message(FATAL_ERROR "installed kalvent-cli --sheets (${rc}):\n${out}")
endif()

execute_process(COMMAND desktop-file-validate "${share}/applications/${APP_ID}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "error|warning")
    message(FATAL_ERROR "desktop-file-validate (${rc}):\n${out}")
endif()
execute_process(COMMAND appstreamcli validate-tree --no-net "${ROOT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree (${rc}):\n${out}")
endif()
message(STATUS "${out}")
file(REMOVE_RECURSE "${ROOT}")
