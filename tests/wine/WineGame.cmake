# The Windows program itself, played under wine with real key presses and
# clicks on a private X display, and its saved games read by the Linux
# program and the other way round. Run alone: it waits on the screen.
set(KRELVINA_LINUX_PROGRAM "" CACHE FILEPATH
    "The Linux build's krelvina, for the saved games that pass between the two")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME wine_game
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/wine_game_test.py
                 --program $<TARGET_FILE:krelvina> --runtime ${KRELVINA_RUNTIME_DIR}
                 --data ${PROJECT_SOURCE_DIR}/data --linux-program ${KRELVINA_LINUX_PROGRAM})
set_tests_properties(wine_game PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)

# The program at 125 %, 150 % and 200 % on three screen sizes, each screen
# with a prefix of its own; the screens it leaves are kept to look at.
add_test(NAME wine_scale
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/wine_scale_test.py
                 --program $<TARGET_FILE:krelvina> --runtime ${KRELVINA_RUNTIME_DIR}
                 --data ${PROJECT_SOURCE_DIR}/data --shots ${CMAKE_CURRENT_BINARY_DIR}/wine-scale-shots)
set_tests_properties(wine_scale PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)

# The setup program and the zip, which scripts/windows makes with CPack
# before it runs the tests, installed, played, updated and uninstalled in a
# fresh wine prefix.
set(KRELVINA_WINDOWS_PACKAGES "" CACHE PATH "The folder that holds the setup program and the zip")
if(KRELVINA_WINDOWS_PACKAGES)
    set(Packages ${KRELVINA_WINDOWS_PACKAGES}/krelvina-${PROJECT_VERSION})
    add_test(NAME wine_installer
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/wine_installer_test.py
                     ${Packages}-setup.exe ${Packages}-win64.zip)
    set_tests_properties(wine_installer PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)
endif()
