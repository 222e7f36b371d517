/*
 * Export and calling-convention configuration shared by every library.
 *
 * The report engine and the host application call every export with the
 * standard Windows convention (the callee removes its arguments).  That
 * convention only exists on 32-bit x86; elsewhere the platform default is
 * the only one there is.  No other file spells a calling convention.
 */
#ifndef UF_CONFIG_H
#define UF_CONFIG_H

#if defined(__i386__) || defined(_M_IX86)
#  if defined(_MSC_VER)
#    define UF_STDCALL __stdcall
#  else
#    define UF_STDCALL __attribute__((stdcall))
#  endif
#else
#  define UF_STDCALL
#endif

/* Windows builds name their exports in a .def file; ELF builds mark them
   visible and a version script keeps everything else local. */
#if defined(_WIN32)
#  define UF_VISIBLE
#else
#  define UF_VISIBLE __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#  define UF_EXPORT extern "C" UF_VISIBLE
#else
#  define UF_EXPORT extern UF_VISIBLE
#endif

#endif
