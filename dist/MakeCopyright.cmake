# Writes the package's machine-readable copyright file: the game's MIT licence (LICENSE) for
# everything but the font, and the font's own licence with its copyright notice. Run with
# cmake -P: LICENSE, FONT_LICENCE, FONT_PATH (the font's path in the installed tree), OUT.

# A text as the body of a copyright-file field: each line indented by one space, empty lines " .".
function(as_field_body text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n $" "\n ." text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${LICENSE} mit)
# The MIT text alone, from its first line to the end of the warranty paragraph.
string(REGEX REPLACE "^MIT License\n\n" "" mit "${mit}")
string(FIND "${mit}" "\n\nThis licence covers" end)
if(end GREATER 0)
  string(SUBSTRING "${mit}" 0 ${end} mit)
endif()
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${mit}")
set(ours "${CMAKE_MATCH_1}")
as_field_body("${mit}" mit_body)

file(READ ${FONT_LICENCE} font)
# Debian's copyright files carry the font's notice in a Copyright field; other licence texts in
# a "Copyright (c)" line.
set(font_copyright "")
if(font MATCHES "\nCopyright: ([^\n]*(\n [^\n]+)*)")
  set(font_copyright "${CMAKE_MATCH_1}")
elseif(font MATCHES "(Copyright \\([cC]\\)[^\n]*)")
  set(font_copyright "${CMAKE_MATCH_1}")
endif()
if(font_copyright STREQUAL "")
  message(FATAL_ERROR "${FONT_LICENCE} holds no copyright notice")
endif()
as_field_body("${font}" font_body)

file(WRITE ${OUT} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Gumdrop
Upstream-Contact: Gumdrop Games <games@gumdrop.example.org>

Files: *
Copyright: ${ours}
License: Expat
Comment: The code, and the pictures and sounds its build draws and synthesizes.

Files: ${FONT_PATH}
Copyright: ${font_copyright}
License: OFL-1.1
 The font is Andika from Debian's fonts-sil-andika, shipped unmodified. Its
 licence, the SIL Open Font License 1.1, with its copyright notice, is
 installed beside it as MarketFelt-LICENSE.txt, and follows in full.
 .
${font_body}

License: Expat
${mit_body}
")
