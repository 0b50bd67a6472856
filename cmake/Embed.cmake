# vorrel_embed(target file): compiles FILE into TARGET as
#   namespace embedded { extern const char <name>[]; extern const unsigned long <name>_size; }
# where <name> is the file name with every non-alphanumeric byte turned into '_'
# (bridge.js gives embedded::bridge_js). The array ends with a zero byte that the size leaves out.
function(vorrel_embed target file)
  get_filename_component(base ${file} NAME)
  string(MAKE_C_IDENTIFIER ${base} symbol)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${base}")
  target_sources(${target} PRIVATE ${output})
endfunction()
