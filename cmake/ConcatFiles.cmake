# cmake -DOUT=<file> -DPARTS=<file;file;...> -P ConcatFiles.cmake
# Writes OUT as the concatenation of PARTS in the given order.
file(WRITE ${OUT}.tmp "")
foreach(part IN LISTS PARTS)
  file(READ ${part} content)
  file(APPEND ${OUT}.tmp "${content}")
endforeach()
file(RENAME ${OUT}.tmp ${OUT})
