# Fails when a library the service links, directly or not, is a terminal's,
# an HTTP server's, the command line's parser or a front end's.
set(forbidden "CLI11|[Cc]urses|HTTPLIB|httplib|tarvek_cli|tvk_workbench|tvkarch|tvkclose|tvkreflx|tvk_toolkit|tvk_screens")
set(wrong "")
foreach(link ${LINKS})
  if(link MATCHES "${forbidden}")
    list(APPEND wrong ${link})
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "the service links ${wrong}")
endif()
