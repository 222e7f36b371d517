/*
 * A second export name for a function, where a proxy function is exactly a
 * plain export: same arguments, same result, same meaning.  Windows builds
 * give the second name in the .def file made from exports.txt; ELF builds
 * need a symbol of that name, an alias of the function defined just before
 * in the same file.
 */
#ifndef FRAME_ALIAS_H
#define FRAME_ALIAS_H

#if defined(_WIN32)
#  define UF_SECOND_NAME(second, function)
#else
#  define UF_SECOND_NAME(second, function) \
      extern "C" decltype(function) second __attribute__((alias(#function)));
#endif

#endif
