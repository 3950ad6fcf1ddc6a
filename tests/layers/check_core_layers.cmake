# Checks the layering of the core: a folder of src/core includes only itself and the folders before
# it in KV_CORE_ORDER, and the core includes nothing of src/app, src/player, src/platform, QtGui,
# Qt Quick or Qt QML. Every offending line is listed; any offence fails the run.
#   cmake -DCORE_DIR=<src/core> -P check_core_layers.cmake
cmake_minimum_required(VERSION 3.21)

set(KV_CORE_ORDER util models l10n system net store sources library metadata guide picks playback cast sync pairing update state)
if(NOT CORE_DIR)
    message(FATAL_ERROR "CORE_DIR is not set")
endif()

# Headers of the toolkit parts the core must not use (by module, or by the usual class headers).
set(KV_GUI_INCLUDE "<(QtGui|QtQuick|QtQml|QtQuickControls2|QtWidgets|QtOpenGL|QtMultimedia)[/>]|<Q(Gui|Quick|Qml)[A-Za-z]*>|<Q(Image|Pixmap|Painter|Color|Font|Icon|Window|Screen|OpenGL[A-Za-z]*|Movie|Cursor|KeyEvent|MouseEvent)>")

set(offences "")
file(GLOB_RECURSE files RELATIVE ${CORE_DIR} ${CORE_DIR}/*.h ${CORE_DIR}/*.cpp)
list(SORT files)
foreach(rel ${files})
    string(REGEX MATCH "^[^/]+" folder "${rel}")
    list(FIND KV_CORE_ORDER "${folder}" own)
    if(own LESS 0)
        string(REPLACE ";" " " order "${KV_CORE_ORDER}")
        list(APPEND offences "${rel} lies outside the folders of the core (${order})")
        continue()
    endif()
    get_filename_component(dir ${CORE_DIR}/${rel} DIRECTORY)
    file(STRINGS ${CORE_DIR}/${rel} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(target "${CMAKE_MATCH_1}")
            string(REGEX MATCH "^[^/]+" first "${target}")
            list(FIND KV_CORE_ORDER "${first}" other)
            if(other GREATER own)
                list(APPEND offences "${rel} includes ${target} (${first} comes after ${folder})")
            elseif(other LESS 0 AND NOT EXISTS ${dir}/${target})
                list(APPEND offences "${rel} includes ${target}, which is not part of the core")
            endif()
        elseif(line MATCHES "${KV_GUI_INCLUDE}")
            string(STRIP "${line}" line)
            list(APPEND offences "${rel} includes a graphical part of Qt: ${line}")
        endif()
    endforeach()
endforeach()

# The library itself links no graphical part of Qt.
if(EXISTS ${CORE_DIR}/CMakeLists.txt)
    file(READ ${CORE_DIR}/CMakeLists.txt core_cmake)
    string(REGEX MATCHALL "Qt6?::(Gui|Quick|Qml|Widgets|OpenGL)[A-Za-z]*" gui_links "${core_cmake}")
    foreach(l ${gui_links})
        list(APPEND offences "CMakeLists.txt links ${l}")
    endforeach()
endif()

list(LENGTH files count)
if(offences)
    list(JOIN offences "\n  " text)
    message(FATAL_ERROR "Layering of the core broken:\n  ${text}")
endif()
message(STATUS "Layering of the core holds (${count} files)")
