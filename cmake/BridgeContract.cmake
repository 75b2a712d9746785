# The bridge contract on the native side.
#
# plavo_add_bridge_contract(<target> <contract>) reads the contract (contract/bridge.json: the
# native functions with their arguments, in the order the editor registers them, the events and
# the page's start-up options) at configure time and writes from it the header
# <build>/generated/bridge/BridgeContract.h, which the INTERFACE library <target> puts on the
# include path (#include "bridge/BridgeContract.h"). The header holds constexpr names for the
# functions, the events, the events' payload fields and the start-up options with their values,
# and a table of the functions (name, argument count) in the contract's order.
#
# CMake runs again whenever the contract changes; the header is rewritten only when its text
# changes, so that an edit elsewhere in the contract rebuilds nothing.

# CMake's JSON reader hands out an object's members sorted by name, so the order in which they
# stand in the file is read from the text: the keys of the object that is the value of the
# top-level member <member>, in the order written.
function(_plavo_json_keys_in_order out_var text member)
    # Escaped characters cannot stand in a name that becomes a C++ identifier; with them gone, every
    # quote opens or closes a string. Semicolons and square brackets mean something to CMake's
    # lists, so they are swapped for characters that do not.
    string(REGEX REPLACE "\\\\." "__" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "<" text "${text}")
    string(REPLACE "]" ">" text "${text}")

    # Tokens: a key (a string followed by a colon), any other string, and the brackets.
    string(REGEX MATCHALL "\"[^\"]*\"[ \t\r\n]*:|\"[^\"]*\"|[<>{}]" tokens "${text}")

    set(depth 0)
    set(top_key "")
    set(keys "")
    foreach(token IN LISTS tokens)
        if(token STREQUAL "{" OR token STREQUAL "<")
            math(EXPR depth "${depth} + 1")
        elseif(token STREQUAL "}" OR token STREQUAL ">")
            math(EXPR depth "${depth} - 1")
        elseif(token MATCHES "^\"([^\"]*)\"[ \t\r\n]*:$")
            if(depth EQUAL 1)
                set(top_key "${CMAKE_MATCH_1}")
            elseif(depth EQUAL 2 AND top_key STREQUAL member)
                list(APPEND keys "${CMAKE_MATCH_1}")
            endif()
        endif()
    endforeach()

    set(${out_var} "${keys}" PARENT_SCOPE)
endfunction()

# The members of <member>'s object in the file's order, checked against the JSON reader's own list
# and for being C++ identifiers.
function(_plavo_contract_names out_var json member)
    _plavo_json_keys_in_order(ordered "${json}" ${member})

    string(JSON count LENGTH "${json}" ${member})
    set(read "")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON name MEMBER "${json}" ${member} ${index})
            list(APPEND read "${name}")
        endforeach()
    endif()

    set(sorted "${ordered}")
    list(SORT sorted)
    list(SORT read)
    if(NOT sorted STREQUAL read)
        message(FATAL_ERROR "bridge contract: the members of \"${member}\" could not be put in order (${ordered} against ${read})")
    endif()

    foreach(name IN LISTS ordered)
        if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            message(FATAL_ERROR "bridge contract: \"${name}\" in \"${member}\" is no C++ identifier")
        endif()
    endforeach()

    set(${out_var} "${ordered}" PARENT_SCOPE)
endfunction()

