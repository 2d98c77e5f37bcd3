# The layers of the suite, lowest first.  Each is one library or more that
# link only layers below their own:
#   core/               the numbered failures, checked arithmetic, constants
#   platform/           files written whole (files/), cairo's handles
#                       (cairo/), the device interfaces, and the real devices
#                       by what they load (devices/, curses/, pictures/,
#                       printing/)
#   toolkit/            the console's frame, fields, prompts and print job
#   plot_file/          response plots written to files (platform only)
#   domain/             the loudspeaker physics (core only)
#   archive/            storage of the drivers; archive/samples, the sample
#                       drivers of a first run and the archive made of them
#   design/             the design procedures (core and domain only)
#   service/            every operation a front end offers, as typed
#                       requests and reports or a ServiceError
#   screens/, plot/     the pieces the console programs share
#   front ends          programs/* (the six console programs and, in
#                       programs/tarvek_cli, the tarvek command) and
#                       workbench/ (the browser workbench the command serves),
#                       and tools/sample_archive, the first run's tool; no
#                       program links a tool
# A library's include folder holds only its own headers: a target sees the
# headers of the libraries it links and no others, so a source that
# includes a header of a layer above its own, or of a library beside it
# that it does not link, does not compile (tests/layers shows it).
#
# tvk_layer(<target> <folder>...) makes that include folder in the build
# tree: for each source folder named, links to the headers in it (not in
# its subfolders) under the same path, so that "toolkit/screen_frame.h" is
# spelt as in the source tree.  A header added to a folder is picked up at
# the next build.
function(tvk_layer target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
