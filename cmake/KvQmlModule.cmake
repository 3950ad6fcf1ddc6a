# One static QML module per folder of qml/, with the C++ types it declares to QML.
#
#   kv_add_qml_module(<target> URI <uri> [CPP_DIR <dir>] [NO_QML] [DEPENDS <module target>...])
#
# Called from the CMakeLists.txt of the module's own folder. The module takes:
#   - every *.qml and *.js file of that folder (none with NO_QML);
#   - every *.cpp and *.h file of CPP_DIR (by default src/app/<last part of the URI, lower case>,
#     e.g. src/app/screens for Kestrovane.Screens), where its view-models declare themselves with
#     QML_ELEMENT (or QML_FOREIGN + QML_SINGLETON). They may use the application glue;
#   - DEPENDS: the modules it imports (their targets), built before it so that the QML compiler
#     and the linter know their types.
# The module is built into the build tree's qml/ import folder, compiled ahead of time by
# qmlcachegen, linted by qmllint as the ctest test "qmllint_<target>" (any warning fails it), and its
# static plugin is linked into kestrovane_app_glue and imported there (src/app/CMakeLists.txt).
#
# A new area <Area>: qml/<area>/CMakeLists.txt with
#   kv_add_qml_module(kestrovane_<area> URI Kestrovane.<Area> DEPENDS kestrovane_state ...)
# one add_subdirectory(<area>) in qml/CMakeLists.txt (before the modules that import it, and the
# target in the DEPENDS of kestrovane_main when Main.qml uses it), and its view-models in
# src/app/<area>/. What the QML tools of Qt 6.4 need from them: base classes and property types
# written with their namespace (kv::RootViewFacts), headers that include the property types whole,
# Q_PROPERTY ... FINAL (else a binding reading it cannot be compiled), and an explicit
# `import Kestrovane.<Area>` in the module's own QML files that use its C++ types.
set(QT_QML_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml)

function(kv_add_qml_module target)
    cmake_parse_arguments(M "NO_QML" "URI;CPP_DIR" "DEPENDS" ${ARGN})
    if(NOT M_URI)
        message(FATAL_ERROR "kv_add_qml_module(${target}): URI is required")
    endif()
    set(qml_files)
    if(NOT M_NO_QML)
        file(GLOB qml_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/*.qml ${CMAKE_CURRENT_SOURCE_DIR}/*.js)
    endif()
    if(NOT M_CPP_DIR)
        string(REGEX REPLACE "^.*\\." "" area "${M_URI}")
        string(TOLOWER "${area}" area)
        set(M_CPP_DIR ${PROJECT_SOURCE_DIR}/src/app/${area})
    endif()
    set(cpp_files)
    if(IS_DIRECTORY ${M_CPP_DIR})
        file(GLOB cpp_files CONFIGURE_DEPENDS ${M_CPP_DIR}/*.cpp ${M_CPP_DIR}/*.h)
    endif()
    string(REPLACE "." "" plugin_class "${M_URI}Plugin")
    # The modules whose types the C++ view-models use (the item models' base classes, the state
    # objects of Kestrovane.State, ...).
    set(dependencies QtQuick QtQml.Models)
    foreach(dep IN LISTS M_DEPENDS)
        get_target_property(dep_uri ${dep} QT_QML_MODULE_URI)
        list(APPEND dependencies ${dep_uri})
    endforeach()

    qt_add_library(${target} STATIC)
    qt_add_qml_module(${target}
        URI ${M_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        CLASS_NAME ${plugin_class}
        QML_FILES ${qml_files}
        SOURCES ${cpp_files}
        DEPENDENCIES ${dependencies}
        NO_PLUGIN_OPTIONAL)
    if(cpp_files)
        target_include_directories(${target} PUBLIC ${M_CPP_DIR})
    endif()
    target_link_libraries(${target} PUBLIC kestrovane_app_base Qt6::Quick Qt6::QuickControls2 ${M_DEPENDS})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)

    # The linter through ctest, as the module's <target>_qmllint target runs it, and with the QML
    # compiler's findings as warnings too: a binding qmlcachegen cannot compile fails the test.
    if(qml_files)
        add_test(NAME qmllint_${target}
            COMMAND $<TARGET_FILE:Qt6::qmllint> --bare --compiler warning
                -I ${QT_QML_OUTPUT_DIRECTORY} -I ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}
                --resource $<JOIN:$<TARGET_PROPERTY:${target},_qt_generated_qrc_files>,$<SEMICOLON>--resource$<SEMICOLON>>
                ${qml_files}
            WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            COMMAND_EXPAND_LISTS)
        set_tests_properties(qmllint_${target} PROPERTIES LABELS qmllint TIMEOUT 120
            FAIL_REGULAR_EXPRESSION "Warning:;Info:;Error:")
    endif()

    # The application imports the module's static plugin.
    target_link_libraries(kestrovane_app_glue PUBLIC ${target} ${target}plugin)
    set_property(TARGET kestrovane_app_glue APPEND PROPERTY KV_QML_PLUGINS ${plugin_class})
endfunction()
