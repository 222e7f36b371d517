/*
 * The store behind totals handles.
 *
 * A handle is a positive 32-bit integer: a slot number in its low 16 bits and
 * the slot's generation above them.  Any such value survives the report
 * engine's round trip (times 100 as a double, divided back, truncated).  A
 * released handle no longer matches its slot's generation and a value never
 * issued matches no slot, so neither reaches a record.
 *
 * Records may be allocated and released from different threads at once:
 * both take a lock; finding a record takes none.  A record itself is used by
 * one caller at a time.
 */
#ifndef SUMLIB_STORE_H
#define SUMLIB_STORE_H

#include <cstddef>
#include <cstdint>

#include "sumlib/totais.h"

namespace sumlib::store {

/* A new record, every field 0 and no bracket; 0 when none can be had. */
int32_t aloca();
/* The live record of a handle; null for 0, a released or an unknown handle. */
Totais *procura(int32_t handle);
/* Frees the record and its brackets; false, freeing nothing, when the handle
   names no live record. */
bool liberta(int32_t handle);

/* At most this many records live at once. */
constexpr std::size_t kCapacidade = std::size_t{1} << 16;

}  // namespace sumlib::store

#endif
