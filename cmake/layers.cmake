# The layers of the suite, lowest first: core, platform, toolkit, domain,
# archive, screens and plot, the programs.  Each is a library that links only
# the layers below it, and whose include folder holds only its own headers:
# a target sees the headers of the libraries it links and no others, so a
# source that includes a header of a layer above its own does not compile.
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
