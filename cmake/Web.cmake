# The web build: the same engine and game compiled by Emscripten for WebAssembly and WebGL 2,
# linked against the libraries scripts/web/libs.sh built from Debian's source packages
# (DEADHAUL_WEB_LIBS names the CMake file it wrote). The page lands in ${CMAKE_BINARY_DIR}/page
# as static files: index.html, index.js, index.wasm and index.data (content and fonts).
# scripts/web.sh runs it.

if(NOT DEADHAUL_WEB_LIBS OR NOT EXISTS "${DEADHAUL_WEB_LIBS}")
  message(FATAL_ERROR "DEADHAUL_WEB_LIBS must name the file scripts/web/libs.sh wrote")
endif()
include(${DEADHAUL_WEB_LIBS})

set(DEADHAUL_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# Exceptions are caught where content is read; the libraries are built with -O2 as well.
set(WEB_COMPILE -O2 -fexceptions -Wno-deprecated-experimental-coroutine)

# The same core library as the desktop's, less the simulator, which runs many processes.
file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/(app|sim)/")
add_library(deadhaul_core STATIC ${CORE_SOURCES})
target_include_directories(deadhaul_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(deadhaul_core SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/web/compat)
target_include_directories(deadhaul_core SYSTEM PUBLIC ${WEB_LIB_INCLUDES})
target_compile_options(deadhaul_core PRIVATE ${DEADHAUL_WARNINGS} ${WEB_COMPILE})
target_compile_definitions(deadhaul_core PRIVATE GL_GLEXT_PROTOTYPES)
# The page's own file system holds the content folder there (packed into index.data).
target_compile_definitions(deadhaul_core PUBLIC DEADHAUL_CONTENT_DIR="/content")

set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
# The page's main and frame loop, and the command line (the page's query is turned into one).
add_executable(deadhaul ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp
                        ${CMAKE_SOURCE_DIR}/src/app/WebRunner.cpp
                        ${CMAKE_SOURCE_DIR}/src/app/CommandLine.cpp
                        ${CMAKE_SOURCE_DIR}/src/app/OptionChecks.cpp)
target_compile_options(deadhaul PRIVATE ${DEADHAUL_WARNINGS} ${WEB_COMPILE})
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
target_link_libraries(deadhaul PRIVATE deadhaul_core ${WEB_LIBS})
target_link_options(deadhaul PRIVATE
  -O2 -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -lopenal -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString"
  "SHELL:--shell-file ${WEB_DIR}/shell.html"
  "SHELL:--pre-js ${WEB_DIR}/page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans.ttf@${FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans-Bold.ttf@${FONT_DIR}/DejaVuSans-Bold.ttf")
file(GLOB CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_target_properties(deadhaul PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
  LINK_DEPENDS "${WEB_DIR}/shell.html;${WEB_DIR}/page.js;${CONTENT_FILES}")
