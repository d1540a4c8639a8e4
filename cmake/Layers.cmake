# The program's libraries in their layers, lowest first. A library may link
# only libraries before it, and only the Qt modules and system libraries its
# layer is for; a link that runs upward stops the configuration.
set(KRELVINA_LAYERS toolkit_system toolkit_pixels toolkit_screen toolkit_widgets robot game_core
                    game ui)

# What each layer may link besides the layers below it.
set(KRELVINA_ALLOWED_toolkit_system Qt6::Core)
set(KRELVINA_ALLOWED_toolkit_pixels Qt6::Gui)
set(KRELVINA_ALLOWED_toolkit_screen Qt6::Gui PkgConfig::XcbShm)
set(KRELVINA_ALLOWED_toolkit_widgets Qt6::Widgets)
set(KRELVINA_ALLOWED_ui Qt6::Widgets)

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
