# murvo_qml_module(TARGET URI uri [SOURCES ...] [VIEWS ...] [PIECES ...] [SINGLETONS ...]
#                  [DEPENDENCIES ...])
#
# Makes the static library TARGET a typed QML module: its C++ screens, cells and outlets
# registered under their class names (QML_ELEMENT), its QML compiled ahead of time.
# VIEWS are the views of C++ classes, named after their class; they are loaded by address
# (ViewCatalog), so they stay out of the module's type list where they would hide the C++
# type of the same name. PIECES are reusable QML types, SINGLETONS singleton QML types.
function(murvo_qml_module target)
  cmake_parse_arguments(M "" "URI" "SOURCES;VIEWS;PIECES;SINGLETONS;DEPENDENCIES" ${ARGN})
  foreach(f ${M_VIEWS} ${M_PIECES} ${M_SINGLETONS})
    get_filename_component(name ${f} NAME)
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  foreach(f ${M_VIEWS})
    set_source_files_properties(${f} PROPERTIES QT_QML_SKIP_QMLDIR_ENTRY TRUE)
  endforeach()
  foreach(f ${M_SINGLETONS})
    set_source_files_properties(${f} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endforeach()
  set(deps)
  if(M_DEPENDENCIES)
    set(deps DEPENDENCIES ${M_DEPENDENCIES})
  endif()
  qt_add_qml_module(${target}
    URI ${M_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    SOURCES ${M_SOURCES}
    QML_FILES ${M_VIEWS} ${M_PIECES} ${M_SINGLETONS}
    ${deps}
  )
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
