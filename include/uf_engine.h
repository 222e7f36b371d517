/*
 * uf_engine.h - what sumlib, monlib and fxlib share with the program that
 * loads them: the calling convention of every export, the report-engine
 * entry points, the tables they hand over and the records through which a
 * report function takes its arguments and delivers its result.
 *
 * A host application that only calls plain and proxy exports needs nothing
 * from here but UFAPI; the records are for programs that drive report
 * functions themselves, as the report engine does.
 *
 * Plain C99; usable from C++.  Self-contained: no other header of the
 * project is needed.
 */
#ifndef UF_ENGINE_H
#define UF_ENGINE_H

#include <stdint.h>

/* Every export uses the standard Windows calling convention: the callee
   removes its arguments.  It exists only on 32-bit x86; elsewhere the
   platform's one convention is meant. */
#if defined(__i386__) || defined(_M_IX86)
#if defined(_MSC_VER)
#define UFAPI __stdcall
#else
#define UFAPI __attribute__((stdcall))
#endif
#else
#define UFAPI
#endif

/* Declarations of functions that live in one of the libraries.  The
   libraries' own build defines UF_BUILDING_LIBRARY: ELF builds then make
   the declared functions visible (a version script keeps everything else
   local), Windows builds name their exports in a .def file.  Every other
   program imports them. */
#if defined(UF_BUILDING_LIBRARY)
#if defined(_WIN32)
#define UFEXTERN extern
#else
#define UFEXTERN extern __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define UFEXTERN extern __declspec(dllimport)
#else
#define UFEXTERN extern
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- values ---- */

#define UF_VERSION 256         /* what UFGetVersion answers */
#define UF_TABLE_TAG 6         /* the tag of every table header */
#define UF_OK 0                /* error number of a report function that succeeded */
#define UF_MISSING_PARAMETER 6 /* error number when a parameter is missing */

/* An engine Number holds 100 times the value it stands for: report
   functions divide every Number argument by 100.0 and multiply every Number
   result by 100.0. */
#define UF_NUMBER_SCALE 100.0

/* ---- records ----
 *
 * Byte layouts owned by the report engine, little-endian and unaligned.
 * Pointer fields are pointer-wide (4 bytes on 32-bit targets, 8 on 64-bit
 * ones) at the same byte offsets.  Only the named fields are read or
 * written by the libraries; the engine_* bytes are the engine's.
 */
#define UF_BLOCK_RESULT 2         /* parameter block: the result slot */
#define UF_BLOCK_FIRST_ELEMENT 26 /* parameter block: the first parameter element */
#define UF_ELEMENT_NEXT 2         /* parameter element: the next element */
#define UF_ELEMENT_VALUE 12       /* parameter element: the value */

#pragma pack(push, 1)

/* What UFGetFunctionDefStrings, UFGetFunctionTemplates and
   UFGetFunctionExamples return: the tag 6 and, right behind it, the first
   entry of the table. */
typedef struct UFTableHeader {
    uint16_t tag;
    const void *first;
} UFTableHeader;

struct UFParameterElement;

/* The parameter block handed to a report function. */
typedef struct UFParameterBlock {
    unsigned char engine_0[2];
    union {
        double number; /* a Number function's result, an engine Number */
        char *text;    /* a String function's result: the engine's text buffer */
    } result;
    unsigned char engine_10[16];
    const struct UFParameterElement *first; /* null when there are no parameters */
} UFParameterBlock;

/* One parameter: a singly linked list in the order of the definition
   string. */
typedef struct UFParameterElement {
    unsigned char engine_0[2];
    const struct UFParameterElement *next; /* null in the last element */
    unsigned char engine_next[10 - sizeof(void *)];
    union {
        double number;    /* Number: an engine Number */
        const char *text; /* String: a zero-terminated Windows-1252 text */
        int16_t flag;     /* Boolean: nonzero is true */
    } value;
} UFParameterElement;

/* The record UFErrorRecovery reads. */
typedef struct UFErrorRecord {
    unsigned char engine_0[2];
    uint16_t error_index;
} UFErrorRecord;

#pragma pack(pop)

/* A report function: takes the parameter block, returns UF_OK or
   UF_MISSING_PARAMETER; it writes its result only when it returns UF_OK. */
typedef int32_t(UFAPI *UFReportFunction)(void *block);

/* A row of the function-definition table; the table ends with a row whose
   three fields are all zero.  The template and example tables are arrays of
   text pointers, one per row, ended by a null pointer. */
typedef struct UFDefinitionRow {
    const char *definition; /* e.g. "Number CRWArredonda       ( Number, Number )" */
    UFReportFunction function;
    const void *reserved; /* always null */
} UFDefinitionRow;

/* ---- entry points ----
 *
 * Every library exports all nine under these names.  Since the three
 * libraries share them, a program reaches them through the library it
 * loaded (dlsym, GetProcAddress) with these types rather than by linking.
 */
typedef int32_t(UFAPI *UFInitializeProc)(void);                          /* 0 */
typedef int32_t(UFAPI *UFTerminateProc)(void);                           /* 0 */
typedef int32_t(UFAPI *UFGetVersionProc)(void);                          /* UF_VERSION */
typedef const UFTableHeader *(UFAPI *UFGetFunctionDefStringsProc)(void); /* UFDefinitionRow[] */
typedef const UFTableHeader *(UFAPI *UFGetFunctionTemplatesProc)(void);  /* const char *[] */
typedef const UFTableHeader *(UFAPI *UFGetFunctionExamplesProc)(void);   /* const char *[], each after a tab */
typedef void(UFAPI *UFStartJobProc)(uint32_t job);
typedef void(UFAPI *UFEndJobProc)(uint32_t job);
typedef const char *(UFAPI *UFErrorRecoveryProc)(const UFErrorRecord *record, uint32_t unused);

#ifdef __cplusplus
}
#endif

#endif
