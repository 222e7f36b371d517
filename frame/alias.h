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

/* gcc copies the function's attributes to the alias; clang has no such
   attribute, and the public header's declaration of the second name gives
   it what it needs there. */
#if defined(__clang__)
#define UF_ALIAS_COPY(function)
#else
#define UF_ALIAS_COPY(function) , copy(function)
#endif

#if defined(_WIN32) && defined(__i386__)
#define UF_SECOND_NAME(second, function, decorated) \
    extern "C" decltype(function) second __attribute__((alias(decorated) UF_ALIAS_COPY(function)));
#else
#define UF_SECOND_NAME(second, function, decorated) \
    extern "C" decltype(function) second __attribute__((alias(#function) UF_ALIAS_COPY(function)));
#endif

#endif
