# What the Windows program loads beside it: Qt's libraries, Qt's windows
# platform and style plugins, MinGW's runtime, and the fonts the windows are laid out
# for, which Windows does not ship, with their licences. They are copied
# (the libraries stripped) into runtime/ in the build tree, where the tests
# find them too, and installed beside the program, with the game's licence
# and a notice for each of these parts (Notices.cmake).
find_program(KRELVINA_MINGW_STRIP ${KRELVINA_MINGW_TRIPLET}-strip REQUIRED)

set(KRELVINA_RUNTIME_DIR ${PROJECT_BINARY_DIR}/runtime)
set(RuntimeCommands)
set(RuntimeOutputs)
set(RuntimeSources)

# Source File goes to runtime/Folder/Name, stripped.
macro(krelvina_runtime_file Source Folder Name)
    if("${Name}" MATCHES "\\.dll$")
        list(APPEND RuntimeCommands COMMAND ${KRELVINA_MINGW_STRIP} --strip-unneeded -o
             ${KRELVINA_RUNTIME_DIR}/${Folder}/${Name} ${Source})
    else()
        list(APPEND RuntimeCommands COMMAND ${CMAKE_COMMAND} -E copy ${Source}
             ${KRELVINA_RUNTIME_DIR}/${Folder}/${Name})
    endif()
    list(APPEND RuntimeOutputs ${KRELVINA_RUNTIME_DIR}/${Folder}/${Name})
    list(APPEND RuntimeSources ${Source})
    install(FILES ${KRELVINA_RUNTIME_DIR}/${Folder}/${Name}
            DESTINATION ${KRELVINA_BIN_DESTINATION}/${Folder})
endmacro()

foreach(Dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${Dll}
                    OUTPUT_VARIABLE DllPath OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${DllPath}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${Dll} is")
    endif()
    get_filename_component(DllPath "${DllPath}" REALPATH)
    krelvina_runtime_file(${DllPath} . ${Dll})
endforeach()
foreach(Module IN ITEMS Core Gui Widgets)
    krelvina_runtime_file($<TARGET_FILE:Qt6::${Module}> . Qt6${Module}.dll)
endforeach()
krelvina_runtime_file($<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> platforms qwindows.dll)
# Windows' own look for the buttons and the list.
krelvina_runtime_file($<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> styles qwindowsvistastyle.dll)

include(${CMAKE_CURRENT_LIST_DIR}/ProgramFonts.cmake)
foreach(Font IN LISTS KRELVINA_PROGRAM_FONTS)
    get_filename_component(FontName ${Font} NAME)
    krelvina_runtime_file(${Font} fonts ${FontName})
endforeach()
set(Licences ${KRELVINA_FONT_LICENCES})
while(Licences)
    list(POP_FRONT Licences Licence LicenceName)
    krelvina_runtime_file(${Licence} fonts ${LicenceName})
endwhile()

add_custom_command(OUTPUT ${RuntimeOutputs}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${KRELVINA_RUNTIME_DIR}/platforms
                           ${KRELVINA_RUNTIME_DIR}/styles ${KRELVINA_RUNTIME_DIR}/fonts
                   ${RuntimeCommands}
                   DEPENDS ${RuntimeSources}
                   COMMENT "Copying the Windows runtime and fonts")
add_custom_target(windows_runtime ALL DEPENDS ${RuntimeOutputs})

include(${CMAKE_CURRENT_LIST_DIR}/Notices.cmake)
krelvina_notices(DESTINATION ${KRELVINA_BIN_DESTINATION}
                 PARTS Qt GccRuntime Winpthreads Liberation DejaVu)
