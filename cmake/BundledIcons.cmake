# The program's icons, shipped inside it as a small icon theme in a Qt resource:
#
#   folionest_bundle_icons(TARGET)
#
# resources/icons/names.txt lists the icons by their freedesktop names. Each is taken from
# resources/icons/ when drawn there, otherwise from the Breeze theme (FOLIONEST_ICON_THEME_DIR,
# or FOLIONEST_MIMETYPE_ICON_DIR for a name written "mimetypes/NAME": the icons of file kinds).
# A missing icon stops the build here, naming it: a fresh machine never shows an empty button.
set(FOLIONEST_ICON_THEME_DIR /usr/share/icons/breeze/actions/22
    CACHE PATH "Folder of the 22-pixel action icons the program's icons are taken from")
set(FOLIONEST_MIMETYPE_ICON_DIR /usr/share/icons/breeze/mimetypes/32
    CACHE PATH "Folder of the 32-pixel file kind icons the program's icons are taken from")

function(folionest_bundle_icons target)
  set(own ${CMAKE_SOURCE_DIR}/resources/icons)
  set(out ${CMAKE_BINARY_DIR}/generated/icons)
  file(STRINGS ${own}/names.txt lines)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${own}/names.txt)
  set(entries "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    if(name STREQUAL "" OR name MATCHES "^#")
      continue()
    endif()
    set(context actions)
    set(theme ${FOLIONEST_ICON_THEME_DIR})
    if(name MATCHES "^mimetypes/(.+)$")
      set(name ${CMAKE_MATCH_1})
      set(context mimetypes)
      set(theme ${FOLIONEST_MIMETYPE_ICON_DIR})
    endif()
    if(EXISTS ${own}/${name}.svg)
      set(source ${own}/${name}.svg)
    elseif(EXISTS ${theme}/${name}.svg)
      set(source ${theme}/${name}.svg)
    else()
      message(FATAL_ERROR "Icon '${name}' is neither in ${own} nor in ${theme}: "
                          "install the Breeze icon theme (scripts/bootstrap) or draw it.")
    endif()
    # configure_file follows the theme's links and copies again when the source changes.
    configure_file(${source} ${out}/${context}/${name}.svg COPYONLY)
    string(APPEND entries "    <file>${context}/${name}.svg</file>\n")
  endforeach()
  configure_file(${own}/index.theme ${out}/index.theme COPYONLY)
  file(WRITE ${out}/folionest_icons.qrc.new
       "<RCC>\n  <qresource prefix=\"/icons/folionest\">\n    <file>index.theme</file>\n"
       "${entries}  </qresource>\n</RCC>\n")
  configure_file(${out}/folionest_icons.qrc.new ${out}/folionest_icons.qrc COPYONLY)
  target_sources(${target} PRIVATE ${out}/folionest_icons.qrc)
endfunction()