function(plavo_add_bridge_contract target contract)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${contract}")
    file(READ "${contract}" json)

    # The native functions: names, and each argument's name (marked where the native side does not
    # read it) for the table's comments.
    _plavo_contract_names(function_names "${json}" functions)
    set(function_lines "")
    set(table_lines "")
    list(LENGTH function_names function_count)
    foreach(name IN LISTS function_names)
        string(JSON result GET "${json}" functions ${name} result)
        string(JSON argument_count LENGTH "${json}" functions ${name} arguments)
        set(argument_names "")
        if(argument_count GREATER 0)
            math(EXPR last "${argument_count} - 1")
            foreach(index RANGE ${last})
                string(JSON argument GET "${json}" functions ${name} arguments ${index} name)
                string(JSON unread ERROR_VARIABLE no_unread GET "${json}" functions ${name} arguments ${index} unread)
                if(NOT no_unread AND unread)
                    string(APPEND argument " (unread)")
                endif()
                list(APPEND argument_names "${argument}")
            endforeach()
        endif()
        list(JOIN argument_names ", " arguments)
        if(arguments STREQUAL "")
            set(arguments "none")
        endif()
        string(APPEND function_lines
            "    /** Arguments: ${arguments}. Result: ${result}. */\n"
            "    inline constexpr const char* ${name} = \"${name}\";\n")
        string(APPEND table_lines "    { functions::${name}, ${argument_count} },\n")
    endforeach()

    # The events and their payloads' field names (one constant per field name).
    _plavo_contract_names(event_names "${json}" events)
    set(event_lines "")
    set(field_names "")
    foreach(name IN LISTS event_names)
        string(JSON payload GET "${json}" events ${name} payload)
        string(APPEND event_lines
            "    /** Payload: ${payload}. */\n"
            "    inline constexpr const char* ${name} = \"${name}\";\n")
        string(JSON fields_json GET "${json}" events ${name} fields)
        string(JSON field_count LENGTH "${fields_json}")
        math(EXPR last "${field_count} - 1")
        foreach(index RANGE ${last})
            string(JSON field MEMBER "${fields_json}" ${index})
            list(APPEND field_names "${field}")
            list(APPEND field_events_${field} "${name}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES field_names)
    set(field_lines "")
    foreach(field IN LISTS field_names)
        if(NOT field MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            message(FATAL_ERROR "bridge contract: the payload field \"${field}\" is no C++ identifier")
        endif()
        list(JOIN field_events_${field} ", " carried_by)
        string(APPEND field_lines
            "    /** In the payload of ${carried_by}. */\n"
            "    inline constexpr const char* ${field} = \"${field}\";\n")
    endforeach()

    # The start-up options and the values each may take.
    _plavo_contract_names(option_names "${json}" startupOptions)
    set(option_lines "")
    foreach(name IN LISTS option_names)
        string(JSON about GET "${json}" startupOptions ${name} about)
        string(JSON value_count LENGTH "${json}" startupOptions ${name} values)
        string(APPEND option_lines
            "    /** ${about}. */\n"
            "    inline constexpr const char* ${name} = \"${name}\";\n\n"
            "    /** The values of ${name}. */\n"
            "    namespace ${name}Values\n"
            "    {\n")
        math(EXPR last "${value_count} - 1")
        foreach(index RANGE ${last})
            string(JSON value GET "${json}" startupOptions ${name} values ${index})
            if(NOT value MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
                message(FATAL_ERROR "bridge contract: the value \"${value}\" of \"${name}\" is no C++ identifier")
            endif()
            string(APPEND option_lines
                "        /** ${name} = \"${value}\". */\n"
                "        inline constexpr const char* ${value} = \"${value}\";\n")
        endforeach()
        string(APPEND option_lines "    } // namespace ${name}Values\n")
    endforeach()

    file(RELATIVE_PATH contract_path "${PROJECT_SOURCE_DIR}" "${contract}")
    set(header "#pragma once

// The bridge: the names that the page and the editor share, generated by
// cmake/BridgeContract.cmake from ${contract_path}, where they are written once
// (the page takes its names from the same file). Edit the contract, not this
// file.

#include <array>

namespace BridgeContract
{
/** The native functions the page calls. */
namespace functions
{
${function_lines}} // namespace functions

/** The events the editor sends to the page. */
namespace events
{
${event_lines}} // namespace events

/** The fields of the events' payloads. */
namespace eventFields
{
${field_lines}} // namespace eventFields

/** The page's start-up options: entries of its initialisation data. */
namespace startupOptions
{
${option_lines}} // namespace startupOptions

/** A native function: its name and how many arguments the page passes to
    it (the native side may leave some unread). */
struct Function
{
    /** The name the page calls it by. */
    const char* name;

    /** The number of arguments the page passes. */
    int numArguments;
};

/** Every native function, in the order the editor registers them. */
inline constexpr std::array<Function, ${function_count}> functionTable { {
${table_lines}} };
} // namespace BridgeContract
")

    set(generated_dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
    set(staged "${generated_dir}/BridgeContract.h.staged")
    file(WRITE "${staged}" "${header}")
    configure_file("${staged}" "${generated_dir}/bridge/BridgeContract.h" COPYONLY)

    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${generated_dir}")
endfunction()
