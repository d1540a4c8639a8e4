# The Windows program itself, played under wine with real key presses and
# clicks on a private X display, and its saved games read by the Linux
# program and the other way round. Run alone: it waits on the screen.
set(KRELVINA_LINUX_PROGRAM "" CACHE FILEPATH
    "The Linux build's krelvina, for the saved games that pass between the two")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME wine_game
         COMMAND ${KRELVINA_WINE_LAUNCHER} ${Python3_EXECUTABLE}
                 ${CMAKE_CURRENT_LIST_DIR}/wine_game_test.py
                 --program $<TARGET_FILE:krelvina> --runtime ${KRELVINA_RUNTIME_DIR}
                 --data ${PROJECT_SOURCE_DIR}/data --linux-program ${KRELVINA_LINUX_PROGRAM})
set_tests_properties(wine_game PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)

# The program at 125 %, 150 % and 200 % on three screen sizes, each screen
# with a prefix of its own; the screens it leaves are kept to look at.
add_test(NAME wine_scale
         COMMAND ${KRELVINA_WINE_LAUNCHER} ${Python3_EXECUTABLE}
                 ${CMAKE_CURRENT_LIST_DIR}/wine_scale_test.py
                 --program $<TARGET_FILE:krelvina> --runtime ${KRELVINA_RUNTIME_DIR}
                 --data ${PROJECT_SOURCE_DIR}/data --shots ${CMAKE_CURRENT_BINARY_DIR}/wine-scale-shots)
set_tests_properties(wine_scale PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)

# The setup program and the zip, which scripts/windows makes with CPack
# before it runs the tests, installed, played, updated and uninstalled in a
# fresh wine prefix.
if(KRELVINA_WINDOWS_PACKAGES)
    set(Packages ${KRELVINA_WINDOWS_PACKAGES}/krelvina-${PROJECT_VERSION})
    add_test(NAME wine_installer
             COMMAND ${KRELVINA_WINE_LAUNCHER} ${Python3_EXECUTABLE}
                     ${CMAKE_CURRENT_LIST_DIR}/wine_installer_test.py
                     ${Packages}-setup.exe ${Packages}-win64.zip)
    set_tests_properties(wine_installer PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)
endif()
# The MSI, which scripts/windows makes from the installed tree, installed for
# all users by msiexec, replaced by a newer version made from the same tree,
# and removed; and the version that each package states.
if(KRELVINA_MSI)
    add_test(NAME wine_msi
             COMMAND ${KRELVINA_WINE_LAUNCHER} ${Python3_EXECUTABLE}
                     ${CMAKE_CURRENT_LIST_DIR}/wine_msi_test.py
                     --msi ${KRELVINA_MSI} --tree ${KRELVINA_MSI_TREE}
                     --make-msi ${PROJECT_SOURCE_DIR}/dist/windows/make_msi.py
                     --vendor ${KRELVINA_VENDOR} --icon ${KRELVINA_ICON_DIR}/krelvina.ico)
    set_tests_properties(wine_msi PROPERTIES LABELS wine RUN_SERIAL TRUE TIMEOUT 600)
    add_test(NAME windows_version
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/release/version_test.py
                     ${PROJECT_SOURCE_DIR} --program ${KRELVINA_MSI_TREE}/krelvina.exe
                     --setup ${Packages}-setup.exe --msi ${KRELVINA_MSI})
    set_tests_properties(windows_version PROPERTIES TIMEOUT 60)
endif()
