# The Windows side of a Windows build: each program's resources (icon,
# manifest, version), and what `cpack` makes of an installation: a zip to
# run from anywhere and a 64-bit installer (NSIS).

# FILEVERSION takes numbers: 1.01.1 is 1,1,1,0.
set(_trivane_rc_parts)
foreach(part MAJOR MINOR PATCH)
  math(EXPR number "${PROJECT_VERSION_${part}}+0")
  list(APPEND _trivane_rc_parts ${number})
endforeach()
list(JOIN _trivane_rc_parts "," TRIVANE_RC_VERSION)
string(APPEND TRIVANE_RC_VERSION ",0")
set(TRIVANE_ICON ${PROJECT_SOURCE_DIR}/share/icons/trivane.ico)
# The programs declare the Windows versions they were made for. They keep
# the ANSI code page: the league core reads an 8-bit file name in the C
# library's locale, which each program sets to that code page, and that C
# library has no UTF-8 locale for a UTF-8 code page to match.
set(TRIVANE_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/Trivane.manifest)

function(trivane_windows_resources target description)
  set(TRIVANE_RC_NAME ${target})
  set(TRIVANE_RC_DESCRIPTION ${description})
  set(rc ${PROJECT_BINARY_DIR}/generated/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/Trivane.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} DIRECTORY ${PROJECT_SOURCE_DIR}/${ARGN} APPEND PROPERTY
               OBJECT_DEPENDS ${TRIVANE_ICON} ${TRIVANE_MANIFEST})
endfunction()

if(TARGET trivane)
  trivane_windows_resources(trivane "Trivane: re-spreads player ratings in league files" app)
endif()
if(TARGET trivane-cli)
  trivane_windows_resources(trivane-cli "Trivane command-line tool" cli)
endif()

# The texts beside the programs.
install(FILES README.md DESTINATION . RENAME README.txt)
# The installer's licence page shows the licence, or the README while the
# project has no licence file (rather than CPack's placeholder text).
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
else()
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/README.md)
endif()

set(CPACK_PACKAGE_NAME Trivane)
set(CPACK_PACKAGE_VENDOR Trivane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME Trivane-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Trivane)
# The installer's own key, Software\Trivane\<this>: not Software\Trivane\Trivane,
# the user's settings, which an uninstall for the current user would delete.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Trivane Setup")
set(CPACK_PACKAGE_EXECUTABLES trivane Trivane)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# The zip holds one folder, Trivane-<version>-win64, with everything in it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

set(CPACK_NSIS_PACKAGE_NAME Trivane)
set(CPACK_NSIS_DISPLAY_NAME Trivane)
set(CPACK_NSIS_MUI_ICON ${TRIVANE_ICON})
set(CPACK_NSIS_MUI_UNIICON ${TRIVANE_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME trivane.exe)
# A 64-bit installer into Program Files (not Program Files (x86)).
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN trivane.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# Offered at the end (yes in a silent install): league files (*.LGE) open
# with Trivane. Uninstalling takes .LGE back only while it is still ours.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  MessageBox MB_YESNO|MB_ICONQUESTION "Open league files (.LGE) with Trivane?" /SD IDYES IDNO trivane_no_association
  WriteRegStr SHCTX "Software\Classes\Trivane.League" "" "Trivane league"
  WriteRegStr SHCTX "Software\Classes\Trivane.League\DefaultIcon" "" "$INSTDIR\trivane.exe,0"
  WriteRegStr SHCTX "Software\Classes\Trivane.League\shell\open\command" "" '"$INSTDIR\trivane.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.LGE" "" "Trivane.League"
  WriteRegStr SHCTX "Software\Classes\.LGE\OpenWithProgids" "Trivane.League" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  trivane_no_association:
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  ReadRegStr $0 SHCTX "Software\Classes\.LGE" ""
  StrCmp $0 "Trivane.League" 0 +2
  DeleteRegKey SHCTX "Software\Classes\.LGE"
  DeleteRegValue SHCTX "Software\Classes\.LGE\OpenWithProgids" "Trivane.League"
  DeleteRegKey SHCTX "Software\Classes\Trivane.League"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
# The programs without their debugging information.
set(CPACK_STRIP_FILES ON)
# CPack writes these into its configuration file as they stand and reads
# them back from there: their backslashes and quotes go in escaped.
foreach(var CPACK_NSIS_EXTRA_INSTALL_COMMANDS CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS)
  string(REPLACE "\\" "\\\\" ${var} "${${var}}")
  string(REPLACE "\"" "\\\"" ${var} "${${var}}")
endforeach()
set(CPACK_GENERATOR "ZIP;NSIS")
include(CPack)
