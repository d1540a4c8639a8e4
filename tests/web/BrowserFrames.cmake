# frame_hashes in the browser: a page of its own shows the program's frames
# to frames.test.mjs, which holds them against the desktop build's. The road
# picture is inside the program, where the desktop's tests read it, and the
# program's end tells the page that the list of frames is whole.
set(FramesFolder ${PROJECT_BINARY_DIR}/tests/web)
set_target_properties(frame_hashes PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FramesFolder})
target_link_options(frame_hashes PRIVATE
    "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/data/draha.bmp@${KRELVINA_TEST_DATA_DIR}/draha.bmp"
    "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/frames-platform.js"
    "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16")
configure_file(${CMAKE_CURRENT_LIST_DIR}/frames.html ${FramesFolder}/frames.html COPYONLY)
