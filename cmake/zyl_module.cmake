# zyl_module(NAME [DEPENDS <modules...>] [HEADERS <public headers...>]
#            [INTERNAL <internal headers...>])
#
# Declares one module of the library: the folder of the calling CMakeLists.txt
# (every *.cpp in it and in its generated/ folder), built as the object library
# zyl_<NAME> whose objects go into libzyluc41.so and the static archive.
#
# DEPENDS names the modules below it that it may use; they must be declared
# before it, so the order of declaration is the layering. HEADERS names the
# public headers in include/zyl/ that the module owns (implements): the
# installed interface. INTERNAL names the headers of the module's folder that
# the modules above it may include (as "<NAME>/<file>.h"): declarations the
# library shares between its modules but does not install. Every other
# header of the folder is private to the module.
#
# The layering is enforced by the include path: a module compiles against an
# include root of its own, build/layers/<NAME>, that holds links to exactly
# what it may see:
#   zyl/<header>    the public headers of the module and of everything it
#                   depends on, directly or not;
#   <NAME>/         its own folder, whole;
#   <module>/<file> the INTERNAL headers of the modules it depends on.
# Anything else, an include of a higher module's header in particular, is not
# found, so a wrong include is a compile error.
#
# The declarations are collected in ZYL_MODULES and ZYL_MODULE_<NAME>_DEPENDS;
# zyl_write_layering() writes them out for the test that checks the README's
# layering table.

set_property(GLOBAL PROPERTY ZYL_MODULES "")

function(zyl_module name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS;HEADERS;INTERNAL")
  get_property(declared GLOBAL PROPERTY ZYL_MODULES)
  if(name IN_LIST declared)
    message(FATAL_ERROR "zyl_module(${name}): declared twice")
  endif()

  # What the module may see: itself and the closure of its dependencies.
  set(visible ${name})
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "zyl_module(${name}): depends on '${dep}', which is not declared "
                          "before it (modules are declared bottom-up)")
    endif()
    get_property(below GLOBAL PROPERTY ZYL_MODULE_${dep}_VISIBLE)
    list(APPEND visible ${below})
  endforeach()
  list(REMOVE_DUPLICATES visible)

  foreach(header IN LISTS ARG_HEADERS)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/include/zyl/${header})
      message(FATAL_ERROR "zyl_module(${name}): no public header include/zyl/${header}")
    endif()
    get_property(owner GLOBAL PROPERTY ZYL_HEADER_OWNER_${header})
    if(owner)
      message(FATAL_ERROR "zyl_module(${name}): include/zyl/${header} already belongs to ${owner}")
    endif()
    set_property(GLOBAL PROPERTY ZYL_HEADER_OWNER_${header} ${name})
  endforeach()

  foreach(header IN LISTS ARG_INTERNAL)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "zyl_module(${name}): no internal header ${name}/${header}")
    endif()
  endforeach()

  set_property(GLOBAL APPEND PROPERTY ZYL_MODULES ${name})
  set_property(GLOBAL PROPERTY ZYL_MODULE_${name}_DEPENDS "${ARG_DEPENDS}")
  set_property(GLOBAL PROPERTY ZYL_MODULE_${name}_VISIBLE "${visible}")
  set_property(GLOBAL PROPERTY ZYL_MODULE_${name}_HEADERS "${ARG_HEADERS}")
  set_property(GLOBAL PROPERTY ZYL_MODULE_${name}_INTERNAL "${ARG_INTERNAL}")

  # The include root: links, rebuilt at every configure.
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/zyl)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  foreach(module IN LISTS visible)
    if(NOT module STREQUAL name)
      file(MAKE_DIRECTORY ${root}/${module})
      get_property(internal GLOBAL PROPERTY ZYL_MODULE_${module}_INTERNAL)
      foreach(header IN LISTS internal)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${module}/${header} ${root}/${module}/${header}
             SYMBOLIC)
      endforeach()
    endif()
    get_property(headers GLOBAL PROPERTY ZYL_MODULE_${module}_HEADERS)
    foreach(header IN LISTS headers)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/include/zyl/${header} ${root}/zyl/${header} SYMBOLIC)
    endforeach()
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/generated/*.cpp)
  add_library(zyl_${name} OBJECT ${sources})
  set_target_properties(zyl_${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(zyl_${name} PRIVATE ${root})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(zyl_${name} PRIVATE zyl_${dep})
  endforeach()
  # No exceptions cross the interface: the library is built without them.
  target_compile_options(zyl_${name} PRIVATE -fno-exceptions)
  if(ZYL_BUILD_FUZZ)
    # Coverage feedback for the fuzzers comes from the library's own code.
    target_compile_options(zyl_${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_sources(zyluc41 PRIVATE $<TARGET_OBJECTS:zyl_${name}>)
  target_sources(zyluc41_static PRIVATE $<TARGET_OBJECTS:zyl_${name}>)
endfunction()

# Writes the modules in declaration order and what each may use (everything
# below it that it sees), one line each ("name: dep dep"), to FILE, for the
# layering test.
function(zyl_write_layering file)
  get_property(modules GLOBAL PROPERTY ZYL_MODULES)
  set(text "")
  foreach(module IN LISTS modules)
    get_property(deps GLOBAL PROPERTY ZYL_MODULE_${module}_VISIBLE)
    list(REMOVE_ITEM deps ${module})
    list(JOIN deps " " deps)
    string(APPEND text "${module}: ${deps}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# Fails the configuration when a public header in include/zyl/ belongs to no
# module: every installed header is some module's interface.
function(zyl_check_public_headers)
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/include/zyl ${CMAKE_SOURCE_DIR}/include/zyl/*.h)
  foreach(header IN LISTS headers)
    get_property(owner GLOBAL PROPERTY ZYL_HEADER_OWNER_${header})
    if(NOT owner)
      message(FATAL_ERROR "include/zyl/${header} belongs to no module: name it in the HEADERS "
                          "of the module that implements it")
    endif()
  endforeach()
endfunction()
