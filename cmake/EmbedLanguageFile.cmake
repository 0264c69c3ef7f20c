# Writes OUTPUT, a C++ file holding INPUT (the language file) as one string literal.
file(READ ${INPUT} content)
set(delimiter "lumexa_sil")
file(WRITE ${OUTPUT}
"// Generated from data/lang_strings.sil; do not edit.\n"
"namespace lumexa_builtin {\n"
"extern const char* const language_file_text;\n"
"const char* const language_file_text = R\"${delimiter}(${content})${delimiter}\";\n"
"}\n")
