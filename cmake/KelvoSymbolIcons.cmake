# System symbol names ("folder.fill") are drawn with the Bootstrap Icons of the build machine
# (Debian package bootstrap-icons). The icons are compiled into the application, so nothing is read from
# /usr/share at run time and no SVG lives in the repository.

set(KELVO_BOOTSTRAP_ICONS_DIR "/usr/share/bootstrap-icons/svg" CACHE PATH "Folder of the Bootstrap Icons SVG files")

# Adds to <target> the resource ":/symbol-icons/": every SVG that <table> names, under its own file name,
# and the table itself as "symbols.txt", which the icon provider reads at run time. A line of the table is
# "<symbol name> <icon file name without .svg>"; blank lines and lines starting with "#" are skipped.
function(kelvo_add_symbol_icons target table)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
    file(STRINGS "${table}" lines)
    set(icon_files)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)$")
            message(FATAL_ERROR "${table}: a line must be '<symbol name> <icon name>': '${line}'")
        endif()
        set(icon "${KELVO_BOOTSTRAP_ICONS_DIR}/${CMAKE_MATCH_2}.svg")
        if(NOT EXISTS "${icon}")
            message(FATAL_ERROR "${table}: symbol '${CMAKE_MATCH_1}' names ${icon}, which does not exist "
                                "(install the package bootstrap-icons or set KELVO_BOOTSTRAP_ICONS_DIR)")
        endif()
        list(APPEND icon_files "${icon}")
    endforeach()
    list(REMOVE_DUPLICATES icon_files)

    foreach(icon IN LISTS icon_files)
        get_filename_component(icon_name "${icon}" NAME)
        set_source_files_properties("${icon}" PROPERTIES QT_RESOURCE_ALIAS "${icon_name}")
    endforeach()
    set_source_files_properties("${table}" PROPERTIES QT_RESOURCE_ALIAS "symbols.txt")
    qt_add_resources(${target} kelvo_symbol_icons PREFIX "/symbol-icons" FILES "${table}" ${icon_files})
endfunction()
