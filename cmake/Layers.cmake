# The program's libraries in their layers, lowest first. A library may link
# only libraries before it, and only the Qt modules and system libraries its
# layer is for; a link that runs upward stops the configuration.
set(KRELVINA_LAYERS toolkit_system toolkit_pixels toolkit_screen toolkit_widgets robot game_core
                    game ui)

# What each layer may link besides the layers below it; the rest link no Qt
# module and nothing of the system.
set(KRELVINA_ALLOWED_toolkit_system Qt6::Core)
set(KRELVINA_ALLOWED_toolkit_pixels Qt6::Gui)
set(KRELVINA_ALLOWED_toolkit_screen Qt6::Gui PkgConfig::XcbShm)
set(KRELVINA_ALLOWED_toolkit_widgets Qt6::Widgets Fontconfig::Fontconfig)

function(krelvina_check_layers)
    set(Below)
    foreach(Layer IN LISTS KRELVINA_LAYERS)
        get_target_property(Links ${Layer} LINK_LIBRARIES)
        if(NOT Links)
            set(Links)
        endif()
        foreach(Link IN LISTS Links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" Link "${Link}")
            if(Link IN_LIST Below OR Link IN_LIST KRELVINA_ALLOWED_${Layer})
                continue()
            endif()
            if(Link IN_LIST KRELVINA_LAYERS)
                message(FATAL_ERROR "${Layer} links ${Link}, which is not below it")
            endif()
            message(FATAL_ERROR "${Layer} links ${Link}, which its layer may not use")
        endforeach()
        list(APPEND Below ${Layer})
    endforeach()
endfunction()

# Writes what the include check needs to know of each library, one library a
# line: its name, its folder (from the source tree's top), what it links,
# what it passes on to its users, and its sources; fields split by tabs,
# lists by commas. A library sees the headers of itself, of what it links and
# of what those pass on, and the check holds each file's includes to that.
function(krelvina_write_libraries File)
    set(Lines)
    foreach(Library IN LISTS ARGN)
        get_target_property(Folder ${Library} SOURCE_DIR)
        file(RELATIVE_PATH Folder ${PROJECT_SOURCE_DIR} ${Folder})
        set(Line "${Library}\t${Folder}")
        foreach(Property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(Links ${Library} ${Property})
            set(Known)
            # A private link of a static library reaches its users as
            # $<LINK_ONLY:…>, for linking alone: no headers, so left out.
            foreach(Link IN LISTS Links)
                if(Link IN_LIST ARGN)
                    list(APPEND Known ${Link})
                endif()
            endforeach()
            string(JOIN "," Known ${Known})
            string(APPEND Line "\t${Known}")
        endforeach()
        get_target_property(Sources ${Library} SOURCES)
        string(JOIN "," Sources ${Sources})
        string(APPEND Lines "${Line}\t${Sources}\n")
    endforeach()
    file(WRITE ${File} "${Lines}")
endfunction()
