# Turns the translation table into Qt Linguist sources.
#
# The table, strings.json, is an ordered JSON array of rows {"en": ..., "es": ..., "it": ..., "pt": ...}.
# For each language other than English one .ts file is written with every row as a message of the
# one context, the English text as its source. A missing or empty translation is written as
# unfinished, so the lookup falls back to the English text.
#
# The table is checked on the way: every row needs an English text, no English text may appear
# twice, and a translation must keep the "{name}" placeholders of its English text.

function(_kv_xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_kv_placeholders out text)
    string(REGEX MATCHALL "[{][A-Za-z0-9_]+[}]" found "${text}")
    if(found)
        list(REMOVE_DUPLICATES found)
        list(SORT found)
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# kv_generate_ts(<strings.json> <output folder> <context> <languages...>)
# Sets KV_TS_FILES in the caller to the written files.
function(kv_generate_ts json_file out_dir context)
    set(languages ${ARGN})
    file(READ "${json_file}" json)
    string(JSON type ERROR_VARIABLE err TYPE "${json}")
    if(err OR NOT type STREQUAL "ARRAY")
        message(FATAL_ERROR "${json_file}: the translation table must be a JSON array of rows (${err})")
    endif()
    string(JSON count LENGTH "${json}")

    foreach(lang IN LISTS languages)
        set(body_${lang} "")
    endforeach()

    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE 0 ${last})
            math(EXPR rowno "${i} + 1")
            # Each look-up into the whole table parses it again: take the row once, then read
            # its members from the row alone.
            string(JSON row GET "${json}" ${i})
            string(JSON rowtype ERROR_VARIABLE err TYPE "${row}")
            if(err OR NOT rowtype STREQUAL "OBJECT")
                message(FATAL_ERROR "${json_file}: row ${rowno} is not an object")
            endif()
            string(JSON entype ERROR_VARIABLE err TYPE "${row}" en)
            if(err OR NOT entype STREQUAL "STRING")
                message(FATAL_ERROR "${json_file}: row ${rowno} has no English text \"en\"")
            endif()
            string(JSON en GET "${row}" en)
            if(en STREQUAL "")
                message(FATAL_ERROR "${json_file}: row ${rowno} has an empty English text")
            endif()
            string(MD5 key "${en}")
            if(DEFINED _kv_seen_${key})
                message(FATAL_ERROR "${json_file}: row ${rowno} repeats the English text \"${en}\" of row ${_kv_seen_${key}}")
            endif()
            set(_kv_seen_${key} ${rowno})
            _kv_placeholders(en_ph "${en}")
            _kv_xml_escape(en_xml "${en}")

            foreach(lang IN LISTS languages)
                string(JSON ttype ERROR_VARIABLE err TYPE "${row}" ${lang})
                set(tr "")
                if(NOT err AND ttype STREQUAL "STRING")
                    string(JSON tr GET "${row}" ${lang})
                elseif(NOT err AND NOT ttype STREQUAL "NULL")
                    message(FATAL_ERROR "${json_file}: row ${rowno} (\"${en}\"): \"${lang}\" must be text")
                endif()
                if(tr STREQUAL "")
                    string(APPEND body_${lang}
                        "    <message>\n        <source>${en_xml}</source>\n"
                        "        <translation type=\"unfinished\"></translation>\n    </message>\n")
                else()
                    _kv_placeholders(tr_ph "${tr}")
                    if(NOT tr_ph STREQUAL en_ph)
                        message(FATAL_ERROR "${json_file}: row ${rowno} (\"${en}\"): the \"${lang}\" text "
                            "\"${tr}\" does not keep the placeholders ${en_ph}")
                    endif()
                    _kv_xml_escape(tr_xml "${tr}")
                    string(APPEND body_${lang}
                        "    <message>\n        <source>${en_xml}</source>\n"
                        "        <translation>${tr_xml}</translation>\n    </message>\n")
                endif()
            endforeach()
        endforeach()
    endif()

    file(MAKE_DIRECTORY "${out_dir}")
    set(written "")
    foreach(lang IN LISTS languages)
        set(content "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n")
        string(APPEND content "<TS version=\"2.1\" language=\"${lang}\" sourcelanguage=\"en\">\n<context>\n")
        string(APPEND content "    <name>${context}</name>\n${body_${lang}}</context>\n</TS>\n")
        set(file "${out_dir}/kestrovane_${lang}.ts")
        set(old "")
        if(EXISTS "${file}")
            file(READ "${file}" old)
        endif()
        if(NOT old STREQUAL content)
            file(WRITE "${file}" "${content}")
        endif()
        list(APPEND written "${file}")
    endforeach()
    set(KV_TS_FILES "${written}" PARENT_SCOPE)
endfunction()
