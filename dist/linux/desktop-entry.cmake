# Run by the install: the desktop entry with its Exec naming the installed launcher by its absolute path, so
# that the menu starts it from any prefix, whether the launcher's folder is on the PATH or not. The prefix is
# the install's own (`cmake --install --prefix` changes it); DESTDIR is file(INSTALL)'s to add.
# Set before: GH_DESKTOP_ENTRY (the entry, whose Exec line starts the launcher by its name), GH_DESKTOP_BINDIR
# and GH_DESKTOP_APPDIR (the launcher's and the entry's folders, relative to the prefix or absolute),
# GH_DESKTOP_WORK (a folder of the build for the configured entry).
foreach(dir BINDIR APPDIR)
  if(IS_ABSOLUTE "${GH_DESKTOP_${dir}}")
    set(gh_${dir} "${GH_DESKTOP_${dir}}")
  else()
    set(gh_${dir} "${CMAKE_INSTALL_PREFIX}/${GH_DESKTOP_${dir}}")
  endif()
endforeach()
set(gh_launcher "${gh_BINDIR}/glimmerhold")
if(NOT IS_ABSOLUTE "${gh_launcher}")
  message(FATAL_ERROR "the install prefix \"${CMAKE_INSTALL_PREFIX}\" is not an absolute path")
endif()
if(gh_launcher MATCHES "[\t\r\n]")
  message(FATAL_ERROR "the launcher's path \"${gh_launcher}\" holds a character a desktop entry cannot name")
endif()
# The Exec key's rules: a literal % doubled; a path with a blank or another reserved character quoted, with
# " ` $ \ escaped inside the quotes; then every backslash doubled, as in any string value.
set(gh_exec "${gh_launcher}")
string(REPLACE "%" "%%" gh_exec "${gh_exec}")
if(NOT gh_exec MATCHES "^[A-Za-z0-9._/+%-]+$")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" gh_exec "${gh_exec}")
  set(gh_exec "\"${gh_exec}\"")
endif()
string(REPLACE "\\" "\\\\" gh_exec "${gh_exec}")

file(READ "${GH_DESKTOP_ENTRY}" gh_entry)
string(REPLACE "\nExec=glimmerhold\n" "\nExec=${gh_exec}\n" gh_configured "${gh_entry}")
if(gh_configured STREQUAL gh_entry)
  message(FATAL_ERROR "${GH_DESKTOP_ENTRY} has no line \"Exec=glimmerhold\"")
endif()
# A file of its own for each install (installs may run side by side), installed with file(INSTALL)'s modes
# and recorded in the install manifest, then removed.
string(RANDOM LENGTH 12 gh_tag)
set(gh_work "${GH_DESKTOP_WORK}/${gh_tag}")
file(WRITE "${gh_work}/glimmerhold.desktop" "${gh_configured}")
file(INSTALL DESTINATION "${gh_APPDIR}" TYPE FILE FILES "${gh_work}/glimmerhold.desktop")
file(REMOVE_RECURSE "${gh_work}")
