# build-web/site: the page, the program's module and what makes it work offline and install,
# a folder for any static web server. Every rule makes the folder itself: with -j any of them may
# run first, and ImageMagick, unlike cmake -E copy, does not make it.
find_program(MAGICK convert REQUIRED)  # ImageMagick, for the manifest's icons
set(site ${CMAKE_BINARY_DIR}/site)
set(web ${PROJECT_SOURCE_DIR}/resources/web)
set(RC4_SITE_VERSION ${PROJECT_VERSION})
# The files as they are, then what the build makes; the service worker keeps them all.
set(static_files index.html rc4-codierung.html rc4-codierung.css start.js
    rc4-codierung.webmanifest)
set(site_files ${static_files} rc4-codierung.js rc4-codierung.wasm rc4-codierung.png
    icon-192.png icon-512.png)
list(TRANSFORM site_files PREPEND "\"" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "\"")
string(JOIN ", " RC4_SITE_FILES ${quoted})
configure_file(${web}/sw.js.in ${CMAKE_CURRENT_BINARY_DIR}/sw.js @ONLY)

set(copied)
foreach(file ${static_files})
    add_custom_command(OUTPUT ${site}/${file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
        COMMAND ${CMAKE_COMMAND} -E copy ${web}/${file} ${site}/${file}
        DEPENDS ${web}/${file})
    list(APPEND copied ${site}/${file})
endforeach()
foreach(size 192 512)
    # Pixel art stays sharp: each pixel of the icon becomes a square.
    add_custom_command(OUTPUT ${site}/icon-${size}.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
        COMMAND ${MAGICK} ${PROJECT_SOURCE_DIR}/resources/rc4-codierung.xpm -filter point
                -resize ${size}x${size} -strip ${site}/icon-${size}.png
        DEPENDS ${PROJECT_SOURCE_DIR}/resources/rc4-codierung.xpm)
    list(APPEND copied ${site}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${site}/rc4-codierung.png ${site}/sw.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/rc4-codierung.png
            ${site}/rc4-codierung.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/sw.js ${site}/sw.js
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/rc4-codierung.png ${CMAKE_CURRENT_BINARY_DIR}/sw.js)
add_custom_target(site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:rc4-codierung>
            $<TARGET_FILE_DIR:rc4-codierung>/rc4-codierung.wasm ${site}
    DEPENDS ${copied} ${site}/rc4-codierung.png ${site}/sw.js rc4-codierung
    COMMENT "Putting the web page together in ${site}")
