# Writes OUTPUT from the template TEMPLATE with the bytes of INPUT in place of @BYTES@, as
# character literals: a text compiled in reaches every front end as it is in the file,
# whatever its encoding and whatever quotes or brackets it holds.
#   cmake -DINPUT=... -DTEMPLATE=... -DOUTPUT=... -P embed_text.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " BYTES "${hex}")
string(REGEX REPLACE "(('[^']+', ){12})" "\\1\n    " BYTES "${BYTES}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
