# Embedding data in a target at build time. tools/embed includes this file,
# so every folder after tools/ can call the functions; include() it from
# elsewhere when needed (it guards against a second inclusion).
#
#   tolvar_add_form_resources(<target> <NAME> <file.dfm> [<NAME> <file.dfm> ...])
#       Converts each text form to its binary stream with formconv at build
#       time and embeds it under NAME (e.g. TMAINFORM). A .dfm that does not
#       parse fails the build with its file and line.
#   tolvar_add_file_resource(<target> <NAME> <file> [<NAME> <file> ...])
#       Embeds each file's bytes as they are.
#   tolvar_add_icon_resource(<target> <NAME>)
#       Embeds the program icon drawn by tools/icon (.ico, one 32x32 image in
#       16 colours) under NAME, e.g. MAINICON.
#   tolvar_install_desktop_entry()
#       Installs the scalable icon as share/icons/hicolor/scalable/apps/tolvar-mp3.svg,
#       its renderings as share/icons/hicolor/<N>x<N>/apps/tolvar-mp3.png, and
#       app/resources/<TOLVAR_DESKTOP_ID>.desktop into share/applications.
#
# The program finds the bytes with vcl::FindResource(NAME). <target> may be
# an executable or a library: a static or object library hands the embedded
# objects on to whatever links it, since the linker would otherwise drop
# objects that nothing refers to. Each name may be embedded once per target.

include_guard(GLOBAL)

function(_tolvar_claim_resource_name target name)
  get_target_property(names ${target} TOLVAR_RESOURCE_NAMES)
  if(NOT names)
    set(names "")
  endif()
  string(TOUPPER "${name}" upper)
  if(upper IN_LIST names)
    message(FATAL_ERROR "Resource ${name} is embedded twice in ${target}")
  endif()
  list(APPEND names ${upper})
  set_target_properties(${target} PROPERTIES TOLVAR_RESOURCE_NAMES "${names}")
endfunction()

function(_tolvar_resource_dir target out)
  set(${out} ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources PARENT_SCOPE)
endfunction()

# Puts the generated sources into an object library of their own and links
# it so the registrations reach the final executable.
function(_tolvar_attach_resources target out_objlib)
  get_target_property(count ${target} TOLVAR_RESOURCE_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_target_properties(${target} PROPERTIES TOLVAR_RESOURCE_COUNT ${count})
  set(objlib ${target}_resources_${count})
  add_library(${objlib} OBJECT ${ARGN})
  target_link_libraries(${objlib} PUBLIC vcl_resources)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    target_link_libraries(${target} PRIVATE ${objlib})
  else()
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${objlib}>)
    target_link_libraries(${target} INTERFACE vcl_resources)
  endif()
  set(${out_objlib} ${objlib} PARENT_SCOPE)
endfunction()

function(_tolvar_check_pairs function_name)
  list(LENGTH ARGN n)
  math(EXPR odd "${n} % 2")
  if(n EQUAL 0 OR odd)
    message(FATAL_ERROR "${function_name} takes a target, then pairs of NAME and file")
  endif()
endfunction()

function(tolvar_add_form_resources target)
  _tolvar_check_pairs(tolvar_add_form_resources ${ARGN})
  _tolvar_embed_files(${target} objlib FORMS ${ARGN})
endfunction()

# Embeds each NAME and file of ARGN; with FORMS, each file is a text form that
# formconv turns into its binary stream first.
function(_tolvar_embed_files target out_objlib kind)
  _tolvar_resource_dir(${target} dir)
  set(pairs ${ARGN})
  set(sources "")
  while(pairs)
    list(POP_FRONT pairs name file)
    _tolvar_claim_resource_name(${target} ${name})
    get_filename_component(file ${file} ABSOLUTE)
    if(kind STREQUAL "FORMS")
      add_custom_command(OUTPUT ${dir}/${name}.bin
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND formconv text2bin ${file} ${dir}/${name}.bin
        DEPENDS ${file} formconv
        COMMENT "Converting form ${name} from ${file}"
        VERBATIM)
      set(file ${dir}/${name}.bin)
    endif()
    add_custom_command(OUTPUT ${dir}/${name}.cpp
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND tolvar_embed ${file} ${dir}/${name}.cpp ${name}
      DEPENDS ${file} tolvar_embed
      COMMENT "Embedding ${name} from ${file}"
      VERBATIM)
    list(APPEND sources ${dir}/${name}.cpp)
  endwhile()
  _tolvar_attach_resources(${target} objlib ${sources})
  set(${out_objlib} ${objlib} PARENT_SCOPE)
endfunction()

function(tolvar_add_file_resource target)
  _tolvar_check_pairs(tolvar_add_file_resource ${ARGN})
  _tolvar_embed_files(${target} objlib FILES ${ARGN})
endfunction()

# Reads what tools/icon tells of the icons (TOLVAR_ICON_<what>) into out.
function(_tolvar_icon out what)
  get_property(value GLOBAL PROPERTY TOLVAR_ICON_${what})
  if(NOT value)
    message(FATAL_ERROR "The program icon is unknown: tools/icon must be added before this call")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(tolvar_add_icon_resource target name)
  _tolvar_icon(ico ICO)
  _tolvar_embed_files(${target} objlib FILES ${name} ${ico})
  # The icon is drawn in another folder; order the build on its target too.
  add_dependencies(${objlib} tolvar_icon)
endfunction()

function(tolvar_install_desktop_entry)
  _tolvar_icon(svg SVG)
  _tolvar_icon(sizes SIZES)
  _tolvar_icon(png_dir PNG_DIR)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${svg} DESTINATION ${icons}/scalable/apps)
  foreach(size ${sizes})
    install(FILES ${png_dir}/${size}x${size}/tolvar-mp3.png DESTINATION ${icons}/${size}x${size}/apps)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/app/resources/${TOLVAR_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endfunction()
