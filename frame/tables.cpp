/*
 * The function table the entry points hand to the report engine, made at
 * configure time from the library's rows.txt.
 */
#include "frame/frame.h"

#include UF_LIBRARY_ROWS

FRAME_TABLES(kRows)
