# Helpers every folder uses, so that adding a source or a test needs no edit of a
# CMakeLists.txt: a folder's library is every .cpp beside it, its test executable every
# .cpp in its tests/ folder.

# mervan_library(<target> [LINK <libs...>])
#   A static library of the .cpp/.h files of the current folder (not of its subfolders).
function(mervan_library target)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()

# mervan_tests(<target> [WIDGETS] [LINK <libs...>])
#   One GoogleTest executable of the .cpp files in the current folder's tests/ (and of
#   tests/support/ when present), registered with CTest test by test, each labelled with
#   the executable's name (ctest -L db_tests). Its main() makes a QCoreApplication; with
#   WIDGETS (tests of windows and controls) a QApplication.
function(mervan_tests target)
  cmake_parse_arguments(ARG "WIDGETS" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  if(ARG_WIDGETS)
    set(main mervan_widgettestmain)
  else()
    set(main mervan_testmain)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LINK} mervan_testsupport ${main} GTest::gtest GTest::gmock)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${target} TIMEOUT 300)
endfunction()

# mervan_check_headless(<targets...>)
#   Stops the configuration when one of the (existing) targets links Qt Widgets or Gui,
#   directly or through a library of the suite: the core libraries and the headless
#   programs stay usable without a display.
function(_mervan_links_of target out)
  set(seen ${${out}})
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS libs ilibs)
    if(NOT lib OR lib MATCHES "NOTFOUND$" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib} AND lib MATCHES "^mervan_")
      _mervan_links_of(${lib} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(mervan_check_headless)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(links "")
    _mervan_links_of(${target} links)
    foreach(bad Qt6::Widgets Qt6::Gui)
      if(bad IN_LIST links)
        message(FATAL_ERROR "${target} is a headless target but links ${bad}")
      endif()
    endforeach()
  endforeach()
endfunction()
