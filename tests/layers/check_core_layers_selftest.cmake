# Runs the layering check on a small tree with known offences (bad/) and requires it to fail with
# each of them listed, and nothing else.
#   cmake -DCHECK=<check_core_layers.cmake> -DBAD_DIR=<bad> -P check_core_layers_selftest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DCORE_DIR=${BAD_DIR} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with offences:\n${text}")
endif()
set(expected
    "extra/thing.h lies outside the folders of the core"
    "net/peek.h includes state/app_state.h (state comes after net)"
    "state/app_state.h includes app/root_view.h, which is not part of the core"
    "state/app_state.h includes a graphical part of Qt: #include <QtQuick/QQuickItem>"
    "util/text.h includes a graphical part of Qt: #include <QImage>"
    "CMakeLists.txt links Qt6::Gui")
foreach(e ${expected})
    string(FIND "${text}" "${e}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the check did not report \"${e}\":\n${text}")
    endif()
endforeach()
foreach(allowed "includes util/text.h" "includes net/peek.h" "<QString>")
    string(FIND "${text}" "${allowed}" at)
    if(NOT at LESS 0)
        message(FATAL_ERROR "the check reported an allowed include (${allowed}):\n${text}")
    endif()
endforeach()
message(STATUS "The layering check reports every offence of the sample tree")
