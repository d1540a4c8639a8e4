# Writes the service worker for the page's files named after the script:
#   cmake -DTEMPLATE=service-worker.js.in -DOUTPUT=service-worker.js -P ServiceWorker.cmake FILE...
# Its version is a digest of the files' names and contents, so a build whose
# files differ has another worker, and two builds of the same files the same one.
set(Lines)
set(Names)
# The files follow the script's name, which follows -P.
set(First 0)
math(EXPR Last "${CMAKE_ARGC} - 1")
foreach(Index RANGE ${Last})
    if("${CMAKE_ARGV${Index}}" STREQUAL "-P")
        math(EXPR First "${Index} + 2")
    endif()
endforeach()
foreach(Index RANGE ${First} ${Last})
    set(File "${CMAKE_ARGV${Index}}")
    get_filename_component(Name "${File}" NAME)
    file(SHA256 "${File}" Digest)
    list(APPEND Lines "${Name} ${Digest}")
    list(APPEND Names "\"${Name}\"")
endforeach()
list(SORT Lines)
list(SORT Names)
string(SHA256 Digest "${Lines}")
string(SUBSTRING "${Digest}" 0 16 KRELVINA_WEB_VERSION)
list(JOIN Names ", " KRELVINA_WEB_FILES)
set(KRELVINA_WEB_FILES "[${KRELVINA_WEB_FILES}]")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
