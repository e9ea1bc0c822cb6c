# The compile policy of the program's own code, applied to every target we build.
function(zem_policy target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations
    # GCC 12 reports false positives on std::string concatenation.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict -Wno-stringop-overflow>)
  target_compile_definitions(${target} PUBLIC
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
endfunction()

# One library per subsystem folder: every .cpp below it (sources can be
# added without touching the build files).
function(zem_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "\\.h$")
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  if(NOT srcs)
    # A subsystem that has no code yet still links as a name.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${all})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  zem_policy(${name})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# A test executable from every *_test.cpp in a folder. Window tests (under a
# "ui" folder) get a main that starts a QApplication on the offscreen platform;
# plain tests use GoogleTest's own main.
include(GoogleTest)
function(zem_tests name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/*_support.cpp ${dir}/*_support.h)
  add_executable(${name} ${srcs} ${helpers})
  zem_policy(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ZEM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(dir MATCHES "/ui$")
    target_link_libraries(${name} PRIVATE zem_testsupport GTest::gtest ${ARGN})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARGN})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
  zem_desktop_tests(${name} "${srcs}")
endfunction()

# The desktop-use tests (test suites named DesktopUse...) run offscreen with
# the others and once more on a virtual X display under each window manager
# named in ZEM_DESKTOP_WMS, where a window manager minimises, activates and
# places the windows. One entry per executable and window manager, alone on
# the machine so the window manager is not kept waiting. A desktop-use test
# that skips itself there fails the entry: the run exists to exercise it.
set(ZEM_DESKTOP_WMS "openbox;xfwm4" CACHE STRING
    "Window managers the desktop-use tests run under (openbox, xfwm4; empty for none)")
function(zem_desktop_tests name srcs)
  set(has_desktop_tests FALSE)
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} hits REGEX "TEST(_F|_P)?\\(DesktopUse")
    if(hits)
      set(has_desktop_tests TRUE)
    endif()
  endforeach()
  if(NOT has_desktop_tests)
    return()
  endif()
  foreach(wm IN LISTS ZEM_DESKTOP_WMS)
    add_test(NAME ${name}.desktop.${wm}
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/desktop-session.sh ${wm}
              $<TARGET_FILE:${name}> --gtest_filter=DesktopUse*:*/DesktopUse*)
    set_tests_properties(${name}.desktop.${wm} PROPERTIES
      ENVIRONMENT "LC_ALL=C.UTF-8" RUN_SERIAL TRUE TIMEOUT 300
      FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endforeach()
endfunction()
