# Writes the page's document: its template with the style and the script put
# in where the template names them as files of their own, so that the page is
# whole and still reads as it is built. Run by the build:
#   cmake -DTEMPLATE=web/index.html.in -DSTYLE=web/torvel.css -DSCRIPT=bundle.js
#         -DOUTPUT=site/index.html -P cmake/page_document.cmake
foreach(input TEMPLATE STYLE SCRIPT)
    if(NOT EXISTS "${${input}}")
        message(FATAL_ERROR "page_document.cmake: ${input} must name a file")
    endif()
endforeach()
if(NOT OUTPUT)
    message(FATAL_ERROR "page_document.cmake: OUTPUT must name the document to write")
endif()
file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)

# A text that would end its element early cannot go in.
string(TOLOWER "${style}" lower)
if(lower MATCHES "</style")
    message(FATAL_ERROR "page_document.cmake: ${STYLE} holds </style and cannot go into the page")
endif()
string(TOLOWER "${script}" lower)
if(lower MATCHES "</script|<!--")
    message(FATAL_ERROR "page_document.cmake: ${SCRIPT} holds </script or <!-- and cannot go into the page")
endif()

# put_in MARKER TEXT: the one line MARKER of the template becomes TEXT (a
# function, as a macro would read the scripts' ${...} as the build's own).
function(put_in marker text)
    string(FIND "${page}" "${marker}" first)
    string(FIND "${page}" "${marker}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "page_document.cmake: ${TEMPLATE} must hold ${marker} once")
    endif()
    string(REPLACE "${marker}" "${text}" page "${page}")
    set(page "${page}" PARENT_SCOPE)
endfunction()
# The style goes in without its comments and indents, which the first visit
# would otherwise load (the scripts come minified).
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" style "${style}")
string(REGEX REPLACE "[ \n]*([{};,>]|\n)[ \n]*" "\\1" style "${style}")
string(REGEX REPLACE ": " ":" style "${style}")
string(STRIP "${style}" style)
string(STRIP "${script}" script)
put_in("<link rel=\"stylesheet\" href=\"torvel.css\">" "<style>\n${style}\n</style>")
put_in("<script type=\"module\" src=\"js/page.js\"></script>" "<script type=\"module\">\n${script}\n</script>")

file(WRITE "${OUTPUT}.new" "${page}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
