# The game's licence, and for each part of others' that a package ships
# beside it, a notice: what the part is, its licence, the file that holds
# the licence's text, and where the part's source is. The licence texts are
# Debian's own copyright files of the parts, with the full texts of the
# licences those name from /usr/share/common-licenses. Everything is
# installed into the package's folder DESTINATION: LICENSE.txt, NOTICE.txt
# and licences/. KRELVINA_NOTICE_FILES names the first two as written.
#
# krelvina_notices(DESTINATION Folder PARTS Part...), each part one of the
# krelvina_part_* below.

# A part: its title, what of it is shipped, its licence, the Debian package
# whose copyright file is its licence text (licences/<Id>.txt, or FILE when
# the package ships it elsewhere already), the common licences it names, and
# how the part was built when that is ours to say.
macro(krelvina_part Id Title Shipped Licence Package)
    set(KRELVINA_PART_${Id}_TITLE "${Title}")
    set(KRELVINA_PART_${Id}_SHIPPED "${Shipped}")
    set(KRELVINA_PART_${Id}_LICENCE "${Licence}")
    set(KRELVINA_PART_${Id}_PACKAGE ${Package})
    cmake_parse_arguments(KRELVINA_PART_${Id} "" "FILE;BUILT" "COMMON" ${ARGN})
endmacro()

krelvina_part(Qt "Qt 6 (Qt Core, Qt Gui, Qt Widgets and their platform plugins)"
              "on Windows Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll and styles/qwindowsvistastyle.dll; in the browser, linked into krelvina.wasm"
              "GNU Lesser General Public License version 3 (LGPL-3.0-only)" qt6-base-dev
              COMMON LGPL-3 GPL-3
              BUILT "from that source with the options and patches in the game's scripts/windows_qt.sh, scripts/web_qt.sh and scripts/qt-patches/")
krelvina_part(GccRuntime "the GCC runtime of MinGW-w64 (libstdc++, libgcc)"
              "libstdc++-6.dll, libgcc_s_seh-1.dll"
              "GNU General Public License version 3 with the GCC Runtime Library Exception 3.1"
              gcc-mingw-w64-x86-64-posix-runtime COMMON GPL-3)
krelvina_part(Winpthreads "MinGW-w64's POSIX threads for Windows (winpthreads)"
              "libwinpthread-1.dll" "MIT and BSD-style licences, as its copyright file lists"
              mingw-w64-x86-64-dev)
krelvina_part(Emscripten "Emscripten's runtime (its JavaScript support, musl libc, libc++, libc++abi, compiler-rt)"
              "krelvina.js and the runtime linked into krelvina.wasm"
              "MIT or University of Illinois/NCSA; libc++, libc++abi and compiler-rt: Apache License 2.0 with LLVM Exceptions"
              emscripten COMMON Apache-2.0)
krelvina_part(Liberation "the Liberation Sans fonts" "fonts/LiberationSans-Regular.ttf, fonts/LiberationSans-Bold.ttf"
              "SIL Open Font License 1.1" fonts-liberation2 FILE fonts/LICENSE-Liberation.txt)
krelvina_part(DejaVu "the DejaVu Serif Bold font" "fonts/DejaVuSerif-Bold.ttf"
              "the Bitstream Vera Fonts licence and its DejaVu changes (public domain)"
              fonts-dejavu-core FILE fonts/LICENSE-DejaVu.txt)

function(krelvina_notices)
    cmake_parse_arguments(PARSE_ARGV 0 Notices "" "DESTINATION" "PARTS")
    find_program(KRELVINA_DPKG_QUERY dpkg-query REQUIRED)
    set(Folder ${PROJECT_BINARY_DIR}/notices)
    set(Notice "Krelvina ${PROJECT_VERSION}\n\n")
    string(APPEND Notice "Krelvina itself is under the MIT licence: see LICENSE.txt. Its complete source,\n"
                         "with the scripts that build this package (scripts/windows, scripts/web),\n"
                         "is published with each release; those scripts rebuild the game against a\n"
                         "changed Qt.\n\nThis package also holds the following parts of others.\n")
    set(Common)
    foreach(Id IN LISTS Notices_PARTS)
        set(Package ${KRELVINA_PART_${Id}_PACKAGE})
        execute_process(COMMAND ${KRELVINA_DPKG_QUERY} -W -f=\${source:Package}\ \${source:Version}
                                ${Package}
                        OUTPUT_VARIABLE Source RESULT_VARIABLE Status)
        if(NOT Status EQUAL 0)
            message(FATAL_ERROR "${Package} is not installed: its licence cannot be shipped")
        endif()
        string(REPLACE " " "=" SourceRequest "${Source}")
        set(Text licences/${Id}.txt)
        if(KRELVINA_PART_${Id}_FILE)
            set(Text ${KRELVINA_PART_${Id}_FILE})
        else()
            configure_file(/usr/share/doc/${Package}/copyright ${Folder}/licences/${Id}.txt COPYONLY)
        endif()
        string(APPEND Notice "\n* ${KRELVINA_PART_${Id}_TITLE}\n"
                             "  Shipped as: ${KRELVINA_PART_${Id}_SHIPPED}\n"
                             "  Licence: ${KRELVINA_PART_${Id}_LICENCE}\n"
                             "  Licence text and copyright holders: ${Text}\n"
                             "  Source: the Debian source package ${Source}\n"
                             "          (apt-get source ${SourceRequest})\n")
        if(KRELVINA_PART_${Id}_BUILT)
            string(APPEND Notice "  Built: ${KRELVINA_PART_${Id}_BUILT}\n")
        endif()
        list(APPEND Common ${KRELVINA_PART_${Id}_COMMON})
    endforeach()
    list(REMOVE_DUPLICATES Common)
    if(Common)
        list(JOIN Common ", " CommonList)
        string(APPEND Notice "\nThe full texts of the licences the copyright files name in\n"
                             "/usr/share/common-licenses/ (${CommonList}) are in licences/ as <name>.txt.\n")
    endif()
    foreach(Licence IN LISTS Common)
        configure_file(/usr/share/common-licenses/${Licence} ${Folder}/licences/${Licence}.txt COPYONLY)
    endforeach()
    file(WRITE ${Folder}/NOTICE.txt "${Notice}")
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${Folder}/LICENSE.txt COPYONLY)
    install(FILES ${Folder}/LICENSE.txt ${Folder}/NOTICE.txt DESTINATION ${Notices_DESTINATION})
    install(DIRECTORY ${Folder}/licences DESTINATION ${Notices_DESTINATION})
    set(KRELVINA_NOTICE_FILES ${Folder}/LICENSE.txt ${Folder}/NOTICE.txt PARENT_SCOPE)
endfunction()
