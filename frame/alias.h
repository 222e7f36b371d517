/*
 * A second name for a function, where a proxy function is exactly a plain
 * export: same arguments, same result, same meaning.  The build writes one
 * line per such name from exports.txt into <library>_second_names.inc,
 * which the file defining the functions includes at its end: the alias
 * must stand in the same file as its function.  On 32-bit Windows the
 * function's own symbol carries its argument bytes.
 */
#ifndef FRAME_ALIAS_H
#define FRAME_ALIAS_H

#if defined(_WIN32) && defined(__i386__)
#  define UF_SECOND_NAME(second, function, decorated) \
      extern "C" decltype(function) second __attribute__((alias(decorated), copy(function)));
#else
#  define UF_SECOND_NAME(second, function, decorated) \
      extern "C" decltype(function) second __attribute__((alias(#function), copy(function)));
#endif

#endif
