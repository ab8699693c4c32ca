# The break-iterator tree "brkitr": our rule sources, compiled at build time
# by zylbrk (tools/brkrules) into the items brkitr/<name>.brk. The compiler
# needs the property names: it finds them as a loose file in a data
# directory of the build tree that holds a copy of names/pnames.zyl.
set(ZYL_BRK_DATA_DIR ${CMAKE_CURRENT_BINARY_DIR}/brkitr-build-data)
set(ZYL_BRK_PNAMES ${ZYL_BRK_DATA_DIR}/zyldt41l/pnames.zyl)
add_custom_command(OUTPUT ${ZYL_BRK_PNAMES}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/../names/pnames.zyl ${ZYL_BRK_PNAMES}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../names/pnames.zyl
  COMMENT "Property names for the break rule compiler" VERBATIM)

foreach(kind char word line sent title)
  set(source ${CMAKE_CURRENT_LIST_DIR}/${kind}.txt)
  zyl_data_item(NAME ${kind}.brk TREE brkitr
    COMMAND zylbrk --data-dir ${ZYL_BRK_DATA_DIR} ${source} @OUTPUT@
    DEPENDS zylbrk ${source} ${ZYL_BRK_PNAMES})
endforeach()

# The Thai word dictionary: the committed word list (regenerate.sh lists it
# from Debian's libthai-data) compiled by zyldict into a compact trie.
zyl_data_item(NAME thaidict.dict TREE brkitr
  COMMAND zyldict build ${CMAKE_CURRENT_LIST_DIR}/thai_words.txt @OUTPUT@
  DEPENDS zyldict ${CMAKE_CURRENT_LIST_DIR}/thai_words.txt)

# Japanese line rules: ours, with the small kana and the prolonged sound mark
# (line break class NS in Hiragana and Katakana) taken as ideographs, so that
# a line may break before them (the loose line breaking of Japanese
# typesetting). The source is line.txt with those two definitions changed,
# written into the build tree whenever line.txt changes.
set(ZYL_BRK_LINE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/line.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZYL_BRK_LINE_SOURCE})
file(READ ${ZYL_BRK_LINE_SOURCE} ZYL_BRK_LINE_RULES)
set(ZYL_BRK_ID_LINE "$ID = [\\p{Line_Break = ID}];")
set(ZYL_BRK_NS_LINE "$NS = [\\p{Line_Break = NS}];")
string(FIND "${ZYL_BRK_LINE_RULES}" "${ZYL_BRK_ID_LINE}" id_at)
string(FIND "${ZYL_BRK_LINE_RULES}" "${ZYL_BRK_NS_LINE}" ns_at)
if(id_at EQUAL -1 OR ns_at EQUAL -1)
  message(FATAL_ERROR "line.txt no longer defines $ID and $NS as line_ja expects")
endif()
string(REPLACE "${ZYL_BRK_ID_LINE}"
  "$SmallKana = [[:Line_Break = NS:] & [[:Hiragana:] [:Katakana:]]];\n$ID = [\\p{Line_Break = ID} $SmallKana];"
  ZYL_BRK_LINE_RULES "${ZYL_BRK_LINE_RULES}")
string(REPLACE "${ZYL_BRK_NS_LINE}" "$NS = [[\\p{Line_Break = NS}] - $SmallKana];"
  ZYL_BRK_LINE_RULES "${ZYL_BRK_LINE_RULES}")
set(ZYL_BRK_LINE_JA ${CMAKE_CURRENT_BINARY_DIR}/brkitr-build-data/line_ja.txt)
file(WRITE ${ZYL_BRK_LINE_JA}.new "${ZYL_BRK_LINE_RULES}")
configure_file(${ZYL_BRK_LINE_JA}.new ${ZYL_BRK_LINE_JA} COPYONLY)
zyl_data_item(NAME line_ja.brk TREE brkitr
  COMMAND zylbrk --data-dir ${ZYL_BRK_DATA_DIR} ${ZYL_BRK_LINE_JA} @OUTPUT@
  DEPENDS zylbrk ${ZYL_BRK_LINE_JA} ${ZYL_BRK_PNAMES})

# The tree's bundles (root, ja, res_index), compiled by zylmakeres.
foreach(bundle root ja res_index)
  set(source ${CMAKE_CURRENT_LIST_DIR}/${bundle}.txt)
  zyl_data_item(NAME ${bundle}.res TREE brkitr
    COMMAND zylmakeres -o @OUTPUT@ ${source}
    DEPENDS zylmakeres ${source})
endforeach()
